// The answer's picker: per offered day, the sender's free time (where a
// click picks a start inside a shared window) over the receiver's own row,
// which they paint like the offer strips.

import { minuteAt, minuteOf } from "../../../shared/time/dayAxis";
import { ceilToGrid, floorToGrid, nightBlocks, type Range } from "../../../shared/time/freeRanges";
import { compactRange, compactTime, earliestStart, rangeLabel, timeRangeText } from "../../../shared/time/offerRanges";
import type { DayKey } from "../../../shared/time/timeZone";
import { cx } from "../../../ui/classNames";
import { pickAt } from "../../invites/overlaps";
import { ANSWER_TEXTS as T } from "./answerTexts";
import type { AnswerDay, Overlap } from "./answerView";
import { blockStyle, PaintStrip, type StripWindow } from "./PaintStrip";
import { hourTicks, windowAround } from "./stripTicks";

export const PICKER_WIDTH = 380;
const WHOLE_DAY: StripWindow = { start: 0, end: 1440 };
const NOTHING: StripWindow = { start: 540, end: 1020 };

export interface OverlapPickerProps {
  days: readonly AnswerDay[];
  mine: Readonly<Record<DayKey, readonly Range[]>>;
  overlaps: readonly Overlap[];
  minutes: number;
  start: number | null;
  tz: string;
  now: number;
  disabled: boolean;
  onPick(ms: number): void;
  onPaint(date: DayKey, ranges: Range[]): void;
}

const lengthLabel = (m: number) => (m < 60 ? `${m} m` : `${m / 60} h`);

export function OverlapPicker({
  days,
  mine,
  overlaps,
  minutes,
  start,
  tz,
  now,
  disabled,
  onPick,
  onPaint,
}: OverlapPickerProps) {
  const all = days.flatMap((d) => [...d.pieces, ...(mine[d.date] ?? [])]);
  const window = windowAround(all, WHOLE_DAY, 240, NOTHING);
  const span = window.end - window.start;
  const px = (r: Range) => ((Math.min(r.end, window.end) - Math.max(r.start, window.start)) / span) * PICKER_WIDTH;

  return (
    <div className="overlap-picker">
      <div className="overlap-legend">
        <span className="overlap-key overlap-key--theirs">{T.legendTheirs}</span>
        <span className="overlap-key overlap-key--mine">{T.legendYours}</span>
        <span className="overlap-key overlap-key--both">{T.legendBoth}</span>
      </div>
      <div className="strip-ticks" aria-hidden>
        {hourTicks(window, PICKER_WIDTH).map((t) => (
          <span key={t.minute} style={{ left: `${(((t.minute - window.start) / span) * 100).toFixed(3)}%` }}>
            {t.label}
          </span>
        ))}
      </div>
      {days.map((day) => {
        const dayOverlaps = overlaps
          .filter((o) => o.date === day.date)
          .map((o) => ({ start: minuteOf(day.axis, o.startMs), end: minuteOf(day.axis, o.endMs) }));
        const chosen =
          start !== null && start >= day.axis.startMs && start < day.axis.endMs
            ? { start: minuteOf(day.axis, start), end: minuteOf(day.axis, start) + minutes }
            : null;
        const own = mine[day.date] ?? [];
        const both = dayOverlaps.map((o, i) => {
          const style = blockStyle(o, window);
          return style && <span key={`b${i}`} className="strip-block strip-block--both" style={style} />;
        });
        const chosenStyle = chosen && blockStyle(chosen, window);
        return (
          <div className="overlap-day" key={day.date}>
            <div className="overlap-row">
              <span className="overlap-row-label">{day.label}</span>
              <div className="overlap-strip">
                {nightBlocks(day.axis, window).map((n, i) => {
                  const style = blockStyle(n, window);
                  return style && <span key={`n${i}`} className="strip-block strip-block--night" style={style} />;
                })}
                {day.pieces.map((p, i) => {
                  const trimmed = { start: ceilToGrid(p.start), end: floorToGrid(p.end) };
                  const style = blockStyle(trimmed, window);
                  if (!style) return null;
                  const when = timeRangeText(minuteAt(day.axis, trimmed.start), minuteAt(day.axis, trimmed.end), tz);
                  const covered = chosen && chosen.start <= trimmed.start && chosen.end >= trimmed.end;
                  const text = covered
                    ? null
                    : rangeLabel(compactRange(trimmed.start, trimmed.end), compactTime(trimmed.start), px(trimmed));
                  return (
                    <button
                      key={i}
                      type="button"
                      className={cx("strip-block", "strip-block--theirs", p.passed && "strip-block--passed")}
                      style={style}
                      disabled={p.passed || disabled}
                      title={`${day.label.split(" ")[0]} ${when}`}
                      aria-description={p.passed ? T.passed : T.tapInside}
                      onClick={(e) => {
                        const box = e.currentTarget.parentElement!.getBoundingClientRect();
                        const fraction = box.width ? (e.clientX - box.left) / box.width : 0;
                        const minute = window.start + Math.min(0.9999, Math.max(0, fraction)) * span;
                        const picked = pickAt(minute, dayOverlaps, minutes);
                        if (picked !== null) onPick(minuteAt(day.axis, picked));
                      }}
                    >
                      {text}
                    </button>
                  );
                })}
                {both}
                {chosenStyle && (
                  <span className="strip-block strip-block--chosen" style={chosenStyle}>
                    {chosen && px(chosen) >= 34 ? lengthLabel(minutes) : null}
                  </span>
                )}
              </div>
            </div>
            <div className="overlap-row">
              <span className="overlap-row-label overlap-row-label--you">{T.you}</span>
              <PaintStrip
                className="overlap-strip overlap-strip--mine"
                axis={day.axis}
                window={window}
                ranges={own}
                now={now}
                locked={disabled}
                label={`${own.length === 0 ? T.noFreeTime(day.label) : T.freeBlocks(day.label, own.length)}${T.paintHelp}`}
                onChange={(ranges) => onPaint(day.date, ranges)}
                under={
                  own.length === 0 && earliestStart(day.axis, now) < window.end ? (
                    <span className="strip-hint">{T.dragToPaint}</span>
                  ) : null
                }
                renderRanges={(ranges) =>
                  ranges.map((r, i) => {
                    const style = blockStyle(r, window);
                    return style && <span key={i} className="strip-block strip-block--mine" style={style} />;
                  })
                }
                over={
                  <>
                    {both}
                    {chosenStyle && <span className="strip-block strip-block--ring" style={chosenStyle} />}
                  </>
                }
              />
            </div>
          </div>
        );
      })}
    </div>
  );
}
