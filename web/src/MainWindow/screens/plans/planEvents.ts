// The plan screens' in-page events: a change that every list of plans
// reloads on, a short result for the composer host to show, and the
// schedule's opener. Raising one with no screen listening does nothing.

import { raisePageEvent, type ScheduleRequest } from "../../../shared/pageEvents";

export function announcePlansChanged(): void {
  raisePageEvent("rarederuza:plans-changed");
}

export function showPlansToast(text: string): void {
  raisePageEvent("rarederuza:plans-toast", text);
}

/** Opens the schedule, when a screen offers it; otherwise nothing happens. */
export function openSchedule(request: ScheduleRequest = {}): void {
  raisePageEvent("rarederuza:open-schedule", request);
}
