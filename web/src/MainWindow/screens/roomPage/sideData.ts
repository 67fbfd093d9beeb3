// The side column's data: For you, Recently with you with their looks, the
// room's join requests and the user's idea updates, read at mount and every
// minute. A result that comes back after the page left, or after a newer
// read began, is dropped.

import { useCallback, useEffect, useRef, useState } from "react";
import type { Look } from "../../../shared/snapshot";
import type { ForYouItem, RecentPerson } from "../../backend/records";
import type { JoinRequest } from "../../backend/roomAdminRecords";
import { useServices } from "../../root/services";
import { ideaOf, type Idea } from "../explore/ideasView";

export const SIDE_DATA_MS = 60_000;
export const LOOKS_FRESH_MS = 5 * 60_000;

export interface SideData {
  forYou: ForYouItem[];
  recent: RecentPerson[];
  looks: Record<string, Look>;
  requests: JoinRequest[];
  ideaUpdates: Idea[];
}

export type SideDataState = { phase: "loading" } | { phase: "failed" } | ({ phase: "ready" } & SideData);

// Looks change seldom: each person's is kept for five minutes across pages.
const lookCache = new Map<string, { look: Look; at: number }>();

/** The people whose look is missing or older than five minutes. */
export function staleLooks(userIds: readonly string[], now: number, cache = lookCache): string[] {
  return [...new Set(userIds)].filter((id) => {
    const kept = cache.get(id);
    return !kept || now - kept.at >= LOOKS_FRESH_MS;
  });
}

export const forgetLooks = (): void => lookCache.clear();

export function useSideData(roomId: string | null) {
  const { backend, workroom, scheduler } = useServices();
  const [state, setState] = useState<SideDataState>({ phase: "loading" });
  const generation = useRef(0);

  const load = useCallback(async () => {
    const mine = ++generation.current;
    const live = () => mine === generation.current;
    try {
      const [forYou, recent, requests, updates] = await Promise.all([
        backend.getForYou(),
        backend.getRecentPeople(),
        roomId ? backend.listJoinRequests(roomId).catch(() => []) : Promise.resolve([]),
        workroom.myIdeaUpdates(7).catch(() => []),
      ]);
      const shown = recent.slice(0, 6);
      const missing = staleLooks(
        shown.map((p) => p.userId),
        Date.now(),
      );
      if (missing.length > 0) {
        const fetched = await backend.getLooks(missing).catch(() => ({}) as Record<string, Look>);
        const at = Date.now();
        for (const [id, look] of Object.entries(fetched)) lookCache.set(id, { look, at });
      }
      if (!live()) return;
      const looks: Record<string, Look> = {};
      for (const p of shown) {
        const kept = lookCache.get(p.userId);
        if (kept) looks[p.userId] = kept.look;
      }
      setState({
        phase: "ready",
        forYou,
        recent: shown,
        looks,
        requests,
        ideaUpdates: updates.map(ideaOf).filter((idea): idea is Idea => idea !== null),
      });
    } catch {
      if (live()) setState((now) => (now.phase === "ready" ? now : { phase: "failed" }));
    }
  }, [backend, workroom, roomId]);

  useEffect(() => {
    void load();
    const stop = scheduler.register(() => load(), SIDE_DATA_MS);
    return () => {
      stop();
      // Whatever is still on its way belongs to a page that is gone.
      generation.current += 1;
    };
  }, [load, scheduler]);

  return { state, reload: load, setState };
}
