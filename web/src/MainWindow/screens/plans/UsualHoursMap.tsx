// "When people are here": the room's (or the user's rarederuza's) usual
// hours of the last four weeks on a week of half-hours, with a pop-over per
// block that names who is usually there and offers to post a time then.

import { useRef, useState } from "react";
import { usePageEvent } from "../../../shared/pageEvents";
import { useTick } from "../../../shared/sharedClock";
import { deviceTimeZone, localParts } from "../../../shared/time/timeZone";
import { Button } from "../../../ui/Button";
import { cx } from "../../../ui/classNames";
import { useDismissLayer } from "../../../ui/layers";
import { Skeleton } from "../../../ui/Spinner";
import { InlineError } from "../../../ui/States";
import { Tabs } from "../../../ui/Tabs";
import type { UsualTimeCell } from "../../backend/plansRecords";
import { useServices } from "../../root/services";
import { useDataLoader, type Loaded } from "../dataLoader";
import { usePlanComposer } from "./PlanComposerHost";
import { nextDateWithWeekday, SLOT_MINUTES } from "./planTimes";
import { USUAL_HOURS_TEXTS as T } from "./usualHoursMapTexts";
import {
  END_SLOT,
  FIRST_SLOT,
  hourLabels,
  mapColumns,
  popoverLines,
  popoverPlace,
  ROW_PX,
  type MapBlock,
} from "./usualHoursMapView";
import "./UsualHoursMap.css";

type Scope = "room" | "rarederuza";

const MINUTE_MS = 60_000;

export interface UsualHoursMapProps {
  roomId: string;
  roomName: string | null;
  memberCount: number;
  zone?: string;
}

export function UsualHoursMap({ roomId, roomName, memberCount, zone }: UsualHoursMapProps) {
  const { backend } = useServices();
  const [scope, setScope] = useState<Scope>("room");
  const cells = useDataLoader(
    () => backend.getUsualTimes(scope === "room" ? { scope: "room", roomId } : { scope: "rarederuza" }),
    [roomId, scope],
  );
  usePageEvent("rarederuza:plans-changed", cells.reload);
  // Names only help the pop-over: either list failing counts as empty.
  const names = useDataLoader(async () => {
    const [members, rarederuza] = await Promise.all([
      backend.getRoomMembers().catch(() => []),
      backend.getRarederuza().catch(() => []),
    ]);
    const byId = new Map<string, string>();
    for (const m of members) if (m.name) byId.set(m.userId, m.name);
    for (const q of rarederuza) if (q.name) byId.set(q.userId, q.name);
    return byId;
  }, [roomId]);

  const body = <MapBody cells={cells} memberCount={memberCount} names={names.data} roomId={roomId} zone={zone} />;
  return (
    <div role="group" className="usual-hours" aria-label={T.title}>
      <header className="usual-hours-header">
        <h2 className="usual-hours-title">{T.title}</h2>
        <p className="usual-hours-subtitle">{T.subtitle}</p>
      </header>
      <Tabs
        label={T.whose}
        value={scope}
        onChange={setScope}
        items={[
          { value: "room", label: T.room(roomName), content: body },
          { value: "rarederuza", label: T.rarederuza, content: body },
        ]}
      />
    </div>
  );
}

function MapBody({
  cells,
  memberCount,
  names,
  roomId,
  zone,
}: {
  cells: Loaded<UsualTimeCell[]>;
  memberCount: number;
  names: ReadonlyMap<string, string> | undefined;
  roomId: string;
  zone?: string;
}) {
  if (!cells.data) {
    if (cells.state === "error") {
      return (
        <InlineError onRetry={cells.reload} retryLabel={T.tryAgain}>
          {T.couldNotLoad}
        </InlineError>
      );
    }
    return (
      <div className="usual-hours-loading" role="status" aria-label={T.loading}>
        <Skeleton shape="block" height={28} />
        <Skeleton shape="block" height={28} />
        <Skeleton shape="block" height={28} />
      </div>
    );
  }
  if (cells.data.length === 0) return <p className="usual-hours-empty">{T.empty}</p>;
  return (
    <MapGrid cells={cells.data} memberCount={memberCount} names={names ?? new Map()} roomId={roomId} zone={zone} />
  );
}

