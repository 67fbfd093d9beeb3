// The profile page's small rules: which scene it shows, the identity line
// and the compact clock.

import { ROOM_THEMES } from "../../../shared/roomPictures";

const known = (theme: string | null | undefined): theme is string =>
  !!theme && (ROOM_THEMES as readonly string[]).includes(theme);

/** The cover theme, else the current room's, else the greenhouse; an unknown one is the greenhouse. */
export function profileScene(coverTheme: string | null | undefined, roomTheme: string | null | undefined): string {
  const chosen = coverTheme || roomTheme;
  return known(chosen) ? chosen : "greenhouse";
}

/** "9:05a": a 12-hour clock with "a" or "p", in the zone given or the device's. */
export function compactClock(date: Date, zone?: string): string {
  let formatted: string;
  try {
    formatted = date.toLocaleTimeString("en-US", { hour: "numeric", minute: "2-digit", hour12: true, timeZone: zone });
  } catch {
    formatted = date.toLocaleTimeString("en-US", { hour: "numeric", minute: "2-digit", hour12: true });
  }
  return formatted.replace(/\s?AM$/i, "a").replace(/\s?PM$/i, "p");
}

export function identityLine(profession: string | null | undefined, clock: string): string {
  const job = profession?.trim();
  return job ? `${job} · ${clock}` : clock;
}
