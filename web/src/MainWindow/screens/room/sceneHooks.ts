// The room scene's local state: its own size, its timers (all cleared when
// it goes), the flinches and the poke cue of incoming pokes (and the new
// balls of the same plays, handed on), the reaction
// marks of rising cheers, the chat lines floating over their authors and the
// time each person's news last changed.

import { useCallback, useEffect, useLayoutEffect, useRef, useState, type RefObject } from "react";
import { flinchSide } from "../../../shared/playRules";
import { findPoke, highestPlayId, POKE_CUE_MS } from "../../../shared/pokes";
import type { ChatState, PlayEntry } from "../../../shared/snapshot";
import { emptyTracker, nextSweep, sweepBubbles, trackChat, type ChatBubbleTracker } from "./chatBubbles";

export const FLINCH_MS = 800;
export const REACTION_MS = 1500;

export function prefersReducedMotion(): boolean {
  try {
    return globalThis.matchMedia?.("(prefers-reduced-motion: reduce)").matches ?? false;
  } catch {
    return false;
  }
}

/** The element's size, kept up to date; 0 × 0 until it has one. */
export function useBoxSize(ref: RefObject<HTMLElement | null>): { width: number; height: number } {
  const [size, setSize] = useState({ width: 0, height: 0 });
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    const read = () => {
      const width = Math.round(el.clientWidth);
      const height = Math.round(el.clientHeight);
      setSize((was) => (was.width === width && was.height === height ? was : { width, height }));
    };
    read();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(read);
    observer.observe(el);
    return () => observer.disconnect();
  }, [ref]);
  return size;
}

/** One list of the scene's timers, all cleared when it unmounts. */
export function useSceneTimers(): (run: () => void, ms: number) => void {
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());
  useEffect(() => {
    const all = timers.current;
    return () => {
      for (const t of all) clearTimeout(t);
      all.clear();
    };
  }, []);
  return useCallback((run: () => void, ms: number) => {
    const t = setTimeout(() => {
      timers.current.delete(t);
      run();
    }, ms);
    timers.current.add(t);
  }, []);
}

export interface Flinch {
  id: number;
  facing: "left" | "right";
}

export interface PokeState {
  flinches: Record<string, Flinch>;
  /** The person who just poked the user, cued over their figure. */
  cue: { id: number; from: string } | null;
}

/**
 * Follows the plays list: the first one only sets the mark; after it each
 * new poke makes its target flinch, and the newest new poke to the user is
 * cued over its sender.
 */
export function usePokes(
  plays: readonly PlayEntry[],
  myId: string | null,
  centreOf: (userId: string) => number | null,
  roomWidth: number,
  later: (run: () => void, ms: number) => void,
  onBalls?: (balls: PlayEntry[]) => void,
): PokeState & { flinch: (userId: string, facing: Flinch["facing"]) => void } {
  const mark = useRef<number | null>(null);
  const [state, setState] = useState<PokeState>({ flinches: {}, cue: null });
  const centres = useRef(centreOf);
  centres.current = centreOf;
  const balls = useRef(onBalls);
  balls.current = onBalls;
  const counter = useRef(0);
  const flinch = useCallback(
    (userId: string, facing: Flinch["facing"]) => {
      // Flinches of balls count down from below the play ids, so they never clash with a poke's.
      const id = --counter.current;
      setState((s) => ({ ...s, flinches: { ...s.flinches, [userId]: { id, facing } } }));
      later(() => {
        setState((s) => {
          if (s.flinches[userId]?.id !== id) return s;
          const { [userId]: _gone, ...rest } = s.flinches;
          return { ...s, flinches: rest };
        });
      }, FLINCH_MS);
    },
    [later],
  );
  useEffect(() => {
    const top = Math.max(mark.current ?? 0, highestPlayId(plays));
    const was = mark.current;
    mark.current = top;
    if (was === null) return;
    const newBalls = plays.filter((p) => p.id > was && p.kind === "ball").sort((a, b) => a.id - b.id);
    if (newBalls.length > 0) balls.current?.(newBalls);
    const fresh = plays.filter((p) => p.id > was && p.kind === "poke" && p.to !== null);
    if (fresh.length === 0) return;
    const flinches: Record<string, Flinch> = {};
    for (const poke of fresh.sort((a, b) => a.id - b.id)) {
      const targetX = centres.current(poke.to!);
      if (targetX === null) continue;
      const facing = flinchSide({
        roomWidth,
        targetX,
        senderX: centres.current(poke.from),
        kind: "poke",
        incomingDx: 0,
      });
      flinches[poke.to!] = { id: poke.id, facing };
    }
    const mine = findPoke(fresh, myId, was);
    const cue = mine ? { id: mine.id, from: mine.from } : null;
    setState((s) => ({ flinches: { ...s.flinches, ...flinches }, cue: cue ?? s.cue }));
    for (const [userId, flinch] of Object.entries(flinches)) {
      later(() => {
        setState((s) => {
          if (s.flinches[userId]?.id !== flinch.id) return s;
          const { [userId]: _gone, ...rest } = s.flinches;
          return { ...s, flinches: rest };
        });
      }, FLINCH_MS);
    }
    if (cue) later(() => setState((s) => (s.cue?.id === cue.id ? { ...s, cue: null } : s)), POKE_CUE_MS);
  }, [plays, myId, roomWidth, later]);
  return { ...state, flinch };
}

