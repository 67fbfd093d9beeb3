// What the user set for room music, and which music each room plays. Both
// live in the page's local storage; anything unreadable reads as the defaults.

import { isLoopTheme, type LoopTheme } from "./musicLibrary";

export interface MusicPrefs {
  autoPlay: boolean;
  volume: number;
}

export const DEFAULT_PREFS: MusicPrefs = { autoPlay: false, volume: 0.6 };
export const PREFS_KEY = "music.room";
export const CHOICES_KEY = "music.choices";

export type MusicChoice =
  { kind: "default" } | { kind: "track"; theme: LoopTheme } | { kind: "own"; id: string; name: string };

const clamp01 = (v: number) => Math.min(1, Math.max(0, v));

function parse(text: string | null): unknown {
  if (typeof text !== "string") return null;
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === "object" && v !== null && !Array.isArray(v);

/** An older build stored "on" where "autoPlay" is now. */
export function readPrefs(text: string | null): MusicPrefs {
  const value = parse(text);
  if (!isObject(value)) return DEFAULT_PREFS;
  const autoPlay = ("autoPlay" in value ? value.autoPlay : value.on) === true;
  const volume = typeof value.volume === "number" && !Number.isNaN(value.volume) ? clamp01(value.volume) : 0.6;
  return { autoPlay, volume };
}

export function prefsText(prefs: MusicPrefs): string {
  const volume = Number.isNaN(prefs.volume) ? 0.6 : clamp01(prefs.volume);
  return JSON.stringify({ autoPlay: prefs.autoPlay === true, volume });
}

function validChoice(value: unknown): MusicChoice | null {
  if (!isObject(value)) return null;
  if (value.kind === "track" && isLoopTheme(value.theme)) return { kind: "track", theme: value.theme };
  if (value.kind === "own" && typeof value.id === "string" && value.id !== "" && typeof value.name === "string")
    return { kind: "own", id: value.id, name: value.name };
  return null;
}

/** Room id → choice; entries that do not read as a choice are left out. */
export function readChoices(text: string | null): Record<string, MusicChoice> {
  const value = parse(text);
  const out: Record<string, MusicChoice> = {};
  if (!isObject(value)) return out;
  for (const [roomId, entry] of Object.entries(value)) {
    const choice = validChoice(entry);
    if (choice) out[roomId] = choice;
  }
  return out;
}

/** The room's default is the absence of an entry. */
export function withChoice(
  choices: Readonly<Record<string, MusicChoice>>,
  roomId: string,
  choice: MusicChoice,
): Record<string, MusicChoice> {
  const next = { ...choices };
  if (choice.kind === "default") delete next[roomId];
  else next[roomId] = choice;
  return next;
}

export const OWN_FILE_MAX_BYTES = 30 * 1024 * 1024;
const OWN_FILE_TYPES = new Set(["mp3", "m4a", "wav", "ogg"]);

export const OWN_FILE_TEXTS = {
  type: "Pick an mp3, m4a, wav or ogg file.",
  empty: "That file is empty.",
  large: "That file is over 30 MB. Pick a smaller one.",
} as const;

/** Why a file cannot be room music, or null when it may be. */
export function ownFileProblem(file: { name: string; size: number }): string | null {
  const dot = file.name.lastIndexOf(".");
  const extension = dot < 0 ? "" : file.name.slice(dot + 1).toLowerCase();
  if (!OWN_FILE_TYPES.has(extension)) return OWN_FILE_TEXTS.type;
  if (file.size <= 0) return OWN_FILE_TEXTS.empty;
  if (file.size > OWN_FILE_MAX_BYTES) return OWN_FILE_TEXTS.large;
  return null;
}
