import type { SupabaseClient } from "@supabase/supabase-js";
import { describe, expect, it, vi } from "vitest";
import { BackendError } from "../../shared/backendErrors";
import { createBackendFacade } from "./backendFacade";

type Answer = { data: unknown; error: unknown };

/** A client whose procedures answer from a table; every call is recorded. */
function fakeClient(options: {
  session?: { user: { id: string; created_at?: string }; access_token: string } | null;
  rpc?: Record<string, (args?: Record<string, unknown>) => Answer>;
  signOut?: (scope: string) => { error: unknown };
  getUser?: () => Answer;
}) {
  const rpcCalls: Array<[string, Record<string, unknown> | undefined]> = [];
  const signOuts: string[] = [];
  const client = {
    rpc: vi.fn(async (name: string, args?: Record<string, unknown>) => {
      rpcCalls.push([name, args]);
      return options.rpc?.[name]?.(args) ?? { data: null, error: null };
    }),
    auth: {
      getSession: async () => ({ data: { session: options.session ?? null }, error: null }),
      getUser: async () => options.getUser?.() ?? { data: { user: options.session?.user ?? null }, error: null },
      signOut: async ({ scope }: { scope: string }) => {
        signOuts.push(scope);
        return options.signOut?.(scope) ?? { error: null };
      },
    },
  };
  return { client: client as unknown as SupabaseClient, rpcCalls, signOuts };
}

const readers = { chatLine: () => null, looks: () => ({}) };
const session = { user: { id: "u-1", created_at: "2026-01-01T00:00:00Z" }, access_token: "t" };

describe("getMe", () => {
  it("without a stored session fails with Sign in first. and calls nothing", async () => {
    const { client, rpcCalls } = fakeClient({ session: null });
    const facade = createBackendFacade({ client, clearStoredSession: async () => {}, readers });
    await expect(facade.getMe()).rejects.toMatchObject({ message: "Sign in first." });
    expect(rpcCalls).toEqual([]);
  });

  it("reads the profile row, and a missing row with a deleted auth user is account_gone", async () => {
    const row = {
      name: null,
      avatar_id: 3,
      room_id: "r",
      room_name: "R",
      visit_id: null,
      checked_in_today: true,
      room_theme: "mars",
      onboarded_at: "x",
      terms_accepted_at: null,
      time_zone: "Europe/Paris",
    };
    let rows: unknown[] = [row];
    const { client } = fakeClient({
      session,
      rpc: { get_me: () => ({ data: rows, error: null }) },
      getUser: () => ({
        data: { user: null },
        error: { message: "User from sub claim in JWT does not exist", status: 403 },
      }),
    });
    const facade = createBackendFacade({ client, clearStoredSession: async () => {}, readers });
    expect(await facade.getMe()).toEqual({
      userId: "u-1",
      createdAt: "2026-01-01T00:00:00Z",
      name: "",
      avatarId: 3,
      roomId: "r",
      roomName: "R",
      visitId: null,
      checkedInToday: true,
      roomTheme: "greenhouse",
      onboarded: true,
      termsAccepted: false,
      timeZone: "Europe/Paris",
    });
    rows = [];
    const failure = await facade.getMe().catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(BackendError);
    expect(failure).toMatchObject({ code: "account_gone", message: "That account no longer exists. Sign in again." });
  });
});

describe("procedure arguments", () => {
  it("sends looks in batches of 200 and the status text only when one is passed", async () => {
    const { client, rpcCalls } = fakeClient({ session });
    const facade = createBackendFacade({ client, clearStoredSession: async () => {}, readers });
    const ids = Array.from({ length: 450 }, (_, i) => `u-${i}`);
    await facade.getLooks(ids);
    const batches = rpcCalls
      .filter(([name]) => name === "get_looks")
      .map(([, args]) => (args!.p_user_ids as string[]).length);
    expect(batches).toEqual([200, 200, 50]);

    rpcCalls.length = 0;
    await facade.setPose("working");
    await facade.setPose("working", null);
    await facade.setPose("need_hand", "the build");
    expect(rpcCalls).toEqual([
      ["set_pose", { p_pose: "working" }],
      ["set_pose", { p_pose: "working", p_text: "" }],
      ["set_pose", { p_pose: "need_hand", p_text: "the build" }],
    ]);
  });

  it("maps a procedure's backend error to its code and text", async () => {
    const { client } = fakeClient({
      session,
      rpc: { sit_down: () => ({ data: null, error: { message: "desks_full", code: "P0001" } }) },
    });
    const facade = createBackendFacade({ client, clearStoredSession: async () => {}, readers });
    await expect(facade.sitDown()).rejects.toMatchObject({
      code: "desks_full",
      message: "The room is full right now.",
    });
  });
});

describe("signOut", () => {
  it("still signs out everywhere and on this device when leaving the room fails, then succeeds", async () => {
    const cleared = vi.fn(async () => {});
    const { client, signOuts } = fakeClient({
      session,
      rpc: { leave_room: () => ({ data: null, error: { message: "Failed to fetch" } }) },
    });
    const facade = createBackendFacade({ client, clearStoredSession: cleared, readers });
    await expect(facade.signOut()).resolves.toBeUndefined();
    expect(signOuts).toEqual(["global", "local"]);
    expect(cleared).toHaveBeenCalledTimes(1);
  });

  it("fails with the global sign-out's error after clearing the stored session", async () => {
    const cleared = vi.fn(async () => {});
    const { client, signOuts } = fakeClient({
      session,
      signOut: (scope) => ({ error: scope === "global" ? { message: "Failed to fetch" } : null }),
    });
    const facade = createBackendFacade({ client, clearStoredSession: cleared, readers });
    await expect(facade.signOut()).rejects.toMatchObject({ code: "network" });
    expect(signOuts).toEqual(["global", "local"]);
    expect(cleared).toHaveBeenCalledTimes(1);
  });
});
