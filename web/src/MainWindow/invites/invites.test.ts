import { describe, expect, it, vi } from "vitest";
import { isCode, parseRoomInput, routeInvite, friendInviteToken, roomInviteToken, inviteHostsOf } from "./inviteLinks";
import { createPendingInviteStore, parsePendingInvite } from "./pendingInvite";
import { PersonInviteError, toPersonInviteError } from "./personInviteError";
import { createPersonInvites } from "./personInvites";
import { createOneLinkMaker } from "./oneLinkMaker";
import { sentInviteRow, shareMessage } from "./inviteTexts";
import { myInviteOf } from "./inviteRecords";

const HOSTS = inviteHostsOf("https://rarederuza.example/");
const T = "A".repeat(20) + "b_-9" + "z".repeat(19); // 43 characters

describe("invite links and codes", () => {
  it.each([
    ["rarederuza://d/" + T, { kind: "friend", token: T }],
    ["rarederuza:///d/" + T + "/", { kind: "friend", token: T }],
    ["https://www.rarederuza.example/d/" + T + "?from=mail", { kind: "friend", token: T }],
    ["RAREDERUZA.EXAMPLE/D/" + T + "#x", { kind: "friend", token: T }],
    ["  http://rarederuza.example/i/" + T + "  ", { kind: "room", token: T }],
    ["RareDeruza://I/" + T, { kind: "room", token: T }],
    [T, { kind: "code", value: T }],
    ["ab-c 2 34", { kind: "code", value: "ABC234" }],
    ["abc201", null], // 0 and 1 are never in a code
    ["ABCI23", null],
    ["https://elsewhere.example/d/" + T, null],
    ["rarederuza://d/" + T.slice(1), null],
    ["rarederuza://x/" + T, null],
    ["", null],
  ])("routes %j", (text, expected) => {
    expect(routeInvite(text, HOSTS)).toEqual(expected);
  });

  it("reads room input as token or cleaned code, and tells the two link forms apart", () => {
    expect(parseRoomInput(" k7m-p9q ", HOSTS)).toEqual({ code: "K7MP9Q" });
    expect(parseRoomInput("rarederuza.example/i/" + T, HOSTS)).toEqual({ token: T });
    expect(roomInviteToken("rarederuza://d/" + T, HOSTS)).toBeNull();
    expect(friendInviteToken("rarederuza://i/" + T, HOSTS)).toBeNull();
    expect(isCode("ABCDEF")).toBe(true);
    expect(isCode("ABCDE")).toBe(false);
  });
});

describe("pending invite", () => {
  it.each([
    [T, { kind: "room", value: T }],
    [JSON.stringify({ kind: "code", value: T }), { kind: "code", value: T }],
    [JSON.stringify({ kind: "code", value: "ABC234" }), { kind: "code", value: "ABC234" }],
    [JSON.stringify({ kind: "friend", value: "ABC234" }), null],
    [JSON.stringify({ kind: "room", value: 5 }), null],
    [JSON.stringify({ kind: "other", value: T }), null],
    ["{not json", null],
    [null, null],
  ])("reads %j", (text, expected) => {
    expect(parsePendingInvite(text)).toEqual(expected);
  });

  it("keeps only valid records, and falls back to memory when storage throws", () => {
    const broken = {
      getItem: () => {
        throw new Error("denied");
      },
      setItem: () => {
        throw new Error("denied");
      },
      removeItem: () => {},
    } as unknown as Storage;
    const store = createPendingInviteStore(() => broken);
    store.remember({ kind: "friend", value: "ABC234" });
    expect(store.read()).toBeNull();
    store.remember({ kind: "friend", value: T });
    expect(store.read()).toEqual({ kind: "friend", value: T });
    store.clear();
    expect(store.read()).toBeNull();
  });
});

