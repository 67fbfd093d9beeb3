// What the main window's root keeps doing while someone is signed in: the
// device is registered with the backend once per user, and the window's
// today lists follow the current room and the other people at its desks.

import { useEffect, useRef } from "react";
import type { Buddy, ViewSnapshot } from "../../shared/snapshot";
import type { TodayStore } from "../../shared/today/todayStore";

type FollowedParts = Pick<ViewSnapshot, "auth" | "room" | "me"> & {
  buddies: readonly Pick<Buddy, "userId" | "isMe">[];
};

/** The room and the sorted ids of the other buddies to follow; null while nobody is signed in. */
export function todayFollowTarget(snapshot: FollowedParts): { roomId: string | null; others: string[] } | null {
  if (snapshot.auth !== "signed_in") return null;
  const others = snapshot.buddies
    .filter((buddy) => !buddy.isMe)
    .map((buddy) => buddy.userId)
    .sort();
  return { roomId: snapshot.room?.id ?? null, others };
}

/** Follows again only when the room or the set of other buddies changes, not on every snapshot. */
export function useTodayFollow(today: Pick<TodayStore, "followRoom">, snapshot: FollowedParts): void {
  const target = todayFollowTarget(snapshot);
  const key = target === null ? null : JSON.stringify([target.roomId, target.others]);
  useEffect(() => {
    if (key === null) return;
    const [roomId, others] = JSON.parse(key) as [string | null, string[]];
    return today.followRoom(roomId, others);
  }, [today, key]);
}

/** Registers the device the first time each user is seen signed in during this page's life. */
export function useDeviceRegister(snapshot: Pick<ViewSnapshot, "auth" | "me">, register: () => Promise<void>): void {
  const registered = useRef(new Set<string>());
  const userId = snapshot.auth === "signed_in" ? (snapshot.me?.userId ?? null) : null;
  useEffect(() => {
    if (userId === null || registered.current.has(userId)) return;
    registered.current.add(userId);
    void register();
  }, [userId, register]);
}
