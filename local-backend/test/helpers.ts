import { createClient, type SupabaseClient } from "@supabase/supabase-js";
import WebSocket from "ws";
import { startBackend, type RunningBackend, type StartOptions } from "../src/server.js";
import type { Fixture } from "../src/db/fixture.js";

export type Memory = { getItem(k: string): string | null; setItem(k: string, v: string): void; removeItem(k: string): void; map: Map<string, string> };

export function memoryStorage(): Memory {
  const map = new Map<string, string>();
  return {
    map,
    getItem: (k) => map.get(k) ?? null,
    setItem: (k, v) => void map.set(k, v),
    removeItem: (k) => void map.delete(k),
  };
}

/** Set by scripts/with-postgres: each backend then gets a fresh database on that PostgreSQL server. */
export const TEST_DATABASE_URL = process.env.LOCAL_BACKEND_TEST_DATABASE_URL || undefined;

export async function start(seed?: string | Fixture, opts: Partial<StartOptions> = {}): Promise<RunningBackend> {
  const database = TEST_DATABASE_URL ? { url: TEST_DATABASE_URL, fresh: true } : undefined;
  return startBackend({ port: 0, testMode: true, seed, log: () => {}, database, ...opts });
}

/** The official client, set up as the app sets it up (PKCE, persisted session), with Node's missing WebSocket supplied. */
export function client(server: RunningBackend, storage: Memory = memoryStorage(), key = server.anonKey): SupabaseClient {
  return createClient(server.url, key, {
    auth: { storage, autoRefreshToken: false, persistSession: true, detectSessionInUrl: false, flowType: "pkce" },
    realtime: { transport: WebSocket as never },
  });
}

export async function control(server: RunningBackend, path: string, body?: unknown, method = body === undefined ? "GET" : "POST"): Promise<Response> {
  return fetch(`${server.url}/__test${path}`, {
    method,
    headers: { "content-type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
}

/** Signs in with an e-mail code read back through the test control API. */
export async function signInWithCode(server: RunningBackend, email: string, c: SupabaseClient = client(server)): Promise<SupabaseClient> {
  const sent = await c.auth.signInWithOtp({ email });
  if (sent.error) throw sent.error;
  const res = await control(server, `/email-code?email=${encodeURIComponent(email)}`);
  const { code } = (await res.json()) as { code: string };
  const { error } = await c.auth.verifyOtp({ email, token: code, type: "email" });
  if (error) throw error;
  return c;
}

export async function signInWithPassword(server: RunningBackend, email: string, password: string): Promise<SupabaseClient> {
  const c = client(server);
  const { error } = await c.auth.signInWithPassword({ email, password });
  if (error) throw error;
  return c;
}

export async function rpc<T = unknown>(c: SupabaseClient, name: string, args?: Record<string, unknown>): Promise<T> {
  const { data, error } = await c.rpc(name, args);
  if (error) throw new Error(`${name}: ${error.message}`);
  return data as T;
}

export async function rpcError(c: SupabaseClient, name: string, args?: Record<string, unknown>): Promise<{ code: string; message: string; details: string | null }> {
  const { error } = await c.rpc(name, args);
  if (!error) throw new Error(`${name} succeeded`);
  return error as never;
}

export function waitFor<T>(check: () => T | undefined | null | false, timeoutMs = 4000): Promise<T> {
  return new Promise((resolve, reject) => {
    const started = Date.now();
    const tick = () => {
      const v = check();
      if (v) return resolve(v);
      if (Date.now() - started > timeoutMs) return reject(new Error("timed out waiting"));
      setTimeout(tick, 20);
    };
    tick();
  });
}

export const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

export const ROOM = "10000000-0000-4000-8000-000000000001";
export const OTHER_ROOM = "10000000-0000-4000-8000-000000000002";
export const ANA = "00000000-0000-4000-8000-0000000000a1";
export const BEN = "00000000-0000-4000-8000-0000000000b2";
export const CY = "00000000-0000-4000-8000-0000000000c3";
export const DEE = "00000000-0000-4000-8000-0000000000d4";

/** Ana, Ben and Cy share a room of three desks; Dee has a room of her own. All sign in with "secret-pw". */
export function roomFixture(): Fixture {
  const person = (id: string, email: string, name: string, room: string) => ({
    id,
    email,
    password: "secret-pw",
    profile: { name, profession: "Maker", struggles: ["alone"], terms_accepted_at: "now-1d", onboarded_at: "now-1d", active_room_id: room },
  });
  return {
    users: [
      person(ANA, "ana@example.test", "Ana", ROOM),
      person(BEN, "ben@example.test", "Ben", ROOM),
      person(CY, "cy@example.test", "Cy", ROOM),
      person(DEE, "dee@example.test", "Dee", OTHER_ROOM),
    ],
    rooms: [
      { id: ROOM, name: "Studio", theme: "tatami", seat_count: 3, started_by: ANA, invite_code: "STU234", members: [{ user_id: ANA }, { user_id: BEN }, { user_id: CY }] },
      { id: OTHER_ROOM, name: "Dee's room", theme: "sky_cafe", started_by: DEE, invite_code: "DEE567", members: [{ user_id: DEE }] },
    ],
    rows: {
      messages: [
        { room_id: ROOM, author_id: ANA, kind: "chat", body: "one", created_at: "now-30m" },
        { room_id: ROOM, author_id: BEN, kind: "chat", body: "two", created_at: "now-20m" },
        { room_id: ROOM, author_id: ANA, kind: "chat", body: "three", created_at: "now-10m" },
        { room_id: OTHER_ROOM, author_id: DEE, kind: "chat", body: "private", created_at: "now-5m" },
      ],
    },
  };
}