interface Shown {
  block: MapBlock;
  place: { top: number; left: number };
  pinned: boolean;
}

export function MapGrid({
  cells,
  memberCount,
  names,
  roomId,
  zone,
}: {
  cells: readonly UsualTimeCell[];
  memberCount: number;
  names: ReadonlyMap<string, string>;
  roomId: string;
  zone?: string;
}) {
  const openComposer = usePlanComposer();
  // The next date of a weekday moves on at midnight.
  const now = useTick(MINUTE_MS);
  const [shown, setShown] = useState<Shown | null>(null);
  const popover = useRef<HTMLDivElement>(null);
  // A press on the shown block is its own: it unpins rather than closing from outside.
  const anchor = useRef<HTMLElement | null>(null);
  useDismissLayer(shown !== null, () => setShown(null), [popover, anchor]);

  const show = (block: MapBlock, target: HTMLElement, pinned: boolean) => {
    anchor.current = target;
    const box = target.getBoundingClientRect();
    setShown({ block, pinned, place: popoverPlace({ top: box.top, right: box.right }, window.innerWidth) });
  };
  const same = (block: MapBlock) => shown?.block.dow === block.dow && shown.block.from === block.from;
  const postATime = (block: MapBlock) => {
    setShown(null);
    const today = localParts(now, zone ?? deviceTimeZone()).dayKey;
    openComposer({ roomId, date: nextDateWithWeekday(today, block.dow), start: block.from * SLOT_MINUTES });
  };

  return (
    <div className="usual-hours-map">
      <div className="usual-hours-grid" style={{ height: (END_SLOT - FIRST_SLOT) * ROW_PX }}>
        <div className="usual-hours-hours" aria-hidden="true">
          {hourLabels().map(({ slot, label }) => (
            <span key={slot} className="usual-hours-hour" style={{ top: (slot - FIRST_SLOT) * ROW_PX }}>
              {label}
            </span>
          ))}
        </div>
        {mapColumns(cells).map((column) => (
          <div key={column.dow} className="usual-hours-day" role="group" aria-label={column.name}>
            <span className="usual-hours-day-name" aria-hidden="true">
              {column.name}
            </span>
            {column.blocks.map((block) => (
              <button
                key={block.from}
                type="button"
                className={cx("usual-hours-block", "ui-focus-ring", block.className, same(block) && "is-shown")}
                style={{ top: block.top, height: block.height }}
                // The number drawn on the block is part of its name.
                aria-label={
                  block.view.count === null ? block.label : `${block.label}, ${T.usuallyHere(block.view.count)}`
                }
                aria-expanded={same(block)}
                onMouseEnter={(event) => !shown?.pinned && show(block, event.currentTarget, false)}
                onMouseLeave={() => !shown?.pinned && setShown(null)}
                onClick={(event) =>
                  shown?.pinned && same(block) ? setShown(null) : show(block, event.currentTarget, true)
                }
              >
                {block.view.count !== null && <span className="usual-hours-count">{block.view.count}</span>}
                {block.view.dot && <span className="usual-hours-dot" aria-hidden="true" />}
              </button>
            ))}
          </div>
        ))}
      </div>
      <ul className="usual-hours-legend">
        <li className="usual-hours-key usual-hours-key--people">{T.legendPeople}</li>
        <li className="usual-hours-key usual-hours-key--overlap">{T.legendOverlap}</li>
        <li className="usual-hours-key usual-hours-key--me">{T.legendMe}</li>
        <li className="usual-hours-key usual-hours-key--dot">{T.legendPosted}</li>
      </ul>
      {shown && (
        <div
          ref={popover}
          className="usual-hours-popover"
          role="dialog"
          aria-label={shown.block.label}
          style={{ top: shown.place.top, left: shown.place.left }}
        >
          <h3 className="usual-hours-popover-title">{shown.block.label}</h3>
          {popoverLines(shown.block, memberCount, names).map((line) => (
            <p key={line} className="usual-hours-popover-line">
              {line}
            </p>
          ))}
          <Button size="sm" variant="primary" onClick={() => postATime(shown.block)}>
            {T.postATime}
          </Button>
        </div>
      )}
    </div>
  );
}
