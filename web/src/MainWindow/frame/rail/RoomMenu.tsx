// A room's menu: the invites in the chooser's order, mute or unmute, and
// leave after a question. The rail opens it at the pointer on a right-click
// (kept inside the window); the home page hangs the same entries and question
// on its own buttons.

import { useState } from "react";
import { Button } from "../../../ui/Button";
import { Dialog } from "../../../ui/Dialog";
import { Menu, type MenuEntry } from "../../../ui/Popover";
import { useFriendInvitesOn } from "../../screens/invite/useFriendInvitesOn";
import { RAIL_TEXTS as T } from "./railTexts";
import { roomMenuChoices, type RailRoomRow, type RoomMenuChoice } from "./railView";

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

/** The menu's entries for a room: `others` at a desk there put "Cowork now" first. */
export function roomMenuEntries(
  room: { chatMuted: boolean },
  invites: { friendInvites: boolean; others: number },
  act: { invite?: (mode: "now" | "plan") => void; mute: () => void; leave: () => void },
): MenuEntry[] {
  const entry = (choice: RoomMenuChoice): MenuEntry | null => {
    const { invite } = act;
    switch (choice) {
      case "now":
        return invite ? { label: T.coworkNow, onSelect: () => invite("now") } : null;
      case "plan":
        return invite ? { label: T.planATime, onSelect: () => invite("plan") } : null;
      case "mute":
        return { label: room.chatMuted ? T.unmuteChat : T.muteChat, onSelect: act.mute };
      case "leave":
        return { label: T.leave, danger: true, onSelect: act.leave };
    }
  };
  return roomMenuChoices(invites.friendInvites, invites.others)
    .map(entry)
    .filter((e): e is MenuEntry => e !== null);
}

/** "Leave <room>?", asked before a room is left from its menu. */
export function LeaveRoomQuestion({
  room,
  onCancel,
  onLeave,
}: {
  room: { name: string } | null;
  onCancel: () => void;
  onLeave: () => void;
}) {
  return (
    <Dialog
      open={room !== null}
      size="sm"
      title={room ? T.leaveTitle(room.name) : ""}
      description={T.leaveLine}
      onDismiss={onCancel}
      actions={
        <>
          <Button variant="quiet" onClick={onCancel}>
            {T.cancel}
          </Button>
          <Button variant="danger" onClick={onLeave}>
            {T.leave}
          </Button>
        </>
      }
    />
  );
}

export function RoomMenu({ at, onClose, ...actions }: { at: RoomMenuAt; onClose: () => void } & RoomMenuActions) {
  const friendInvites = useFriendInvitesOn();
  const { room } = at;
  const { onInvite } = actions;
  const entries = roomMenuEntries(
    room,
    { friendInvites, others: room.others },
    {
      invite: onInvite && ((mode) => onInvite(room.id, mode)),
      mute: () => actions.onMute(room.id, !room.chatMuted),
      leave: () => actions.onLeave(room.id),
    },
  );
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

/**
 * The room menu and its leave question, as the rail holds them. An open menu
 * follows the room's current row, so a mute landing while it opens shows.
 */
export function useRoomMenu(actions: RoomMenuActions, rows: readonly RailRoomRow[]) {
  const [opened, setAt] = useState<RoomMenuAt | null>(null);
  const [leaving, setLeaving] = useState<RailRoomRow | null>(null);
  const close = () => setAt(null);
  const at = opened && { ...opened, room: rows.find((r) => r.id === opened.room.id) ?? opened.room };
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
    <LeaveRoomQuestion
      room={leaving}
      onCancel={() => setLeaving(null)}
      onLeave={() => {
        if (leaving) actions.onLeave(leaving.id);
        setLeaving(null);
      }}
    />
  );
  return { openAt: (room: RailRoomRow, x: number, y: number) => setAt({ room, x, y }), menu, question };
}
