// The previous/next room shortcuts: the rooms in rail order (the current room
// first, then the others as listed), a step from the current one (or, with
// none open, from the room marked active), wrapping around. The active mark
// comes with the room list, which may still name the room before a switch:
// stepping from it would land on the room the user is already in. With
// fewer than two rooms there is nowhere to go.

import type { RoomSummary } from "../../shared/snapshot";

export function railOrder<R extends Pick<RoomSummary, "id">>(rooms: readonly R[], currentRoomId: string | null): R[] {
  const current = rooms.find((r) => r.id === currentRoomId);
  return current ? [current, ...rooms.filter((r) => r !== current)] : [...rooms];
}

export function steppedRoom(
  rooms: readonly Pick<RoomSummary, "id" | "active">[],
  currentRoomId: string | null,
  step: 1 | -1,
): string | null {
  if (rooms.length < 2) return null;
  const ordered = railOrder(rooms, currentRoomId);
  const from = currentRoomId !== null && ordered[0]!.id === currentRoomId ? 0 : ordered.findIndex((r) => r.active);
  const at = Math.max(0, from);
  const next = (at + step + ordered.length) % ordered.length;
  return ordered[next]!.id;
}
