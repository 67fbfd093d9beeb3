// The card's data: six reads made together, each falling back to its own
// default when it fails, so the card opens whatever the backend answers.
// They run again when the room changes, when the people version moves and
// after every change made in the card; an older answer never overwrites a
// newer one.

import { useCallback, useEffect, useRef, useState } from "react";
import type { BackendFacade } from "../../backend/backendFacade";
import type { RoomInfo } from "../../backend/peopleRecords";
import type { JoinRequest, MemberProfile, RoomLook, RoomSettings } from "../../backend/roomAdminRecords";
import type { WorkroomApi } from "../../backend/workroomApi";
import { HISTORY_DAYS, visitRowOf, type VisitRow } from "../../people/visitHistory";

export interface RoomSettingsData {
  settings: RoomSettings | null;
  requests: JoinRequest[];
  people: MemberProfile[];
  look: RoomLook | null;
  /** Null when the visits did not load: presence is then not known. */
  visits: VisitRow[] | null;
  info: RoomInfo | null;
}

const fallback = <T>(result: PromiseSettledResult<T>, otherwise: T): T =>
  result.status === "fulfilled" ? result.value : otherwise;

export async function loadRoomSettings(
  backend: Pick<
    BackendFacade,
    "readRoomSettings" | "listJoinRequests" | "listRoomPeople" | "readRoomLook" | "getRoomInfo"
  >,
  workroom: Pick<WorkroomApi, "roomHistory">,
  roomId: string,
): Promise<RoomSettingsData> {
  const [settings, requests, people, look, visits, info] = await Promise.allSettled([
    backend.readRoomSettings(),
    backend.listJoinRequests(roomId),
    backend.listRoomPeople(),
    backend.readRoomLook(roomId),
    workroom.roomHistory(HISTORY_DAYS),
    backend.getRoomInfo(roomId),
  ]);
  return {
    settings: fallback(settings, null),
    requests: fallback(requests, []),
    people: fallback(people, []),
    look: fallback(look, null),
    visits: visits.status === "fulfilled" ? visits.value.map(visitRowOf) : null,
    info: fallback(info, null),
  };
}

export function useRoomSettingsData(
  backend: BackendFacade,
  workroom: WorkroomApi,
  roomId: string,
  version: number,
): { data: RoomSettingsData | null; reload: () => void } {
  const [data, setData] = useState<RoomSettingsData | null>(null);
  const [tick, setTick] = useState(0);
  const generation = useRef(0);

  useEffect(() => {
    const mine = ++generation.current;
    void loadRoomSettings(backend, workroom, roomId).then((answer) => {
      if (mine === generation.current) setData(answer);
    });
  }, [backend, workroom, roomId, version, tick]);

  // A new room starts from "Loading..." again.
  useEffect(() => setData(null), [roomId]);

  const reload = useCallback(() => setTick((t) => t + 1), []);
  return { data, reload };
}
