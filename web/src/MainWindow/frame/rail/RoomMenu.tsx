// The menu a right-click on a room row opens, at the pointer and kept inside
// the window; the leave question it may ask comes after it closes.

import { useState } from "react";
import { Button } from "../../../ui/Button";
import { Dialog } from "../../../ui/Dialog";
import { Menu, type MenuEntry } from "../../../ui/Popover";
import { useFriendInvitesOn } from "../../screens/invite/useFriendInvitesOn";
import { RAIL_TEXTS as T } from "./railTexts";
import { roomMenuChoices, type RailRoomRow } from "./railView";

export interface RoomMenuActions {
  onInvite?: (roomId: string, mode: "now" | "plan") => void;
  onMute(roomId: string, muted: boolean): void;
  onLeave(roomId: string): void;
}

export interface RoomMenuAt {
  room: RailRoomRow;
  x: number;
  y: number;
}

export function RoomMenu({ at, onClose, ...actions }: { at: RoomMenuAt; onClose: () => void } & RoomMenuActions) {
  const friendInvites = useFriendInvitesOn();
  const { room } = at;
  const entry = (choice: ReturnType<typeof roomMenuChoices>[number]): MenuEntry | null => {
    const { onInvite } = actions;
    switch (choice) {
      case "now":
        return onInvite ? { label: T.coworkNow, onSelect: () => onInvite(room.id, "now") } : null;
      case "plan":
        return onInvite ? { label: T.planATime, onSelect: () => onInvite(room.id, "plan") } : null;
      case "mute":
        return {
          label: room.chatMuted ? T.unmuteChat : T.muteChat,
          onSelect: () => actions.onMute(room.id, !room.chatMuted),
        };
      case "leave":
        return { label: T.leave, danger: true, onSelect: () => actions.onLeave(room.id) };
    }
  };
  const entries = roomMenuChoices(friendInvites, room.others)
    .map(entry)
    .filter((e): e is MenuEntry => e !== null);
  return (
    <Menu
      open
      onOpenChange={(open) => !open && onClose()}
      label={T.roomMenu(room.name)}
      entries={entries}
      trigger={<span className="rail-menu-point" style={{ left: at.x, top: at.y }} aria-hidden="true" />}
      side="bottom"
      align="start"
    />
  );
}

/** The room menu and its leave question, as the rail holds them. */
export function useRoomMenu(actions: RoomMenuActions) {
  const [at, setAt] = useState<RoomMenuAt | null>(null);
  const [leaving, setLeaving] = useState<RailRoomRow | null>(null);
  const close = () => setAt(null);
  const menu = at && (
    <RoomMenu
      key={`${at.room.id}:${at.x}:${at.y}`}
      at={at}
      onClose={close}
      onInvite={actions.onInvite && ((roomId, mode) => (close(), actions.onInvite?.(roomId, mode)))}
      onMute={(roomId, muted) => (close(), actions.onMute(roomId, muted))}
      onLeave={() => (close(), setLeaving(at.room))}
    />
  );
  const question = (
    <Dialog
      open={leaving !== null}
      size="sm"
      title={leaving ? T.leaveTitle(leaving.name) : ""}
      description={T.leaveLine}
      onDismiss={() => setLeaving(null)}
      actions={
        <>
          <Button variant="quiet" onClick={() => setLeaving(null)}>
            {T.cancel}
          </Button>
          <Button
            variant="danger"
            onClick={() => {
              if (leaving) actions.onLeave(leaving.id);
              setLeaving(null);
            }}
          >
            {T.leave}
          </Button>
        </>
      }
    />
  );
  return { openAt: (room: RailRoomRow, x: number, y: number) => setAt({ room, x, y }), menu, question };
}
