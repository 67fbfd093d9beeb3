// A room's information block, for the room info pop-over and the room
// previews of Explore.

import { Chip, StatusPill } from "../../../ui/Pill";
import { cx } from "../../../ui/classNames";
import type { RoomInfo } from "../../backend/peopleRecords";
import { DAY_LETTERS, roomInfoLines } from "./roomInfoView";
import "./roomInfo.css";

export function RoomInfoView({ info, now, zone }: { info: RoomInfo; now: number; zone: string }) {
  const lines = roomInfoLines(info, now, zone);
  return (
    <div className="room-info-view">
      {lines.intent && <Chip>{lines.intent}</Chip>}
      {lines.startedBy && (
        <p className="room-info-host">
          {lines.startedBy}
          {lines.hostHere && (
            <StatusPill tone="working" size="sm">
              Here now
            </StatusPill>
          )}
        </p>
      )}
      {lines.about && (
        <div>
          <p className="room-info-label">What it&apos;s for</p>
          <p className="room-info-about">{lines.about}</p>
        </div>
      )}
      {lines.hours && (
        <div>
          <p className="room-info-hours">{lines.hours}</p>
          {lines.days && (
            <ol className="room-info-days" aria-hidden="true">
              {lines.days.map((lit, i) => (
                <li key={i} className={cx("room-info-day", lit && "is-lit")}>
                  {DAY_LETTERS[i]}
                </li>
              ))}
            </ol>
          )}
        </div>
      )}
    </div>
  );
}