describe("friend-invite error mapping", () => {
  it.each([
    [{ message: "invite_expired", details: "since monday" }, "invite_expired", "since monday"],
    [{ message: "P0001", details: "own_invite" }, "own_invite", "own_invite"],
    [{ message: "feature_off invite_not_found" }, "feature_off", null],
    [{ message: "not_found" }, "not_found", null],
    [{ message: "room_not_found" }, "unknown", null],
    [{ message: "not_found_yet" }, "unknown", null],
    [new TypeError("Failed to fetch"), "network", null],
    [new Error("Load failed"), "network", null],
    [{ message: "boom" }, "unknown", null],
  ])("maps %j", (failure, code, detail) => {
    const error = toPersonInviteError(failure);
    expect(error).toBeInstanceOf(PersonInviteError);
    expect([error.code, error.detail]).toEqual([code, detail]);
  });

  it("passes a mapped error through unchanged", () => {
    const error = new PersonInviteError("rate_limited");
    expect(toPersonInviteError(error)).toBe(error);
    expect(error.message).toBe("Too many tries. Wait a moment and try again.");
  });
});

function fakeClient(answers: Record<string, Array<{ data?: unknown; error?: unknown }>>) {
  const calls: Array<[string, unknown]> = [];
  const rpc = vi.fn(async (name: string, args?: unknown) => {
    calls.push([name, args]);
    const next = answers[name]?.shift() ?? { data: null };
    return { data: next.data ?? null, error: next.error ?? null };
  });
  return { client: async () => ({ rpc }), calls };
}

describe("friend-invite procedures", () => {
  const input = {
    room: null,
    ranges: [{ startsAt: "2026-05-01T10:00:00Z", endsAt: "2026-05-01T11:00:00Z" }],
    minutes: 60,
    note: "  ",
    timeZone: "UTC",
  };

  it("retries create once on a code clash and gives up on the second", async () => {
    const taken = { error: { message: "invite_code_taken" } };
    const { client, calls } = fakeClient({ create_person_invite: [taken, taken] });
    const api = createPersonInvites(client);
    await expect(api.create(input)).rejects.toMatchObject({
      code: "invite_code_taken",
      message: "Could not make the link. Try again.",
    });
    expect(calls).toHaveLength(2);
    expect(calls[0]![1]).toMatchObject({
      p_note: null,
      p_ranges: [{ starts_at: "2026-05-01T10:00:00Z", ends_at: "2026-05-01T11:00:00Z" }],
    });
  });

  it("reads a created invite from a list or an object, and refuses one without an address", async () => {
    const { client } = fakeClient({
      create_person_invite: [
        { data: [{ invite_id: "i1", invite_url: "https://x/d/t", range_ids: ["r1", 2] }] },
        { data: { invite_id: "i2" } },
      ],
    });
    const api = createPersonInvites(client);
    expect(await api.create(input)).toEqual({
      inviteId: "i1",
      url: "https://x/d/t",
      code: "",
      rangeIds: ["r1"],
      expiresAt: null,
    });
    await expect(api.create(input)).rejects.toMatchObject({ code: "unknown" });
  });

  it("turns the switch off on feature_off and fails an empty claim as not found", async () => {
    const { client } = fakeClient({
      person_invites_enabled: [{ data: true }],
      preview_person_invite: [{ error: { message: "feature_off" } }],
      claim_person_invite: [{ data: [] }],
    });
    const api = createPersonInvites(client);
    const seen: boolean[] = [];
    api.onEnabledChange((on) => seen.push(on));
    expect(await api.checkEnabled()).toBe(true);
    await expect(api.preview(T)).rejects.toMatchObject({ code: "feature_off" });
    expect(api.enabled()).toBe(false);
    expect(seen).toEqual([true, false]);
    await expect(api.claim(T, null)).rejects.toMatchObject({ code: "invite_not_found" });
  });

  it("stops asking a backend without the function, but asks again after a passing failure", async () => {
    const missing = fakeClient({
      person_invites_enabled: [{ error: { code: "PGRST202", message: "Could not find the function" } }, { data: true }],
    });
    const api = createPersonInvites(missing.client);
    expect(await api.checkEnabled()).toBe(false);
    expect(await api.checkEnabled()).toBe(false);
    expect(missing.calls).toHaveLength(1);

    const flaky = fakeClient({ person_invites_enabled: [{ error: { message: "Failed to fetch" } }, { data: true }] });
    const again = createPersonInvites(flaky.client);
    expect(await again.checkEnabled()).toBe(false);
    expect(await again.checkEnabled()).toBe(true);
  });

  it("sends free ranges as null when none are given, and drops invite rows without an id", async () => {
    const { client, calls } = fakeClient({
      pick_person_invite_start: [{ data: [{}] }, { data: [{ status: "taken", picked_start: "s" }] }],
      my_person_invites: [
        { data: [{ state: "weird" }, { invite_id: "a", state: "weird", ranges: [{ id: "r", starts_at: "s" }] }] },
      ],
    });
    const api = createPersonInvites(client);
    expect(await api.pickStart(T, "s", null)).toEqual({ status: "ok", pickedStart: null });
    await api.pickStart(T, "s", "Ana", [{ startsAt: "a", endsAt: "b" }]);
    expect(calls[0]![1]).toMatchObject({ p_free: null });
    expect(calls[1]![1]).toMatchObject({ p_free: [{ starts_at: "a", ends_at: "b" }] });
    const mine = await api.myInvites();
    expect(mine.map((m) => [m.inviteId, m.state, m.minutes, m.ranges.length])).toEqual([["a", "open", 60, 0]]);
  });
});

