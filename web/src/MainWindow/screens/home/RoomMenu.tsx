// A room's small menu: invite (now, or for a planned time), mute or unmute
// its chat, and leave it after a confirmation. It only asks; the caller
// decides what each choice does.

import { useState, type ReactElement } from "react";
import { Button } from "../../../ui/Button";
import { Dialog } from "../../../ui/Dialog";
import { Menu, type MenuEntry } from "../../../ui/Popover";

export const ROOM_MENU_TEXTS = {
  menu: (room: string) => `${room} room menu`,
  coworkNow: "Cowork now",
  planATime: "Plan a time",
  mute: "Mute chat",
  unmute: "Unmute chat",
  leave: "Leave room",
  leaveTitle: (room: string) => `Leave ${room}?`,
  leaveLine: "You'll stop seeing its desks and chat. You can join again with an invite or code.",
  cancel: "Cancel",
} as const;

export interface MenuRoom {
  id: string;
  name: string;
  chatMuted: boolean;
}

export interface RoomMenuProps {
  room: MenuRoom;
  trigger: ReactElement;
  /** Anyone else at a desk: then "Cowork now" comes first. */
  anyonePresent: boolean;
  /** Without friend invites only "Cowork now" is offered. */
  friendInvites?: boolean;
  /** How the menu lines up with its trigger: its end under a button, its start at a pointer. */
  align?: "start" | "end";
  open?: boolean;
  onOpenChange?: (open: boolean) => void;
  onInvite(roomId: string, mode: "now" | "plan"): void;
  onMute(roomId: string, muted: boolean): void;
  onLeave(roomId: string): void;
}

/** The menu's entries in order: the invite pair (who is present decides which leads), mute, leave. */
export function roomMenuEntries(
  room: MenuRoom,
  invites: { anyonePresent: boolean; friendInvites: boolean },
  act: { invite(mode: "now" | "plan"): void; mute(): void; leave(): void },
): MenuEntry[] {
  const now: MenuEntry = { label: ROOM_MENU_TEXTS.coworkNow, onSelect: () => act.invite("now") };
  const plan: MenuEntry = { label: ROOM_MENU_TEXTS.planATime, onSelect: () => act.invite("plan") };
  const inviting = !invites.friendInvites ? [now] : invites.anyonePresent ? [now, plan] : [plan, now];
  return [
    ...inviting,
    { kind: "separator" },
    { label: room.chatMuted ? ROOM_MENU_TEXTS.unmute : ROOM_MENU_TEXTS.mute, onSelect: act.mute },
    { label: ROOM_MENU_TEXTS.leave, danger: true, onSelect: act.leave },
  ];
}

export function RoomMenu({
  room,
  trigger,
  anyonePresent,
  friendInvites = true,
  align = "end",
  open,
  onOpenChange,
  onInvite,
  onMute,
  onLeave,
}: RoomMenuProps) {
  const [leaving, setLeaving] = useState(false);
  const entries = roomMenuEntries(
    room,
    { anyonePresent, friendInvites },
    {
      invite: (mode) => onInvite(room.id, mode),
      mute: () => onMute(room.id, !room.chatMuted),
      leave: () => setLeaving(true),
    },
  );
  return (
    <>
      <Menu trigger={trigger} entries={entries} open={open} onOpenChange={onOpenChange} align={align} />
      <Dialog
        open={leaving}
        size="sm"
        title={ROOM_MENU_TEXTS.leaveTitle(room.name)}
        description={ROOM_MENU_TEXTS.leaveLine}
        onDismiss={() => setLeaving(false)}
        actions={
          <>
            <Button variant="quiet" onClick={() => setLeaving(false)}>
              {ROOM_MENU_TEXTS.cancel}
            </Button>
            <Button
              variant="danger"
              onClick={() => {
                setLeaving(false);
                onLeave(room.id);
              }}
            >
              {ROOM_MENU_TEXTS.leave}
            </Button>
          </>
        }
      />
    </>
  );
}
