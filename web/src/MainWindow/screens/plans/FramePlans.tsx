// The plans context of the signed-in frame: every page inside it can open
// the plan composer (usePlanComposer) and shows the plan toasts, on the
// device's clock; and the room page's "When people are here" for the open
// room, fed from the snapshot.

import { useMemo, type ReactNode } from "react";
import type { ViewSnapshot } from "../../../shared/snapshot";
import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import { deviceTimeZone } from "../../../shared/time/timeZone";
import { PlanComposerHost } from "./PlanComposerHost";
import { UsualHoursMap } from "./UsualHoursMap";

export function FramePlans({ children }: { children: ReactNode }) {
  // The zone is read once: a composer opened later works on the same clock as the pages.
  const zone = useMemo(() => deviceTimeZone(), []);
  return <PlanComposerHost zone={zone}>{children}</PlanComposerHost>;
}

function usualHoursSlice(s: ViewSnapshot) {
  const room = s.room;
  return {
    roomId: room?.id ?? null,
    roomName: room?.name ?? null,
    members: (room && s.rooms?.find((r) => r.id === room.id)?.members) ?? 0,
  };
}

/** "When people are here" for the open room, under its stage. */
export function RoomUsualHours() {
  const { roomId, roomName, members } = useSnapshotSlice(usualHoursSlice);
  const zone = useMemo(() => deviceTimeZone(), []);
  if (!roomId) return null;
  return <UsualHoursMap key={roomId} roomId={roomId} roomName={roomName} memberCount={members} zone={zone} />;
}
