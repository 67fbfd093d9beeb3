// Who just poked the user: a short cue above the poker's figure, and the
// flinch of the user's own figure on every poke or ball that hits them.

import { useEffect, useRef, useState } from "react";
import { findPoke, highestPlayId, POKE_CUE_MS } from "../../shared/pokes";
import type { PlayEntry } from "../../shared/snapshot";

export interface PokeCue {
  id: number;
  from: string;
}

export function pokeCueText(name: string): string {
  return `👋 ${name} poked you`;
}

/** The newest poke or ball hit aimed at the user, 0 when there is none. */
export function flinchId(plays: readonly PlayEntry[], myId: string | null): number {
  let top = 0;
  if (myId === null) return top;
  for (const p of plays) {
    const aimed = p.to === myId && p.from !== myId;
    if (aimed && (p.kind === "poke" || (p.kind === "ball" && p.outcome === "hit")) && p.id > top) top = p.id;
  }
  return top;
}

/**
 * Steps the cue tracker over a new plays list: the first list only sets the
 * mark, later ones look for a poke among plays newer than the mark.
 */
export function nextPokeCue(
  mark: number | null,
  plays: readonly PlayEntry[],
  myId: string | null,
): { mark: number; cue: PokeCue | null } {
  const top = Math.max(mark ?? 0, highestPlayId(plays));
  if (mark === null) return { mark: top, cue: null };
  const fresh = plays.filter((p) => p.id > mark);
  const poke = findPoke(fresh, myId, 0);
  return { mark: top, cue: poke ? { id: poke.id, from: poke.from } : null };
}

export interface PokeCueState {
  cue: PokeCue | null;
  /** Grows whenever the user's own figure should flinch; 0 before anything hit. */
  flinch: number;
}

/** The cue and flinch id for a plays list that changes over time. */
export function usePokeCue(plays: readonly PlayEntry[] | undefined, myId: string | null): PokeCueState {
  const list = plays ?? [];
  const mark = useRef<number | null>(null);
  const seen = useRef<readonly PlayEntry[] | null>(null);
  const [cue, setCue] = useState<PokeCue | null>(null);
  const [flinch, setFlinch] = useState(0);

  useEffect(() => {
    // No plays list yet (the first snapshot has not come): nothing is seen.
    if (plays === undefined || seen.current === list) return;
    const first = seen.current === null;
    seen.current = list;
    const step = nextPokeCue(mark.current, list, myId);
    mark.current = step.mark;
    const hit = flinchId(list, myId);
    if (first) {
      // Plays already there when the view starts are old news.
      setFlinch(hit);
      return;
    }
    setFlinch((was) => Math.max(was, hit));
    if (step.cue) setCue(step.cue);
  }, [list, myId]); // eslint-disable-line react-hooks/exhaustive-deps

  useEffect(() => {
    if (!cue) return;
    const timer = setTimeout(() => setCue((now) => (now === cue ? null : now)), POKE_CUE_MS);
    return () => clearTimeout(timer);
  }, [cue]);

  return { cue, flinch };
}
