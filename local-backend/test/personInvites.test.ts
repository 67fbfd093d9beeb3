import { afterEach, describe, expect, it } from "vitest";
import type { RunningBackend } from "../src/server.js";
import { BEN, ROOM, client, roomFixture, rpc, rpcError, signInWithPassword, start } from "./helpers.js";

let server: RunningBackend;
afterEach(async () => server?.stop());

type Created = { invite_id: string; invite_url: string; invite_code: string; range_ids: string[] }[];

describe("friend invites", () => {
  it("creates a link, previews it without an account, and lets one other person claim it into the room", async () => {
    server = await start(roomFixture());
    const ana = await signInWithPassword(server, "ana@example.test", "secret-pw");
    const ben = await signInWithPassword(server, "ben@example.test", "secret-pw");
    // Claimed starts sit on the half hour.
    const start1 = new Date(Math.ceil(Date.now() / 1800_000) * 1800_000 + 3600_000).toISOString();
    const end1 = new Date(Date.parse(start1) + 2 * 3600_000).toISOString();
    const [made] = await rpc<Created>(ana, "create_person_invite", { p_room: ROOM, p_ranges: [{ starts_at: start1, ends_at: end1 }], p_minutes: 60, p_note: "tea?", p_tz: "UTC" });
    const token = made!.invite_url.split("/d/")[1]!;
    expect(token).toMatch(/^[A-Za-z0-9_-]{43}$/);
    expect(made!.invite_code).toMatch(/^[23456789ABCDEFGHJKLMNPQRSTUVWXYZ]{6}$/);

    const [preview] = await rpc<Record<string, unknown>[]>(client(server), "preview_person_invite", { p_token: token });
    expect(preview).toMatchObject({ status: "ok", note: "tea?", minutes: 60, is_self: false });
    expect(await rpc(client(server), "preview_person_invite", { p_token: "x".repeat(43) })).toEqual([{ status: "not_found" }]);
    expect(await rpc(ana, "resolve_invite", { p_value: made!.invite_code.toLowerCase() })).toEqual([{ kind: "person" }]);

    expect((await rpcError(ana, "claim_person_invite", { p_token: token, p_start: null })).message).toBe("own_invite");
    const [claim] = await rpc<Record<string, unknown>[]>(ben, "claim_person_invite", { p_token: token, p_start: start1 });
    expect(claim).toMatchObject({ result: "claimed", room_id: ROOM });
    expect(["joined", "already_member"]).toContain(claim!.room_status);
    const [again] = await rpc<Record<string, unknown>[]>(ben, "claim_person_invite", { p_token: token, p_start: null });
    expect(again!.result).toBe("already_claimed");
    const [after] = await rpc<Record<string, unknown>[]>(client(server), "preview_person_invite", { p_token: token });
    expect(after!.status).toBe("used_up");

    const mine = await rpc<Record<string, unknown>[]>(ana, "my_person_invites");
    expect(mine.map((m) => m.state)).toEqual(["claimed"]);
    expect((await rpcError(ben, "revoke_person_invite", { p_invite: made!.invite_id })).message).toBe("not_found");
    void BEN;
  });

  it("refuses bad ranges and a start outside the offered times", async () => {
    server = await start(roomFixture());
    const ana = await signInWithPassword(server, "ana@example.test", "secret-pw");
    const at = new Date(Date.now() + 3600_000).toISOString();
    expect((await rpcError(ana, "create_person_invite", { p_room: null, p_ranges: [{ starts_at: at, ends_at: at }], p_minutes: 60, p_note: null, p_tz: null })).message).toBe("invalid_input");
    const later = new Date(Date.now() + 7200_000).toISOString();
    const [made] = await rpc<Created>(ana, "create_person_invite", { p_room: null, p_ranges: [{ starts_at: at, ends_at: later }], p_minutes: 60, p_note: null, p_tz: null });
    const token = made!.invite_url.split("/d/")[1]!;
    const outside = new Date(Date.now() + 5 * 3600_000).toISOString();
    expect((await rpcError(client(server), "pick_person_invite_start", { p_token: token, p_start: outside, p_name: "Bo", p_free: null })).message).toBe("invalid_input");
    const [picked] = await rpc<{ status: string; picked_start: string }[]>(client(server), "pick_person_invite_start", { p_token: token, p_start: at, p_name: "Bo", p_free: null });
    expect(picked!.status).toBe("ok");
    expect(Date.parse(picked!.picked_start)).toBe(Date.parse(at));
    await rpc(ana, "revoke_person_invite", { p_invite: made!.invite_id });
    expect(await rpc(client(server), "preview_person_invite", { p_token: token })).toEqual([{ status: "not_found" }]);
  });
});
