// Keeps the schedule's opener for the signed-in pages: the page event
// "rarederuza:open-schedule" (or useOpenSchedule()) opens the sheet for the
// request's room, else the active room, else the user's first room.

import { createContext, useCallback, useContext, useState, type ReactNode } from "react";
import { usePageEvent, type ScheduleRequest } from "../../../shared/pageEvents";
import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import { showToast } from "../../frame/toast";
import { ScheduleSheet, type ScheduleRoom } from "./ScheduleSheet";

export type OpenSchedule = (request?: ScheduleRequest) => void;

const Opener = createContext<OpenSchedule>(() => {});

export function useOpenSchedule(): OpenSchedule {
  return useContext(Opener);
}

const sameRooms = (a: ScheduleRoom[], b: ScheduleRoom[]) =>
  a.length === b.length && a.every((r, i) => r.id === b[i]?.id && r.name === b[i]?.name);

/** The room a request opens on, or null while the user has none. */
export function scheduleRoomFor(
  request: ScheduleRequest,
  rooms: readonly ScheduleRoom[],
  activeRoomId: string | null,
): string | null {
  if (request.roomId && rooms.some((r) => r.id === request.roomId)) return request.roomId;
  if (activeRoomId && rooms.some((r) => r.id === activeRoomId)) return activeRoomId;
  return rooms[0]?.id ?? null;
}

const TOAST_MS = 4000;

export function ScheduleHost({ children }: { children?: ReactNode }) {
  const rooms = useSnapshotSlice((s) => s.rooms?.map((r) => ({ id: r.id, name: r.name })) ?? [], sameRooms);
  const activeRoomId = useSnapshotSlice((s) => s.room?.id ?? s.rooms?.find((r) => r.active)?.id ?? null);
  const [opened, setOpened] = useState<{ key: number; request: ScheduleRequest; roomId: string } | null>(null);

  const open = useCallback<OpenSchedule>(
    (request = {}) => {
      const detail = request && typeof request === "object" ? request : {};
      const roomId = scheduleRoomFor(detail, rooms, activeRoomId);
      if (roomId) setOpened((held) => ({ key: (held?.key ?? 0) + 1, request: detail, roomId }));
    },
    [rooms, activeRoomId],
  );
  usePageEvent("rarederuza:open-schedule", open);

  return (
    <Opener.Provider value={open}>
      {children}
      {opened && (
        <ScheduleSheet
          key={opened.key}
          request={opened.request}
          roomId={opened.roomId}
          rooms={rooms}
          onClose={() => setOpened(null)}
          toast={(text) => showToast(text, TOAST_MS)}
        />
      )}
    </Opener.Provider>
  );
}