export interface Reaction {
  key: number;
  userId: string;
}

/** A "🎉" over a person for 1.5 s each time their list's cheer total rises. */
export function useCheerReactions(
  totals: Readonly<Record<string, number>>,
  later: (run: () => void, ms: number) => void,
): Reaction[] {
  const seen = useRef<Record<string, number>>({});
  const counter = useRef(0);
  const [marks, setMarks] = useState<Reaction[]>([]);
  const key = JSON.stringify(totals);
  useEffect(() => {
    const risen: Reaction[] = [];
    for (const [userId, total] of Object.entries(totals)) {
      const before = seen.current[userId];
      if (before !== undefined && total > before) risen.push({ key: ++counter.current, userId });
      seen.current[userId] = total;
    }
    if (risen.length === 0) return;
    setMarks((m) => [...m, ...risen]);
    const keys = new Set(risen.map((r) => r.key));
    later(() => setMarks((m) => m.filter((r) => !keys.has(r.key))), REACTION_MS);
    // `key` stands for the totals' content.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [key, later]);
  return marks;
}

/** The chat lines floating over their authors, swept just after each ends. */
export function useChatBubbles(
  chat: Pick<ChatState, "roomId" | "status" | "items">,
  hidden: ReadonlySet<string>,
): ChatBubbleTracker {
  const [tracker, setTracker] = useState(() => emptyTracker(chat.roomId));
  useEffect(() => {
    setTracker((t) => trackChat(t, chat, hidden, Date.now()));
  }, [chat.roomId, chat.status, chat.items, hidden]); // eslint-disable-line react-hooks/exhaustive-deps
  const sweepAt = nextSweep(tracker);
  useEffect(() => {
    if (sweepAt === null) return;
    const timer = setTimeout(() => setTracker((t) => sweepBubbles(t, Date.now())), Math.max(0, sweepAt - Date.now()));
    return () => clearTimeout(timer);
  }, [sweepAt]);
  return tracker;
}

/**
 * Each person's news time: the backend's status-change time when it reports
 * one, else the local time their status and text last changed, else −1.
 */
export function useNewsTimes(
  pairs: Readonly<Record<string, string>>,
  reported: (userId: string) => number | null,
): Record<string, number> {
  const last = useRef<Record<string, { pair: string; at: number }>>({});
  const times: Record<string, number> = {};
  for (const [userId, pair] of Object.entries(pairs)) {
    const before = last.current[userId];
    if (before === undefined) last.current[userId] = { pair, at: -1 };
    else if (before.pair !== pair) last.current[userId] = { pair, at: Date.now() };
    times[userId] = reported(userId) ?? last.current[userId]!.at;
  }
  return times;
}
