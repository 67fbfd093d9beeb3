// The user's own strip of the day: a press on empty space paints free time
// from there, a press on a block's grip moves that edge, and a press on a
// block removes it (or, dragged 30 minutes or more, cuts a stretch out).
// The stroke previews while the pointer moves and is saved on release when
// it changed anything; a cancelled pointer drops it.

import { useRef, useState } from "react";
import type { DayAxis } from "../../../shared/time/dayAxis";
import { removeRangeAt, type Range } from "../../../shared/time/freeRanges";
import { cx } from "../../../ui/classNames";
import { SCHEDULE_TEXTS as T } from "./scheduleTexts";
import { liveRange, percentOf, sameRanges, shortRange, strokeRanges, zoneRange, type Stroke } from "./scheduleView";

export interface MyStripProps {
  axis: DayAxis;
  intervals: readonly Range[];
  filled: boolean;
  onCommit(next: Range[]): void;
}

const blockStyle = (axis: DayAxis, r: Range) => ({
  left: `${percentOf(axis, r.start)}%`,
  width: `${percentOf(axis, r.end - r.start)}%`,
});

export function MyStrip({ axis, intervals, filled, onCommit }: MyStripProps) {
  const track = useRef<HTMLDivElement>(null);
  const stroke = useRef<{ pointer: number; stroke: Stroke } | null>(null);
  const [preview, setPreview] = useState<Range[] | null>(null);
  const [painting, setPainting] = useState<Range | null>(null);

  const minuteAt = (clientX: number) => {
    const box = track.current?.getBoundingClientRect();
    if (!box || box.width === 0) return 0;
    const f = Math.min(0.9999, Math.max(0, (clientX - box.left) / box.width));
    return f * axis.minutes;
  };
  const finish = (next: Range[] | null) => {
    stroke.current = null;
    setPreview(null);
    setPainting(null);
    if (next && !sameRanges(next, intervals)) onCommit(next);
  };
  const shown = preview ?? intervals;

  return (
    <div
      ref={track}
      className="schedule-track schedule-track--mine"
      data-testid="my-strip"
      onPointerDown={(e) => {
        if (e.button !== 0) return;
        const target = e.target as HTMLElement;
        const minute = minuteAt(e.clientX);
        const grip = target.closest<HTMLElement>("[data-grip]");
        const block = target.closest<HTMLElement>("[data-block]");
        let s: Stroke;
        if (grip && block)
          s = {
            kind: "grip",
            index: Number(block.dataset.block),
            edge: grip.dataset.grip as "start" | "end",
            base: intervals,
          };
        else if (block) s = { kind: "remove", anchor: minute, base: intervals };
        else s = { kind: "add", anchor: minute, base: intervals };
        e.preventDefault();
        stroke.current = { pointer: e.pointerId, stroke: s };
        e.currentTarget.setPointerCapture?.(e.pointerId);
        const next = strokeRanges(s, minute, axis);
        setPreview(next);
        if (s.kind === "add") setPainting(newBlock(next, minute));
      }}
      onPointerMove={(e) => {
        const held = stroke.current;
        if (!held || held.pointer !== e.pointerId) return;
        const minute = minuteAt(e.clientX);
        const next = strokeRanges(held.stroke, minute, axis);
        setPreview(next);
        if (held.stroke.kind === "add") setPainting(newBlock(next, held.stroke.anchor));
      }}
      onPointerUp={(e) => {
        const held = stroke.current;
        if (!held || held.pointer !== e.pointerId) return;
        finish(strokeRanges(held.stroke, minuteAt(e.clientX), axis));
      }}
      onPointerCancel={() => finish(null)}
    >
      {shown.length === 0 && <span className="schedule-track-empty">{filled ? T.notFree : T.dragHere}</span>}
      {shown.map((r, i) => {
        const range = zoneRange(axis, r, axis.tz);
        return (
          <div
            key={`${r.start}-${r.end}`}
            className={cx("schedule-block schedule-block--mine", preview && "is-preview")}
            style={blockStyle(axis, r)}
            data-block={i}
            role="button"
            tabIndex={0}
            aria-label={T.freeBlock(shortRange(axis, r), range)}
            title={range}
            onKeyDown={(e) => {
              if (e.key !== "Delete" && e.key !== "Backspace") return;
              e.preventDefault();
              onCommit(removeRangeAt(intervals, r.start));
            }}
          >
            <span className="schedule-grip schedule-grip--start" data-grip="start" aria-hidden="true" />
            <span className="schedule-block-text">{shortRange(axis, r)}</span>
            <span className="schedule-grip schedule-grip--end" data-grip="end" aria-hidden="true" />
          </div>
        );
      })}
      <span className="schedule-live" aria-live="polite">
        {painting ? liveRange(axis, painting) : ""}
      </span>
    </div>
  );
}

/** The block a stroke is painting: the one holding its anchor. */
function newBlock(ranges: readonly Range[], anchor: number): Range | null {
  return ranges.find((r) => r.start <= anchor && anchor <= r.end) ?? null;
}
