// What "Continue" on the notify step does, once: ask the system for
// notifications, turn the desktop ones on when they were allowed, ask the
// backend for heads-ups whatever became of that, and go on.

import { notifyChoice } from "../../../onboarding";

export interface HeadsUpDeps {
  /** Asks the system; false outside the shell. */
  requestPermission(): Promise<boolean>;
  /** Turns the desktop notifications' master switch on. */
  turnOnNotifications(): void;
  setHeadsUp(on: boolean): Promise<void>;
  next(): void;
}

export async function allowHeadsUps(deps: HeadsUpDeps): Promise<void> {
  let granted = false;
  try {
    granted = await deps.requestPermission();
  } catch {
    // No answer from the system counts as no.
  }
  const choice = notifyChoice(granted);
  if (choice.notificationsOn) deps.turnOnNotifications();
  try {
    await deps.setHeadsUp(choice.headsUp);
  } catch {
    // Heads-ups can be turned on in the settings later; onboarding goes on.
  }
  deps.next();
}
