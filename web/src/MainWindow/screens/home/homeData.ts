// What the home page reads beside the snapshot. The live part (the people of
// every room with their looks, every room's today rows and today's wins) is
// read on mount, again when the rooms or their head counts change, and every
// minute; a piece that fails keeps what it last read. The rest (plans,
// recent people, public rooms) is read when the page opens and on a retry.

import { useEffect, useRef } from "react";
import type { Look } from "../../../shared/snapshot";
import type { CrewPerson, TodayRow } from "../../backend/homeFacade";
import type { Plan } from "../../backend/plansRecords";
import type { DirectoryRoom } from "../../backend/peopleRecords";
import type { RecentPerson } from "../../backend/records";
import type { BackendFacade } from "../../backend/backendFacade";
import { useServices } from "../../root/services";
import { readProfileStats } from "../profile/profileStats";
import { useDataLoader, type Loaded } from "../dataLoader";
import { HOME, newestWins, winReads, winsFrom, type WinRow } from "./homeRules";

/** Looks are asked again after five minutes. */
export const LOOK_KEEP_MS = 300_000;

export class LookCache {
  private readonly kept = new Map<string, { look: Look; at: number }>();

  constructor(private readonly now: () => number = Date.now) {}

  /** The looks of these people, asking only for the ones not read lately; a failed read keeps the old ones. */
  async read(backend: Pick<BackendFacade, "getLooks">, userIds: readonly string[]): Promise<Record<string, Look>> {
    const now = this.now();
    const wanted = [...new Set(userIds)].filter((id) => {
      const kept = this.kept.get(id);
      return !kept || now - kept.at >= LOOK_KEEP_MS;
    });
    if (wanted.length > 0) {
      try {
        const found = await backend.getLooks(wanted);
        for (const [id, look] of Object.entries(found)) this.kept.set(id, { look, at: now });
      } catch {
        // The old looks stay; heads without one show their letter.
      }
    }
    const looks: Record<string, Look> = {};
    for (const id of userIds) {
      const kept = this.kept.get(id);
      if (kept) looks[id] = kept.look;
    }
    return looks;
  }
}

export interface LiveHome {
  /** Undefined until the people have been read once. */
  crew: CrewPerson[] | undefined;
  looks: Record<string, Look>;
  today: TodayRow[];
  wins: WinRow[];
}

const EMPTY_LIVE: LiveHome = { crew: undefined, looks: {}, today: [], wins: [] };

async function kept<T>(read: () => Promise<T>, previous: T): Promise<T> {
  try {
    return await read();
  } catch {
    return previous;
  }
}

/** One round of the live reads; each piece that fails answers what it had. */
export async function readLiveHome(
  backend: Pick<BackendFacade, "getCrewPeople" | "getTodayRoom" | "getTodayItems" | "getLooks">,
  roomIds: readonly string[],
  meId: string | null,
  previous: LiveHome,
  looks: LookCache,
  now: number,
): Promise<LiveHome> {
  const people = kept(
    async () => {
      const crew = await backend.getCrewPeople();
      return {
        crew,
        looks: await looks.read(
          backend,
          crew.map((p) => p.userId),
        ),
      };
    },
    { crew: previous.crew, looks: previous.looks },
  );
  // A room whose rows fail gives none; the others still count.
  const today = Promise.all(roomIds.map((id) => backend.getTodayRoom(id).catch(() => [] as TodayRow[]))).then((all) =>
    all.flat(),
  );
  const [{ crew, looks: found }, rows] = await Promise.all([people, today]);
  const wins = await kept(async () => {
    const reads = winReads(rows, meId);
    const lists = await Promise.all(
      reads.map(async (read) => {
        const who = crew?.find((p) => p.userId === read.userId && p.roomId === read.roomId);
        const items = await backend.getTodayItems(read.userId);
        return winsFrom(
          items,
          {
            userId: read.userId,
            name: who?.name ?? "",
            avatarId: who?.avatarId ?? null,
            look: found[read.userId] ?? null,
            roomId: read.roomId,
            roomName: "",
          },
          now,
        );
      }),
    );
    return newestWins(lists.flat());
  }, previous.wins);
  return { crew, looks: found, today: rows, wins };
}

export interface HomeExtras {
  plans: Loaded<Plan[]>;
  recent: Loaded<{ people: RecentPerson[]; looks: Record<string, Look> }>;
  publicRooms: Loaded<DirectoryRoom[]>;
  /** Days in a row at a desk, for the Today card. */
  streak: Loaded<number>;
}

export interface HomeData {
  live: Loaded<LiveHome>;
  extras: HomeExtras;
  reloadAll(): void;
}

/** The rooms' ids with their head counts: a change in either reads the live part again. */
export const roomsKey = (rooms: ReadonlyArray<{ id: string; here: number }>): string =>
  rooms.map((r) => `${r.id}:${r.here}`).join(",");

export function useHomeData(userId: string, roomIds: readonly string[], key: string): HomeData {
  const services = useServices();
  const { backend } = services;
  const looks = useRef(new LookCache());
  const liveRef = useRef<LiveHome>(EMPTY_LIVE);
  const ids = useRef(roomIds);
  ids.current = roomIds;

  const live = useDataLoader(
    () => readLiveHome(backend, ids.current, userId, liveRef.current, looks.current, Date.now()),
    [backend, userId],
    HOME.refreshMs,
  );
  liveRef.current = live.data ?? EMPTY_LIVE;

  const plans = useDataLoader(() => backend.getUpcomingPlans({ scope: "all", days: 7 }), [backend, userId]);
  const recent = useDataLoader(async () => {
    const people = await backend.getRecentPeople();
    return {
      people,
      looks: await looks.current.read(
        backend,
        people.map((p) => p.userId),
      ),
    };
  }, [backend, userId]);
  const publicRooms = useDataLoader(() => backend.listPublicRooms(), [backend, userId]);
  const streak = useDataLoader(
    async () => readProfileStats(await services.workroom.profileStats()).streak,
    [services, userId],
  );

  const reloadAll = () => {
    live.reload();
    plans.reload();
    recent.reload();
    publicRooms.reload();
    streak.reload();
  };
  // The rooms or their head counts changed: read everything again, keeping what shows.
  const seenKey = useRef(key);
  const reload = useRef(reloadAll);
  reload.current = reloadAll;
  useEffect(() => {
    if (seenKey.current === key) return;
    seenKey.current = key;
    reload.current();
  }, [key]);

  return { live, extras: { plans, recent, publicRooms, streak }, reloadAll };
}
