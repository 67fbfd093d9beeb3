// The desk-hold state for the room chat's foot, with its count of minutes
// renewed once a minute since the user stepped away.

import { useEffect, useState } from "react";
import type { ViewSnapshot } from "../../../shared/snapshot";
import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import { awaySinceFor, deskHold, nextHoldMinute, type DeskHold } from "../../chat/deskHold";

const holdSlice = (s: ViewSnapshot) => ({
  roomId: s.room?.id ?? null,
  mySeat: s.mySeat,
  deskTaken: s.deskTaken,
  awaySince: s.buddies.find((b) => b.isMe)?.awaySince ?? null,
});

/** A time that moves on at each whole minute since `since`. */
function useMinuteClock(since: string | null): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const next = nextHoldMinute(since, Date.now());
    if (next === null) return;
    const timer = setTimeout(() => setNow(Date.now()), Math.max(0, next - Date.now()));
    return () => clearTimeout(timer);
  }, [since, now]);
  return now;
}

export function useDeskHold(): DeskHold {
  const { roomId, mySeat, deskTaken, awaySince } = useSnapshotSlice(holdSlice);
  const since = awaySinceFor({ roomId, mySeat, awaySince });
  const now = useMinuteClock(since);
  return deskHold({ mySeat, deskTaken, awaySince: since, now });
}
