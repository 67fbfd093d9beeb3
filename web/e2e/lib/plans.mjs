// Times and visits the plan tests set up: wall times in a zone, and weeks of
// past visits for the usual-hours heat map to draw.

const DAY = 86_400_000;

/** The instant of a wall time (minutes of the day) on a date in a zone (the zone's offset read back once). */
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

/** Two-hour visits of a person to a room on ISO weekdays at a UTC hour, on each of the four weeks before `at`. */
export function weeksOfVisits(at, roomId, userId, hourUtc, weekdays) {
  const rows = [];
  for (let daysBack = 1; daysBack <= 28; daysBack++) {
    const day = new Date(at - daysBack * DAY);
    const isoDow = ((day.getUTCDay() + 6) % 7) + 1;
    if (!weekdays.includes(isoDow)) continue;
    const start = Date.UTC(day.getUTCFullYear(), day.getUTCMonth(), day.getUTCDate(), hourUtc);
    rows.push({
      room_id: roomId,
      user_id: userId,
      status: "left",
      joined_at: new Date(start).toISOString(),
      ended_at: new Date(start + 2 * 3_600_000).toISOString(),
    });
  }
  return rows;
}
