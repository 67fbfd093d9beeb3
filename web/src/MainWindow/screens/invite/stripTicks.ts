// Hour ticks over day strips: every whole hour of the window, thinned so
// that labels keep about 34 px apart, written "9a", "12p".

import type { StripWindow } from "./PaintStrip";

export function hourTicks(window: StripWindow, stripWidth: number): { minute: number; label: string }[] {
  const first = Math.ceil(window.start / 60) * 60;
  const hours: number[] = [];
  for (let m = first; m <= window.end; m += 60) hours.push(m);
  const room = Math.max(2, Math.floor(stripWidth / 34));
  const every = Math.max(1, Math.ceil(hours.length / room));
  return hours.filter((_, i) => i % every === 0).map((minute) => ({ minute, label: tickLabel(minute) }));
}

export function tickLabel(minute: number): string {
  const hour = Math.floor(minute / 60) % 24;
  const h12 = hour % 12 === 0 ? 12 : hour % 12;
  return `${h12}${hour < 12 ? "a" : "p"}`;
}

/** The window around some ranges: an hour either side, on whole hours, at least `least` minutes. */
export function windowAround(
  ranges: readonly { start: number; end: number }[],
  bounds: StripWindow,
  least: number,
  fallback: StripWindow,
): StripWindow {
  if (ranges.length === 0) return fallback;
  let start = Math.max(bounds.start, Math.floor((Math.min(...ranges.map((r) => r.start)) - 60) / 60) * 60);
  let end = Math.min(bounds.end, Math.ceil((Math.max(...ranges.map((r) => r.end)) + 60) / 60) * 60);
  if (end - start < least) end = Math.min(bounds.end, start + least);
  if (end - start < least) start = Math.max(bounds.start, end - least);
  return { start, end };
}