describe("one-link maker", () => {
  it("shares one request, retries after a failure and revokes before making a new one", async () => {
    let n = 0;
    const make = vi.fn(async () => {
      n++;
      if (n === 1) throw new Error("offline");
      return `invite-${n}`;
    });
    const revoke = vi.fn(async () => {});
    const maker = createOneLinkMaker(make, revoke);
    await expect(maker.ensure()).rejects.toThrow("offline");
    const [a, b] = await Promise.all([maker.ensure(), maker.ensure()]);
    expect([a, b]).toEqual(["invite-2", "invite-2"]);
    expect(make).toHaveBeenCalledTimes(2);
    expect(await maker.makeNew()).toBe("invite-3");
    expect(revoke).toHaveBeenCalledWith("invite-2");
    maker.forget();
    expect(maker.current()).toBeNull();
    expect(revoke).toHaveBeenCalledTimes(1);
  });
});

describe("invite texts", () => {
  it("writes the share message with and without a note, ranges and code", () => {
    expect(shareMessage({ name: "Ana", note: " tea? ", hasRanges: true, url: "https://x/d/t", code: "ABC234" })).toBe(
      "Ana wants to cowork with you on Rarederuza.\n\u201ctea?\u201d\n\nPick a time that works:\nhttps://x/d/t #ABC234",
    );
    expect(shareMessage({ name: null, note: null, hasRanges: false, url: "u", code: null })).toBe(
      "Come cowork with me on Rarederuza.\n\nSay yes and join me:\nu",
    );
  });

  it.each([
    [{ state: "picked", picked_name: "Ben", picked_start: "2026-05-04T15:30:00Z" }, "Ben", "picked Mon 3:30 PM", true],
    [{ state: "picked" }, "Someone", "picked a time", true],
    [{ state: "claimed", picked_start: "2026-05-04T15:00:00Z" }, "A friend", "accepted · Mon 3 PM", false],
    [{ state: "expired", note: "lunch" }, "\u201clunch\u201d", "expired", false],
    [{ state: "revoked" }, "Link", "revoked", false],
    [{}, "Link", "waiting for a reply", true],
  ])("sent row %j", (row, title, detail, revokable) => {
    expect(sentInviteRow(myInviteOf({ invite_id: "i", ...row })!, "UTC")).toEqual({ title, detail, revokable });
  });
});
