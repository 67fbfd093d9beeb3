// Name tags: the person's name with their local time and a sun or moon, and
// the plate tones shared by the three views.

import type { Buddy } from "./snapshot";
import { displayName } from "./statusWords";

export type PlateTone = "stuck" | "win" | "away" | "focus" | "working";

/** Each colour can be overridden by the style sheet variable named beside it. */
export const PLATE_COLOURS: Record<PlateTone, { colour: string; cssVar: string }> = {
  working: { colour: "#2FA36B", cssVar: "--working" },
  stuck: { colour: "#d9483d", cssVar: "--coral" },
  win: { colour: "#087f99", cssVar: "--teal" },
  focus: { colour: "#e8a33d", cssVar: "--focus-amber" },
  away: { colour: "#636366", cssVar: "--grey" },
};

export const SUN_COLOUR = "#f0b84a";
export const MOON_COLOUR = "#a9a4ff";

export function plateTone({ status, focusing }: Pick<Buddy, "status" | "focusing">): PlateTone {
  if (status === "needs_hand") return "stuck";
  if (status === "celebrating") return "win";
  if (status === "away") return "away";
  return focusing ? "focus" : "working";
}

export interface NameTagType {
  fontPx: number;
  shortTime: boolean;
}

export interface NameTag {
  name: string;
  time: string | null;
  daytime: boolean | null;
  profession: string | null;
  twoLine: boolean;
  type: NameTagType;
}

const UTC_LIKE = new Set([
  "utc",
  "etc/utc",
  "etc/uct",
  "uct",
  "etc/universal",
  "universal",
  "etc/zulu",
  "zulu",
  "gmt",
  "etc/gmt",
  "etc/greenwich",
  "greenwich",
  "z",
]);

export function validZone(zone: string | null | undefined): zone is string {
  if (typeof zone !== "string" || zone.trim() === "" || UTC_LIKE.has(zone.trim().toLowerCase())) return false;
  try {
    new Intl.DateTimeFormat("en-US", { timeZone: zone });
    return true;
  } catch {
    return false;
  }
}

function parts(now: number, zone: string): { hour: number; minute: number } {
  const fmt = new Intl.DateTimeFormat("en-US", {
    timeZone: zone,
    hour: "numeric",
    minute: "numeric",
    hourCycle: "h23",
  });
  let hour = 0;
  let minute = 0;
  for (const p of fmt.formatToParts(new Date(now))) {
    if (p.type === "hour") hour = Number(p.value) % 24;
    if (p.type === "minute") minute = Number(p.value);
  }
  return { hour, minute };
}

export function localHour(now: number, zone: string): number {
  return parts(now, zone).hour;
}

export function isDaytime(hour: number): boolean {
  return hour >= 6 && hour <= 18;
}

export function localTime(now: number, zone: string, short: boolean): string {
  const { hour, minute } = parts(now, zone);
  const h12 = hour % 12 === 0 ? 12 : hour % 12;
  const mm = String(minute).padStart(2, "0");
  return short ? `${h12}:${mm}${hour < 12 ? "a" : "p"}` : `${h12}:${mm} ${hour < 12 ? "AM" : "PM"}`;
}

export function tagType(width: number): NameTagType {
  if (width < 110) return { fontPx: 10.5, shortTime: true };
  if (width < 150) return { fontPx: 11.5, shortTime: true };
  return { fontPx: 12.5, shortTime: false };
}

export function nameTag(
  {
    name,
    timeZone,
    profession,
    now,
  }: { name: string; timeZone: string | null | undefined; profession?: string | null; now: number },
  width: number,
): NameTag {
  const type = tagType(width);
  const valid = validZone(timeZone);
  const prof = profession && profession.trim() !== "" ? profession.trim() : null;
  return {
    name,
    time: valid ? localTime(now, timeZone, type.shortTime) : null,
    daytime: valid ? isDaytime(localHour(now, timeZone)) : null,
    profession: prof,
    twoLine: prof !== null,
    type,
  };
}

export function nameTagLabel(tag: Pick<NameTag, "name" | "time" | "profession">): string {
  return [tag.name, tag.time, tag.profession].filter((p): p is string => typeof p === "string" && p !== "").join(" · ");
}

export function buddyTag(buddy: Pick<Buddy, "isMe" | "name" | "timeZone" | "profession">, now: number): NameTag {
  return nameTag({ name: displayName(buddy), timeZone: buddy.timeZone, profession: buddy.profession, now }, 150);
}

/** A plate's text splits at its first " · " into a bold name and a lighter rest; one with a rest is a state plate. */
export function plateParts(text: string): { name: string; rest: string | null; state: boolean } {
  const at = text.indexOf(" · ");
  if (at < 0) return { name: text, rest: null, state: false };
  return { name: text.slice(0, at), rest: text.slice(at + 3), state: true };
}
