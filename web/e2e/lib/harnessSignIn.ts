// What the harness pages that read the backend share: a client for the
// backend the page was built for, the facade over it, and signing in with the
// session the test hands over into a snapshot of the person's active room.

import { createClient, type SupabaseClient } from "@supabase/supabase-js";
import { backendConfig } from "../../src/client/backendConfig";
import { createBackendFacade, type BackendFacade } from "../../src/MainWindow/backend/backendFacade";
import type { AppServices } from "../../src/MainWindow/root/appServices";
import { facadeReaders } from "../../src/MainWindow/root/facadeReaders";
import { settings } from "../../src/platform/settings";
import { DEFAULT_SNAPSHOT, type RoomSummary, type ViewSnapshot } from "../../src/shared/snapshot";

export interface HarnessSession {
  access_token: string;
  refresh_token: string;
}

const { url, key } = backendConfig(settings);
export const client: SupabaseClient = createClient(url, key, {
  auth: { persistSession: false, autoRefreshToken: false },
});
export const backend: BackendFacade = createBackendFacade({
  client,
  clearStoredSession: async () => {},
  readers: facadeReaders,
});

/** Signs in, then reads the person and their rooms: the active room (else the first) and a snapshot standing in it. */
export async function signInToRoom(
  session: HarnessSession,
): Promise<{ room: RoomSummary; snapshots: AppServices["snapshots"] }> {
  const { data, error } = await client.auth.setSession(session);
  if (error || !data.session) throw error ?? new Error("no session");
  const [me, rooms] = await Promise.all([backend.getMe(), backend.getMyRooms()]);
  const active = rooms.find((r) => r.active) ?? rooms[0];
  if (!active) throw new Error("in no room");
  const snapshot: ViewSnapshot = {
    ...DEFAULT_SNAPSHOT,
    me: { userId: data.session.user.id, name: me?.name ?? "", avatarId: 1, look: null },
    room: { id: active.id, name: active.name, seatCount: 5, theme: active.theme },
    rooms,
  };
  return { room: active, snapshots: { current: () => snapshot, subscribe: () => () => {}, send: () => {} } };
}
