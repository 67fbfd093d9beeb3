// The frame's palette slot: the quick switcher over what the snapshot says
// now. Running a row closes the switcher first, then hands the row's action
// to the frame.

import { useMemo } from "react";
import { activeSession } from "../../../shared/focus";
import type { ViewSnapshot } from "../../../shared/snapshot";
import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import type { PaletteProps } from "../../frame/frameControls";
import { useFriendInvitesOn } from "../invite/useFriendInvitesOn";
import { QuickSwitcher } from "./QuickSwitcher";
import { switcherItems, type SwitcherContext } from "./switcherView";

function contextSlice(s: ViewSnapshot): Omit<SwitcherContext, "friendInvites"> {
  return {
    mySeat: s.mySeat,
    myPose: s.myPose,
    focusing: activeSession(s.myFocus, Date.now()) !== null,
    focusFeature: s.features?.focus ?? false,
    inRoom: s.room !== null,
    rooms: (s.rooms ?? []).map((r) => ({ id: r.id, name: r.name })),
    currentRoomId: s.room?.id ?? null,
    people: s.buddies
      .filter((b) => !b.isMe)
      .map((b) => ({ userId: b.userId, name: b.name, stuck: b.status === "needs_hand" })),
  };
}

export function PaletteSlot({ onClose, run }: PaletteProps) {
  const context = useSnapshotSlice(contextSlice);
  const friendInvites = useFriendInvitesOn();
  const items = useMemo(() => switcherItems({ ...context, friendInvites }), [context, friendInvites]);
  return (
    <QuickSwitcher
      items={items}
      onClose={onClose}
      onRun={(item) => {
        onClose();
        run(item.action);
      }}
    />
  );
}
