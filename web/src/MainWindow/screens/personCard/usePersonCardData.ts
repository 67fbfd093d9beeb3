// The person card's reads: seven sources asked together whenever the card's
// key (person, room, store version) changes, each falling back to its own
// default when it fails, so the card never fails as a whole. The user's own
// week counts come with them; another person's are not known to this card.

import { useEffect, useState } from "react";
import type { BackendFacade } from "../../backend/backendFacade";
import type { WorkroomApi } from "../../backend/workroomApi";
import { HISTORY_DAYS } from "../../people/visitHistory";
import { NO_RELATION, type Relation } from "../../people/quillmoorRelation";
import { useServices } from "../../root/services";
import { readProfileStats, type ProfileStats } from "../profile/profileStats";
import type { CardSources } from "./personCardView";

export interface CardData extends CardSources {
  relation: Relation;
  /** The user's own counts; null for anyone else or when they failed. */
  ownStats: ProfileStats | null;
}

type Reads = Pick<
  BackendFacade,
  | "listRoomPeople"
  | "listWorkroomProfiles"
  | "personHistory"
  | "listMyRooms"
  | "listRoomMates"
  | "getQuillmoorState"
  | "getRarederuza"
  | "myQuillmoorRequests"
>;

const orElse = <T>(read: () => Promise<T>, fallback: T): Promise<T> => {
  try {
    return read().catch(() => fallback);
  } catch {
    return Promise.resolve(fallback);
  }
};

export async function loadCardData(
  backend: Reads,
  workroom: Pick<WorkroomApi, "profileStats">,
  userId: string,
  isMe: boolean,
): Promise<CardData> {
  const [members, profiles, history, rooms, mates, states, links, requests, stats] = await Promise.all([
    orElse(() => backend.listRoomPeople(), []),
    orElse(() => backend.listWorkroomProfiles(), []),
    orElse(() => backend.personHistory(userId, HISTORY_DAYS), []),
    orElse(() => backend.listMyRooms(), []),
    orElse(() => backend.listRoomMates(), []),
    isMe ? Promise.resolve({}) : orElse(() => backend.getQuillmoorState([userId]), {}),
    isMe ? Promise.resolve([]) : orElse(() => backend.getRarederuza(), []),
    isMe ? Promise.resolve([]) : orElse(() => backend.myQuillmoorRequests(), []),
    isMe ? orElse(() => workroom.profileStats().then(readProfileStats), null) : Promise.resolve(null),
  ]);
  const theirRooms = new Set(mates.filter((m) => m.userId === userId).map((m) => m.roomId));
  const seen = new Set<string>();
  const roomsTogether = rooms.flatMap((r) => {
    if (!r.roomId || !r.name || !theirRooms.has(r.roomId) || seen.has(r.roomId)) return [];
    seen.add(r.roomId);
    return [r.name];
  });
  const link = links.find((l) => l.userId === userId);
  const relation: Relation = {
    state: (states as Record<string, Relation["state"]>)[userId] ?? NO_RELATION.state,
    since: link?.since || null,
    muted: link?.muted ?? false,
    requestId: requests.find((r) => r.userId === userId)?.requestId ?? null,
  };
  return {
    member: members.find((m) => m.userId === userId) ?? null,
    askMeAbout: profiles.find((p) => p.userId === userId)?.askMeAbout ?? null,
    history,
    roomsTogether,
    relation,
    ownStats: stats,
  };
}

/** The card's data for its key; null until it arrives. A reload keeps the last data shown. */
export function usePersonCardData(
  userId: string,
  isMe: boolean,
  roomId: string | null,
  version: number,
): CardData | null {
  const { backend, workroom } = useServices();
  const [data, setData] = useState<{ key: string; data: CardData } | null>(null);
  const key = `${userId}|${roomId ?? ""}|${version}`;
  useEffect(() => {
    let live = true;
    void loadCardData(backend, workroom, userId, isMe).then((next) => {
      if (live) setData({ key, data: next });
    });
    return () => {
      live = false;
    };
  }, [backend, workroom, userId, isMe, key]);
  return data && data.key.startsWith(`${userId}|`) ? data.data : null;
}
