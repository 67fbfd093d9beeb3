// Saving the user's painted hours: the rows change at once, then one call
// per local date goes out. When any fails the rows go back as they were and
// the caller says so; when some went through, what is stored is read again,
// as the rows put back no longer match it.

import type { Range } from "../../../shared/time/freeRanges";
import type { Availability } from "../../backend/plansRecords";
import type { PlansOps } from "../../backend/plansFacade";
import { withSaved } from "./scheduleView";

export interface SaveHoursDeps {
  backend: Pick<PlansOps, "setAvailability">;
  rows: readonly Availability[];
  setRows(change: (rows: Availability[]) => Availability[]): void;
  reread(): void;
  failed(): void;
}

export async function saveHours(
  deps: SaveHoursDeps,
  meId: string,
  zone: string,
  dates: readonly { date: string; ranges: Range[] }[],
): Promise<boolean> {
  const before = [...deps.rows];
  deps.setRows((rows) => withSaved(rows, meId, zone, dates));
  const results = await Promise.allSettled(dates.map((d) => deps.backend.setAvailability(d.date, d.ranges, zone)));
  if (results.every((r) => r.status === "fulfilled")) return true;
  deps.setRows(() => before);
  deps.failed();
  if (results.some((r) => r.status === "fulfilled")) deps.reread();
  return false;
}
