// What the room music does now: which loop, how loud, and what the button
// shows. Pure rules over the facts the player gathers.

import { isLoopTheme, type LoopTheme } from "./musicLibrary";
import type { MusicChoice, MusicPrefs } from "./musicPrefs";

export interface MusicFacts {
  prefs: MusicPrefs;
  /** The user's play or pause this session; null until they press either. */
  wish: boolean | null;
  inRoom: boolean;
  foreground: boolean;
  /** The loop to play, or null when there is none. */
  theme: string | null;
  focusing: boolean;
  away: boolean;
}

export interface MusicTarget {
  loop: string | null;
  gain: number;
}

export type MusicStatus = "off" | "faded" | "playing";

export const wanted = (facts: Pick<MusicFacts, "prefs" | "wish">): boolean => facts.wish ?? facts.prefs.autoPlay;

/** Focus and being away keep the loop loaded and silent. */
export function musicMix(facts: MusicFacts): MusicTarget {
  if (!wanted(facts) || !facts.inRoom || !facts.foreground || facts.theme === null) return { loop: null, gain: 0 };
  if (facts.focusing || facts.away) return { loop: facts.theme, gain: 0 };
  return { loop: facts.theme, gain: facts.prefs.volume };
}

export function musicStatus(facts: MusicFacts): MusicStatus {
  const mix = musicMix(facts);
  if (mix.loop === null) return "off";
  return facts.focusing || facts.away ? "faded" : "playing";
}

export type MusicSource =
  { kind: "library"; theme: LoopTheme } | { kind: "own"; id: string; name: string } | { kind: "none" };

export interface ResolvedMusic {
  source: MusicSource;
  /** The track's key: a theme, or "own:<id>"; null with no source. */
  key: string | null;
  notice: string | null;
}

export const OWN_FILE_FAILED = "Your file couldn't be played, so the room's music is on instead.";

export function resolveMusic(
  choice: MusicChoice,
  roomTheme: string | null,
  failedOwnIds: ReadonlySet<string>,
): ResolvedMusic {
  const fallback: ResolvedMusic = isLoopTheme(roomTheme)
    ? { source: { kind: "library", theme: roomTheme }, key: roomTheme, notice: null }
    : { source: { kind: "none" }, key: null, notice: null };
  if (choice.kind === "track" && isLoopTheme(choice.theme))
    return { source: { kind: "library", theme: choice.theme }, key: choice.theme, notice: null };
  if (choice.kind === "own") {
    if (failedOwnIds.has(choice.id)) return { ...fallback, notice: OWN_FILE_FAILED };
    return { source: choice, key: `own:${choice.id}`, notice: null };
  }
  return fallback;
}

/** The player's target: the mix over the chosen music, keyed as its track. */
export function playerTarget(resolved: ResolvedMusic, facts: Omit<MusicFacts, "theme">): MusicTarget {
  if (resolved.key === null) return { loop: null, gain: 0 };
  return musicMix({ ...facts, theme: resolved.key });
}
