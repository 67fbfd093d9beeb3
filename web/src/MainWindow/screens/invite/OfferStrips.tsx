// Seven day strips on which the sender paints the free time they offer. The
// window narrows round what is painted (at least 8 hours) unless all hours
// are asked for; ranges too short for the session are hatched and not sent.

import { useState } from "react";
import { nightBlocks, shortRanges, type Range } from "../../../shared/time/freeRanges";
import {
  compactRange,
  compactTime,
  earliestStart,
  offerWindow,
  rangeLabel,
  type OfferStrip,
} from "../../../shared/time/offerRanges";
import type { DayKey } from "../../../shared/time/timeZone";
import { LinkButton } from "../../../ui/Link";
import { blockStyle, PaintStrip, type StripWindow } from "./PaintStrip";
import { hourTicks, windowAround } from "./stripTicks";
import { OFFER_TEXTS as T } from "./offerTexts";

export const STRIP_WIDTH = 360;

export interface OfferStripsProps {
  strips: readonly OfferStrip[];
  painted: Readonly<Record<DayKey, readonly Range[]>>;
  length: number;
  now: number;
  locked: boolean;
  onChange(date: DayKey, ranges: Range[]): void;
}

export function visibleWindow(
  strips: readonly OfferStrip[],
  painted: Readonly<Record<DayKey, readonly Range[]>>,
  allHours: boolean,
): { window: StripWindow; narrowed: boolean } {
  const full = strips[0] ? offerWindow(strips[0].axis) : { start: 360, end: 1440 };
  const all = strips.flatMap((s) => painted[s.date] ?? []);
  if (allHours || all.length === 0) return { window: full, narrowed: false };
  const window = windowAround(all, full, 480, full);
  return { window, narrowed: window.start > full.start || window.end < full.end };
}

export function OfferStrips({ strips, painted, length, now, locked, onChange }: OfferStripsProps) {
  const [allHours, setAllHours] = useState(false);
  const { window, narrowed } = visibleWindow(strips, painted, allHours);
  const span = window.end - window.start;
  return (
    <div className="offer-strips">
      <div className="strip-ticks" aria-hidden>
        {hourTicks(window, STRIP_WIDTH).map((t) => (
          <span key={t.minute} style={{ left: `${(((t.minute - window.start) / span) * 100).toFixed(3)}%` }}>
            {t.label}
          </span>
        ))}
      </div>
      {strips.map((strip) => {
        const ranges = painted[strip.date] ?? [];
        const earliest = earliestStart(strip.axis, now);
        const past = earliest > window.start ? blockStyle({ start: window.start, end: earliest }, window) : null;
        return (
          <div className="offer-row" key={strip.date}>
            <span className="offer-row-label">
              <strong>{strip.day}</strong> {strip.num}
            </span>
            <PaintStrip
              axis={strip.axis}
              window={window}
              ranges={ranges}
              now={now}
              locked={locked}
              label={`${ranges.length === 0 ? T.noFreeTime(strip.label) : T.freeRanges(strip.label, ranges.length)}${T.stripHelp}`}
              onChange={(next) => onChange(strip.date, next)}
              under={
                <>
                  {nightBlocks(strip.axis, window).map((n, i) => {
                    const style = blockStyle(n, window);
                    return style && <span key={`n${i}`} className="strip-block strip-block--night" style={style} />;
                  })}
                  {past && <span className="strip-block strip-block--past" style={past} />}
                </>
              }
              renderRanges={(list) =>
                list.map((r, i) => {
                  const style = blockStyle(r, window);
                  if (!style) return null;
                  const tooShort = shortRanges([r], length).length > 0;
                  const full = compactRange(r.start, r.end);
                  const px = ((Math.min(r.end, window.end) - Math.max(r.start, window.start)) / span) * STRIP_WIDTH;
                  return (
                    <span
                      key={i}
                      className={
                        tooShort ? "strip-block strip-block--free strip-block--short" : "strip-block strip-block--free"
                      }
                      style={style}
                      title={tooShort ? T.tooShort : full}
                    >
                      {tooShort ? null : rangeLabel(full, compactTime(r.start), px)}
                    </span>
                  );
                })
              }
            />
          </div>
        );
      })}
      {narrowed && !locked && (
        <LinkButton className="offer-all-hours" onClick={() => setAllHours(true)}>
          {T.showAllHours}
        </LinkButton>
      )}
    </div>
  );
}
