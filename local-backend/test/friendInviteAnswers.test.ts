import { afterEach, describe, expect, it } from "vitest";
import type { RunningBackend } from "../src/server.js";
import { ANA, DEE, OTHER_ROOM, ROOM, client, roomFixture, rpc, rpcError, signInWithPassword, start } from "./helpers.js";

let server: RunningBackend;
afterEach(async () => server?.stop());

type Created = { invite_id: string; invite_url: string; invite_code: string }[];
type Claim = Record<string, unknown>;

const HALF_HOUR = 1800_000;
const onGrid = (hoursAhead: number) => new Date(Math.ceil(Date.now() / HALF_HOUR) * HALF_HOUR + hoursAhead * 3600_000);

async function invite(sender: Awaited<ReturnType<typeof signInWithPassword>>, room: string) {
  const from = onGrid(1);
  const to = new Date(from.getTime() + 3 * 3600_000);
  const [made] = await rpc<Created>(sender, "create_person_invite", {
    p_room: room,
    p_ranges: [{ starts_at: from.toISOString(), ends_at: to.toISOString() }],
    p_minutes: 60,
    p_note: null,
    p_tz: "UTC",
  });
  return { ...made!, token: made!.invite_url.split("/d/")[1]!, from };
}

describe("answering a friend invite", () => {
  it("makes the two rarederuza, joins the room and plans the picked time for both", async () => {
    server = await start(roomFixture());
    const dee = await signInWithPassword(server, "dee@example.test", "secret-pw");
    const ana = await signInWithPassword(server, "ana@example.test", "secret-pw");
    const made = await invite(dee, OTHER_ROOM);

    const [byCode] = await rpc<Claim[]>(ana, "preview_person_invite", { p_token: made.invite_code.toLowerCase() });
    expect(byCode!.status).toBe("ok");
    const [before] = await rpc<Claim[]>(ana, "preview_person_invite", { p_token: made.token });
    expect(before).toMatchObject({ already_rarederuza: false, seat_count: 5, member_count: 1, member_first_names: ["Dee"] });

    // The painted free time is kept for the receiver, and a pick can be cleared.
    const free = [{ starts_at: made.from.toISOString(), ends_at: new Date(made.from.getTime() + 7200_000).toISOString() }];
    await rpc(ana, "pick_person_invite_start", { p_token: made.token, p_start: made.from.toISOString(), p_name: "Ana", p_free: free });
    const [cleared] = await rpc<Claim[]>(ana, "pick_person_invite_start", { p_token: made.token, p_start: null, p_name: null, p_free: null });
    expect(cleared!.picked_start).toBeNull();
    const [kept] = await rpc<Claim[]>(ana, "preview_person_invite", { p_token: made.token });
    expect((kept!.free as unknown[]).length).toBe(1);
    const [sendersView] = await rpc<Claim[]>(dee, "preview_person_invite", { p_token: made.token });
    expect(sendersView!.free).toEqual([]);

    const offGrid = new Date(made.from.getTime() + 10 * 60_000).toISOString();
    const refused = await rpcError(ana, "claim_person_invite", { p_token: made.token, p_start: offGrid });
    expect([refused.message, refused.details]).toEqual(["invalid_input", expect.stringContaining("start")]);
    const outside = onGrid(10).toISOString();
    expect((await rpcError(ana, "claim_person_invite", { p_token: made.token, p_start: outside })).message).toBe("invalid_input");

    const start1 = new Date(made.from.getTime() + HALF_HOUR).toISOString();
    const [claim] = await rpc<Claim[]>(ana, "claim_person_invite", { p_token: made.token, p_start: start1 });
    expect(claim).toMatchObject({
      result: "claimed",
      room_id: OTHER_ROOM,
      room_status: "joined",
      slot_status: "planned",
      quillmoor_formed: true,
      already_rarederuza: false,
    });
    expect(claim!.session_id).toEqual(expect.any(String));

    // The sender hears of it and sees the session on the sent invite.
    const [mine] = await rpc<Claim[]>(dee, "my_person_invites");
    expect(mine).toMatchObject({ state: "claimed", session_id: claim!.session_id });
    const { data: told } = await dee.from("notifications").select("kind, actor_id, payload").eq("kind", "friend_invite_accepted");
    expect(told).toEqual([
      expect.objectContaining({ actor_id: ANA, payload: expect.objectContaining({ session_id: claim!.session_id, slot_status: "planned" }) }),
    ]);
    const { data: theirs } = await ana.from("notifications").select("kind").eq("kind", "friend_invite_accepted");
    expect(theirs).toEqual([]);

    // A second invite between the same two forms no new bond.
    const again = await invite(dee, OTHER_ROOM);
    const [second] = await rpc<Claim[]>(ana, "claim_person_invite", { p_token: again.token, p_start: null });
    expect(second).toMatchObject({ room_status: "already_member", quillmoor_formed: false, already_rarederuza: true, slot_status: "none" });
    expect(second!.session_id).toBeNull();
  });

  it("plans nothing in a full room", async () => {
    server = await start(roomFixture());
    const ana = await signInWithPassword(server, "ana@example.test", "secret-pw");
    const dee = await signInWithPassword(server, "dee@example.test", "secret-pw");
    const made = await invite(ana, ROOM);
    const [claim] = await rpc<Claim[]>(dee, "claim_person_invite", { p_token: made.token, p_start: made.from.toISOString() });
    expect(claim).toMatchObject({ room_status: "room_full", quillmoor_formed: true, session_id: null, slot_status: "none" });
    const [room] = await rpc<Claim[]>(dee, "preview_invite", { p_token: "STU234" });
    expect(room!.already_member).toBe(false);
  });
});

describe("previewing a room invite", () => {
  it("says how full the room is and whether the viewer is in it", async () => {
    server = await start(roomFixture());
    const ana = await signInWithPassword(server, "ana@example.test", "secret-pw");
    const dee = await signInWithPassword(server, "dee@example.test", "secret-pw");
    const expected = { status: "ok", room_id: ROOM, room_name: "Studio", inviter_name: "Ana", seats_taken: 3, seat_count: 3 };
    expect(await rpc(dee, "preview_invite", { p_token: "stu-234" })).toEqual([{ ...expected, already_member: false }]);
    expect(await rpc(ana, "preview_invite", { p_token: "https://rarederuza.example/join/STU234" })).toEqual([{ ...expected, already_member: true }]);
    expect(await rpc(client(server), "preview_invite", { p_token: "NOPE22" })).toEqual([]);
    void DEE;
  });
});
