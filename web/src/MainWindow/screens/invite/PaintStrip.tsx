// One day's strip of free time that a pointer paints on: press inside a
// painted range to erase, elsewhere to paint; the stroke previews while the
// pointer moves and is kept when it lets go. Delete or Backspace clears the
// day. The offer strips and the answer's own row both paint with it.

import { useRef, useState, type ReactNode } from "react";
import type { DayAxis } from "../../../shared/time/dayAxis";
import { inRange, type Range } from "../../../shared/time/freeRanges";
import { paintOffer } from "../../../shared/time/offerRanges";
import { cx } from "../../../ui/classNames";

export interface StripWindow {
  start: number;
  end: number;
}

/** Where a block sits on the strip, as CSS percentages of the window. */
export function blockStyle(r: Range, window: StripWindow): { left: string; width: string } | null {
  const start = Math.max(r.start, window.start);
  const end = Math.min(r.end, window.end);
  if (end <= start) return null;
  const length = window.end - window.start;
  return {
    left: `${(((start - window.start) / length) * 100).toFixed(3)}%`,
    width: `${(((end - start) / length) * 100).toFixed(3)}%`,
  };
}

/** The minute under a pointer at a fraction of the strip's width. */
export function minuteAtFraction(window: StripWindow, fraction: number): number {
  const f = Math.min(0.9999, Math.max(0, fraction));
  return window.start + f * (window.end - window.start);
}

export interface PaintStripProps {
  axis: DayAxis;
  window: StripWindow;
  ranges: readonly Range[];
  now: number;
  locked: boolean;
  label: string;
  onChange(ranges: Range[]): void;
  /** Draws the painted ranges (the preview while a stroke is under way). */
  renderRanges(ranges: readonly Range[]): ReactNode;
  /** Drawn beneath the ranges: night, the past. */
  under?: ReactNode;
  /** Drawn above the ranges. */
  over?: ReactNode;
  className?: string;
}

interface Stroke {
  pointer: number;
  anchor: number;
  mode: "add" | "remove";
  base: readonly Range[];
}

export function PaintStrip({
  axis,
  window,
  ranges,
  now,
  locked,
  label,
  onChange,
  renderRanges,
  under,
  over,
  className,
}: PaintStripProps) {
  const strip = useRef<HTMLDivElement>(null);
  const stroke = useRef<Stroke | null>(null);
  const [preview, setPreview] = useState<Range[] | null>(null);

  const minuteOfEvent = (clientX: number) => {
    const box = strip.current?.getBoundingClientRect();
    if (!box || box.width === 0) return window.start;
    return minuteAtFraction(window, (clientX - box.left) / box.width);
  };
  const paint = (s: Stroke, minute: number) => paintOffer(s.base, axis, now, s.anchor, minute, s.mode);

  return (
    <div
      ref={strip}
      className={cx("paint-strip", locked && "paint-strip--locked", className)}
      role="group"
      aria-label={label}
      tabIndex={locked ? undefined : 0}
      onPointerDown={(e) => {
        if (locked || e.button !== 0) return;
        const minute = minuteOfEvent(e.clientX);
        const s: Stroke = {
          pointer: e.pointerId,
          anchor: minute,
          mode: inRange(ranges, minute) ? "remove" : "add",
          base: ranges,
        };
        stroke.current = s;
        e.currentTarget.setPointerCapture?.(e.pointerId);
        setPreview(paint(s, minute));
      }}
      onPointerMove={(e) => {
        const s = stroke.current;
        if (!s || s.pointer !== e.pointerId) return;
        setPreview(paint(s, minuteOfEvent(e.clientX)));
      }}
      onPointerUp={(e) => {
        const s = stroke.current;
        if (!s || s.pointer !== e.pointerId) return;
        stroke.current = null;
        const done = paint(s, minuteOfEvent(e.clientX));
        setPreview(null);
        onChange(done);
      }}
      onPointerCancel={() => {
        const s = stroke.current;
        stroke.current = null;
        if (s && preview) onChange(preview);
        setPreview(null);
      }}
      onKeyDown={(e) => {
        if (locked || (e.key !== "Delete" && e.key !== "Backspace")) return;
        e.preventDefault();
        onChange([]);
      }}
    >
      {under}
      {renderRanges(preview ?? ranges)}
      {over}
    </div>
  );
}
