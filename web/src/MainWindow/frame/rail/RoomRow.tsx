// One room in the rail: its scene picture, name and live line, the signal
// dot, and on the open room the unread dot and the user's own head.

import type { MouseEvent } from "react";
import { CharacterImage } from "../../../shared/looks/CharacterImage";
import { roomThumb } from "../../../shared/roomPictures";
import type { PersonRef } from "../../../shared/snapshot";
import { cx } from "../../../ui/classNames";
import { RAIL_TEXTS as T } from "./railTexts";
import type { RailRoomRow } from "./railView";

export function RoomRow({
  room,
  me,
  onClick,
  onContextMenu,
}: {
  room: RailRoomRow;
  me: Pick<PersonRef, "name" | "avatarId" | "look"> | null;
  onClick: () => void;
  onContextMenu: (event: MouseEvent) => void;
}) {
  const thumb = roomThumb(room.theme);
  return (
    <li className={cx("frame-room", room.open && "is-active")} data-room-id={room.id}>
      <button
        type="button"
        className="frame-room-button ui-focus-ring"
        aria-current={room.open ? "page" : undefined}
        onClick={onClick}
        onContextMenu={onContextMenu}
      >
        <span className="frame-room-name">{room.name}</span>
        <span className="frame-room-picture" aria-hidden="true">
          {thumb && <img src={thumb} alt="" draggable={false} />}
        </span>
        <span className={cx("frame-room-line", !room.status.quiet && "is-live")}>
          {room.signal !== "none" && (
            <span
              className={cx(
                "frame-room-dot",
                room.signal === "stuck" && "is-stuck",
                room.signal === "celebrating" && "is-celebrating",
              )}
              aria-hidden="true"
            />
          )}
          {room.status.text}
        </span>
      </button>
      {(room.unread > 0 || room.deskHere) && (
        <span className="frame-room-marks">
          {room.unread > 0 && (
            <span className="frame-room-unread" role="img" aria-label={T.unreadInChat(room.unread)} />
          )}
          {room.deskHere && (
            <CharacterImage
              kind="head"
              look={me?.look ?? null}
              avatarId={me?.avatarId ?? 1}
              name={me?.name || T.you}
              alt={T.deskHere}
              className="frame-room-me"
            />
          )}
        </span>
      )}
    </li>
  );
}
