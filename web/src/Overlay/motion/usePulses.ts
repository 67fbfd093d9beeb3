// Short rings that draw the eye to a figure: someone sat down, raised a hand,
// is celebrating, or just wrote in the chat.

import { useEffect, useRef, useState } from "react";
import type { Buddy } from "../../shared/snapshot";
import type { PulseKind } from "../../shared/overlayWidget/BuddyView";
import { PULSE_LIFE_MS } from "../timing";
import { statusPulses, type StatusEntry } from "./figureChanges";

export interface Pulse {
  userId: string;
  kind: PulseKind;
  id: number;
}

export interface PulseInput {
  /** Counted only while signed in, so the first list after signing in rings nobody. */
  signedIn: boolean;
  buddies: readonly Buddy[];
  notice: { lineId: string; authorId: string | null } | null;
  reducedMotion: boolean;
}

export function usePulses({ signedIn, buddies, notice, reducedMotion }: PulseInput): Pulse[] {
  const [pulses, setPulses] = useState<Pulse[]>([]);
  const previous = useRef<StatusEntry[] | null>(null);
  const lastLine = useRef<string | null | undefined>(undefined);
  const nextId = useRef(0);
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());
  const known = useRef(buddies);
  known.current = buddies;

  const add = (found: ReadonlyArray<{ userId: string; kind: PulseKind }>) => {
    if (found.length === 0) return;
    const fresh = found.map((p) => ({ ...p, id: ++nextId.current }));
    setPulses((list) => [...list, ...fresh]);
    const ids = new Set(fresh.map((p) => p.id));
    const timer = setTimeout(() => {
      timers.current.delete(timer);
      setPulses((list) => list.filter((p) => !ids.has(p.id)));
    }, PULSE_LIFE_MS);
    timers.current.add(timer);
  };

  const statusKey = signedIn ? buddies.map((b) => `${b.userId}\t${b.status}`).join("\n") : null;
  useEffect(() => {
    if (statusKey === null) {
      previous.current = null;
      return;
    }
    const entries = known.current.map((b) => ({ userId: b.userId, status: b.status }));
    add(statusPulses(previous.current, entries));
    previous.current = entries;
  }, [statusKey]);

  const lineId = notice?.lineId ?? null;
  useEffect(() => {
    if (lineId === null) return;
    const first = lastLine.current === undefined;
    if (lineId === lastLine.current) return;
    lastLine.current = lineId;
    const author = notice?.authorId ?? null;
    if (first || reducedMotion || author === null || !known.current.some((b) => b.userId === author)) return;
    add([{ userId: author, kind: "chat" }]);
  }, [lineId]); // eslint-disable-line react-hooks/exhaustive-deps

  useEffect(
    () => () => {
      for (const timer of timers.current) clearTimeout(timer);
    },
    [],
  );

  return pulses;
}

/** A user's most recent pulse, which decides the ring's colour. */
export function latestPulseOf(pulses: readonly Pulse[], userId: string): Pulse | null {
  for (let i = pulses.length - 1; i >= 0; i--) if (pulses[i]!.userId === userId) return pulses[i]!;
  return null;
}

/** The chip rings when the newest pulse of all is for someone it stands for. */
export function chipPulse(pulses: readonly Pulse[], hiddenIds: readonly string[]): Pulse | null {
  const last = pulses[pulses.length - 1];
  return last && hiddenIds.includes(last.userId) ? last : null;
}
