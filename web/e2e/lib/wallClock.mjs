// Wall times in a zone for tests that pin every clock to one moment, and
// moving the local backend's clock forward to it.

import assert from "node:assert/strict";

/** The instant of a wall time (minutes after midnight) on a date in a zone (the zone's offset read back once). */
export function wallTime(dayKey, minute, zone) {
  const guess = Date.parse(`${dayKey}T00:00:00Z`) + minute * 60_000;
  const parts = Object.fromEntries(
    new Intl.DateTimeFormat("en-CA", { timeZone: zone, hourCycle: "h23", dateStyle: "short", timeStyle: "short" })
      .formatToParts(guess)
      .map((p) => [p.type, p.value]),
  );
  const seen = Date.parse(`${parts.year}-${parts.month}-${parts.day}T${parts.hour}:${parts.minute}:00Z`);
  return guess - (seen - guess);
}

/** The date (YYYY-MM-DD) an instant falls on in a zone. */
export const dayKeyIn = (at, zone) => new Intl.DateTimeFormat("en-CA", { timeZone: zone }).format(at);

/** Moves the backend's clock forward to an instant; it never goes back. */
export async function clockTo(backend, at) {
  const { now } = await (await backend.control("/clock", { advanceMs: 0 })).json();
  const ahead = at - Date.parse(now);
  assert.ok(ahead >= 0, `the backend's clock is past ${new Date(at).toISOString()}`);
  await backend.control("/clock", { advanceMs: ahead });
}
