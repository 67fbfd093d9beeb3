// Figures coming, going and swapping places. The comparison runs one frame
// after the id list changes, so a burst of snapshots reads as one change.
// Figures that went stay drawn where they last stood until their leave
// animation is over; a figure that swaps places glides there instead of
// jumping.

import { useEffect, useRef, useState, type CSSProperties } from "react";
import type { LayoutItem } from "../../shared/overlayLayout";
import type { Buddy } from "../../shared/snapshot";
import type { FigureMotion } from "../../shared/overlayWidget/figureMotion";
import { ENTER_MS, GLIDE_EASE, GLIDE_MS, LEAVE_MS, REDUCED_LEAVE_MS } from "../timing";
import { idChanges, orderChanged } from "./figureChanges";

export interface Figure {
  buddy: Buddy;
  /** In the stage's coordinates; absent for someone only the chip stands for. */
  item: LayoutItem | null;
}

export interface LeavingFigure {
  buddy: Buddy;
  item: LayoutItem;
}

/** Extra class and style a figure's element takes while it moves. */
export type { FigureMotion } from "../../shared/overlayWidget/figureMotion";

export interface FigureMotionState {
  motionOf: (userId: string) => FigureMotion | undefined;
  leaving: LeavingFigure[];
}

interface Glide {
  dx: number;
  dy: number;
  running: boolean;
}

interface Frame {
  ids: string[];
  items: Map<string, LayoutItem>;
  /** Size, mode and align: a glide only makes sense while they hold. */
  shape: string;
}

const EMPTY: Frame = { ids: [], items: new Map(), shape: "" };

export function useFigureMotion(figures: readonly Figure[], shape: string, reducedMotion: boolean): FigureMotionState {
  const [entering, setEntering] = useState<ReadonlySet<string>>(new Set());
  const [leaving, setLeaving] = useState<LeavingFigure[]>([]);
  const [glides, setGlides] = useState<ReadonlyMap<string, Glide>>(new Map());

  // The latest figures, read when the frame comes.
  const latest = useRef({ figures, shape, reducedMotion });
  latest.current = { figures, shape, reducedMotion };
  const lastKnown = useRef(new Map<string, LeavingFigure>());
  for (const f of figures) if (f.item) lastKnown.current.set(f.buddy.userId, { buddy: f.buddy, item: f.item });

  const compared = useRef<Frame>(EMPTY);
  const [shown, setShown] = useState<ReadonlySet<string>>(new Set());
  const timers = useRef(new Map<string, ReturnType<typeof setTimeout>>());
  const frames = useRef(new Set<number>());

  const idsKey = figures.map((f) => f.buddy.userId).join("\n");

  useEffect(() => {
    // The set is made once, so the cleanup below sees the same one.
    const pending = frames.current;
    const frame = requestAnimationFrame(() => {
      pending.delete(frame);
      const { figures: now, shape: nowShape, reducedMotion: reduced } = latest.current;
      const next: Frame = {
        ids: now.map((f) => f.buddy.userId),
        items: new Map(now.flatMap((f) => (f.item ? [[f.buddy.userId, f.item] as const] : []))),
        shape: nowShape,
      };
      const before = compared.current;
      compared.current = next;
      setShown(new Set(next.ids));
      const { entered, left } = idChanges(before.ids, next.ids);

      const later = (key: string, ms: number, run: () => void) => {
        clearTimeout(timers.current.get(key));
        timers.current.set(
          key,
          setTimeout(() => {
            timers.current.delete(key);
            run();
          }, ms),
        );
      };

      if (entered.length > 0) {
        setEntering((s) => new Set([...s, ...entered]));
        for (const id of entered) {
          later(`enter:${id}`, ENTER_MS, () => setEntering((s) => without(s, id)));
          // Back before its leave ended: it is simply here again.
          clearTimeout(timers.current.get(`leave:${id}`));
          timers.current.delete(`leave:${id}`);
        }
        setLeaving((l) => l.filter((f) => !entered.includes(f.buddy.userId)));
      }

      const gone = left.flatMap((id) => {
        const last = lastKnown.current.get(id);
        return last ? [last] : [];
      });
      if (gone.length > 0) {
        setLeaving((l) => [...l.filter((f) => !left.includes(f.buddy.userId)), ...gone]);
        for (const { buddy } of gone) {
          const id = buddy.userId;
          later(`leave:${id}`, reduced ? REDUCED_LEAVE_MS : LEAVE_MS, () =>
            setLeaving((l) => l.filter((f) => f.buddy.userId !== id)),
          );
        }
      }

      if (!reduced && before.shape === next.shape && orderChanged(before.ids, next.ids)) {
        const moves = new Map<string, Glide>();
        for (const [id, to] of next.items) {
          const from = before.items.get(id);
          if (!from || from.kind !== to.kind || (from.x === to.x && from.y === to.y)) continue;
          moves.set(id, { dx: from.x - to.x, dy: from.y - to.y, running: false });
        }
        if (moves.size > 0) {
          setGlides(moves);
          // Drawn once at the old place, then let go towards the new one.
          const start = requestAnimationFrame(() => {
            pending.delete(start);
            setGlides((g) => new Map([...g].map(([id, m]) => [id, { ...m, running: true }])));
            later("glide", GLIDE_MS, () => setGlides(new Map()));
          });
          pending.add(start);
        }
      }
    });
    pending.add(frame);
    return () => {
      cancelAnimationFrame(frame);
      pending.delete(frame);
    };
  }, [idsKey]);

  useEffect(
    () => () => {
      for (const timer of timers.current.values()) clearTimeout(timer);
      for (const frame of frames.current) cancelAnimationFrame(frame);
    },
    [],
  );

  const motionOf = (userId: string): FigureMotion | undefined => {
    // Not yet compared means new: it enters from its first paint, not one frame late.
    const enters = entering.has(userId) || !shown.has(userId);
    const glide = glides.get(userId);
    if (!enters && !glide) return undefined;
    const style: CSSProperties | undefined = glide
      ? glide.running
        ? { transform: "translate(0px, 0px)", transition: `transform ${GLIDE_MS}ms ${GLIDE_EASE}` }
        : { transform: `translate(${glide.dx}px, ${glide.dy}px)`, transition: "none" }
      : undefined;
    return { className: enters ? "is-entering" : undefined, style };
  };

  return { motionOf, leaving: leaving.filter((f) => !idsKey.split("\n").includes(f.buddy.userId)) };
}

function without(set: ReadonlySet<string>, id: string): ReadonlySet<string> {
  const next = new Set(set);
  next.delete(id);
  return next;
}
