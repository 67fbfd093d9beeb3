// The room menu on the home page's own buttons ("Manage rooms", a card's
// "•••" and a right-click on its art): the rail's entries and leave question.
// It only asks; the caller decides what each choice does.

import { useState, type ReactElement } from "react";
import { Menu } from "../../../ui/Popover";
import { LeaveRoomQuestion, roomMenuEntries } from "../../frame/rail/RoomMenu";
import { RAIL_TEXTS } from "../../frame/rail/railTexts";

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
    { friendInvites, others: anyonePresent ? 1 : 0 },
    {
      invite: (mode) => onInvite(room.id, mode),
      mute: () => onMute(room.id, !room.chatMuted),
      leave: () => setLeaving(true),
    },
  );
  return (
    <>
      <Menu
        trigger={trigger}
        label={RAIL_TEXTS.roomMenu(room.name)}
        entries={entries}
        open={open}
        onOpenChange={onOpenChange}
        align={align}
      />
      <LeaveRoomQuestion
        room={leaving ? room : null}
        onCancel={() => setLeaving(false)}
        onLeave={() => {
          setLeaving(false);
          onLeave(room.id);
        }}
      />
    </>
  );
}
