// Pokes aimed at the user in a plays list. The overlay and the room scene
// both cue the newest one over its sender.

import type { PlayEntry } from "./snapshot";

/** How long "👋 <name> poked you" stays over the one who poked. */
export const POKE_CUE_MS = 2500;

/** The newest poke from someone else to the user with an id above afterId. */
export function findPoke(plays: readonly PlayEntry[], myId: string | null, afterId: number): PlayEntry | null {
  let best: PlayEntry | null = null;
  for (const play of plays) {
    if (play.kind !== "poke" || myId === null || play.to !== myId || play.from === myId) continue;
    if (play.id <= afterId) continue;
    if (!best || play.id > best.id) best = play;
  }
  return best;
}

export const highestPlayId = (plays: readonly PlayEntry[]) => plays.reduce((m, p) => Math.max(m, p.id), 0);
