import { describe, expect, expectTypeOf, it } from "vitest";
import { buildSnapshot, membersWithPending, orderChatLines, type SnapshotSource } from "./buildSnapshot";
import type { RoomMember } from "./seatModel";
import {
  COMMAND_SENDERS,
  DEFAULT_SNAPSHOT,
  requestIdMaker,
  type AppCommand,
  type AppSnapshot,
  type FollowerCommand,
  type Look,
  type OnboardingDraft,
} from "./snapshot";
import { emptySource } from "../testing/engineState";

const NOW = Date.parse("2026-03-02T10:00:00Z");
const minutesAgo = (m: number) => new Date(NOW - m * 60_000).toISOString();

function member(overrides: Partial<RoomMember>): RoomMember {
  return {
    userId: "u-x",
    name: "Sam",
    avatarId: 3,
    seat: 1,
    isMe: false,
    status: "seated",
    visitId: "v-x",
    awaySince: null,
    hiddenScope: null,
    pose: "working",
    workingOn: "slides",
    stuckWith: null,
    celebrating: null,
    visitJoinedAt: minutesAgo(90),
    profession: null,
    timeZone: null,
    pet: null,
    ...overrides,
  };
}

const me = (overrides: Partial<RoomMember> = {}) =>
  member({ userId: "me", name: "Ada", isMe: true, seat: 0, visitId: "v-me", ...overrides });

function signedIn(overrides: Partial<SnapshotSource> = {}): SnapshotSource {
  return emptySource({
    auth: "signed_in",
    userId: "me",
    profile: { name: "Ada", avatarId: 2, roomTheme: "tatami", checkedInToday: true },
    room: { id: "r-1", name: "Studio", seatCount: 6, chatMuted: false },
    ...overrides,
  });
}

const build = (source: SnapshotSource, now = NOW) => buildSnapshot(source, now);
const draft: OnboardingDraft = {
  name: "Maya",
  profession: null,
  workLine: null,
  askMeAbout: null,
  struggles: [],
  struggleOther: null,
  avatarId: null,
  look: null,
  pet: "cat",
  petName: null,
  noPet: false,
  saved: false,
  signUpTracked: false,
};
const ids = (s: AppSnapshot) => s.buddies.map((b) => b.userId);

describe("desk holders", () => {
  const cases: Array<[string, RoomMember[], Partial<AppSnapshot>, string[]]> = [
    [
      "an away member keeps the desk for 29 minutes",
      [me(), member({ userId: "a", status: "away", awaySince: minutesAgo(29) })],
      { hereCount: 2, mySeat: "seated" },
      ["a", "me"],
    ],
    [
      "at 30 minutes away the desk is gone",
      [me(), member({ userId: "a", status: "away", awaySince: minutesAgo(30) })],
      { hereCount: 1 },
      ["me"],
    ],
    [
      "the user away for 31 minutes is out",
      [me({ status: "away", awaySince: minutesAgo(31) }), member({ userId: "a" })],
      { hereCount: 1, mySeat: "out", holdsDesk: false, myPose: null },
      ["a"],
    ],
    [
      "the user away for 5 minutes is away and still shown",
      [me({ status: "away", awaySince: minutesAgo(5) })],
      { hereCount: 1, mySeat: "away", holdsDesk: true, myPose: "working" },
      ["me"],
    ],
    [
      "an away member without an away time holds nothing",
      [me(), member({ userId: "a", status: "away", awaySince: null })],
      { hereCount: 1 },
      ["me"],
    ],
    [
      "a member without a visit holds nothing",
      [me(), member({ userId: "a", visitId: null })],
      { hereCount: 1 },
      ["me"],
    ],
    [
      "a member hidden as a person is never shown or counted, one hidden for messages is",
      [me(), member({ userId: "a", hiddenScope: "person" }), member({ userId: "b", hiddenScope: "messages", seat: 2 })],
      { hereCount: 2 },
      ["b", "me"],
    ],
    [
      "others in desk order, the user last",
      [me(), member({ userId: "c", seat: 5 }), member({ userId: "a", seat: 2 }), member({ userId: "b", seat: 3 })],
      { hereCount: 4 },
      ["a", "b", "c", "me"],
    ],
    [
      "a user without a visit is out and shows no pose",
      [me({ visitId: null, status: "out", pose: "need_hand" }), member({ userId: "a" })],
      { mySeat: "out", myPose: null, hereCount: 1 },
      ["a"],
    ],
  ];

  it.each(cases)("%s", (_name, members, expected, order) => {
    const snapshot = build(signedIn({ members }));
    expect(snapshot).toMatchObject(expected);
    expect(ids(snapshot)).toEqual(order);
  });

  it("shows nobody and no status without a room", () => {
    const snapshot = build(signedIn({ room: null, members: [me()] }));
    expect(snapshot.buddies).toEqual([]);
    expect(snapshot.hereCount).toBe(0);
    expect(snapshot.myStatus).toBeNull();
  });
});

describe("buddy fields", () => {
  it.each<[string, Partial<RoomMember>, { name: string; avatarId: number; status: string; text: string }]>([
    [
      "away",
      { status: "away", awaySince: minutesAgo(1) },
      { name: "Sam", avatarId: 3, status: "away", text: "Stepped away" },
    ],
    [
      "stuck without words",
      { pose: "need_hand", stuckWith: "  " },
      { name: "Sam", avatarId: 3, status: "needs_hand", text: "Could use a hand" },
    ],
    [
      "stuck",
      { pose: "need_hand", stuckWith: " CSS grid " },
      { name: "Sam", avatarId: 3, status: "needs_hand", text: "CSS grid" },
    ],
    [
      "celebrating",
      { pose: "celebrating", celebrating: null },
      { name: "Sam", avatarId: 3, status: "celebrating", text: "Something to celebrate" },
    ],
    [
      "working without words, no name or avatar",
      { name: "  ", avatarId: null, workingOn: null },
      { name: "Someone", avatarId: 1, status: "working", text: "Getting started" },
    ],
  ])("%s", (_name, overrides, expected) => {
    const [buddy] = build(signedIn({ members: [member({ userId: "a", ...overrides })] })).buddies;
    expect(buddy).toMatchObject(expected);
  });

  it("names the user You when their name is empty, and takes looks from the cache or this device", () => {
    const look: Look = {
      gender: "f",
      hair: "bob",
      hairColour: "black",
      facial: "none",
      accessory: "none",
      skin: "s3",
      outfit: "grey",
    };
    const snapshot = build(
      signedIn({
        members: [me({ name: "" }), member({ userId: "a", profession: "  designer " })],
        looks: { a: null },
        storedLook: (id) => (id === "me" ? look : null),
      }),
    );
    expect(snapshot.buddies.map((b) => [b.userId, b.name, b.look, b.profession])).toEqual([
      ["a", "Sam", null, "designer"],
      ["me", "You", look, null],
    ]);
    expect(snapshot.me).toEqual({ userId: "me", name: "Ada", avatarId: 2, look });
    expect(snapshot.buddies[1]!.look).not.toBe(look);
  });
});

describe("optimistic desk commands", () => {
  const pending = (command: AppCommand, slow = false, stillTrying = false) => ({ command, slow, stillTrying });

  it("shows a slow sit-down as seated at once on a pending visit, then pending and still trying", () => {
    const members = [me({ status: "out", visitId: null }), member({ userId: "a" })];
    const fresh = build(signedIn({ members, optimistic: [pending({ type: "sit_down" })] }));
    expect(fresh).toMatchObject({ mySeat: "seated", pending: null, stillTrying: false, hereCount: 2 });
    expect(membersWithPending(members, false, [{ type: "sit_down" }], null)[0]!.visitId).toBe("pending-visit");
    expect(build(signedIn({ members, optimistic: [pending({ type: "sit_down" }, true)] }))).toMatchObject({
      pending: "sit_down",
      stillTrying: false,
    });
    expect(build(signedIn({ members, optimistic: [pending({ type: "sit_down" }, true, true)] }))).toMatchObject({
      pending: "sit_down",
      stillTrying: true,
    });
  });

  it("reports the newest slow command", () => {
    const snapshot = build(
      signedIn({
        members: [me()],
        optimistic: [
          pending({ type: "raise_hand", text: "x" }, true, true),
          pending({ type: "lower_hand" }, true),
          pending({ type: "set_pose", pose: "working", text: "y" }),
        ],
      }),
    );
    expect(snapshot).toMatchObject({ pending: "lower_hand", stillTrying: false });
  });

  it("makes the user's record from the profile when the room has none", () => {
    const snapshot = build(
      signedIn({ members: [member({ userId: "a", seat: 1 })], optimistic: [pending({ type: "sit_down" })] }),
    );
    expect(ids(snapshot)).toEqual(["a", "me"]);
    expect(snapshot.buddies[1]).toMatchObject({ name: "Ada", avatarId: 2, isMe: true });
    expect(snapshot.myStatus).toEqual({ workingOn: null, stuckWith: null, celebrating: null });
  });

  it.each<[string, AppCommand, Partial<AppSnapshot>]>([
    [
      "raise_hand",
      { type: "raise_hand", text: " stuck on tests " },
      { myPose: "need_hand", myStatus: { workingOn: "slides", stuckWith: "stuck on tests", celebrating: null } },
    ],
    [
      "lower_hand",
      { type: "lower_hand" },
      { myPose: "working", myStatus: { workingOn: "slides", stuckWith: null, celebrating: null } },
    ],
    [
      "set_pose working with no text keeps the old words",
      { type: "set_pose", pose: "working", text: "  " },
      { myStatus: { workingOn: "slides", stuckWith: null, celebrating: null } },
    ],
    [
      "set_pose working",
      { type: "set_pose", pose: "working", text: " docs " },
      { myStatus: { workingOn: "docs", stuckWith: null, celebrating: null } },
    ],
    [
      "set_pose celebrating",
      { type: "set_pose", pose: "celebrating", text: "shipped" },
      { myPose: "celebrating", myStatus: { workingOn: "slides", stuckWith: "old", celebrating: "shipped" } },
    ],
    ["stand_up", { type: "stand_up" }, { mySeat: "out", holdsDesk: false, myPose: null }],
  ])("%s", (_name, command, expected) => {
    const snapshot = build(signedIn({ members: [me({ stuckWith: "old" })], optimistic: [pending(command)] }));
    expect(snapshot).toMatchObject(expected);
  });

  it("shows the user out while their desk was taken, until a sit-down is pending", () => {
    const members = [me(), member({ userId: "a" })];
    expect(build(signedIn({ members, deskTaken: true }))).toMatchObject({
      mySeat: "out",
      deskTaken: true,
      hereCount: 1,
    });
    expect(build(signedIn({ members, deskTaken: true, optimistic: [pending({ type: "sit_down" })] }))).toMatchObject({
      mySeat: "seated",
      hereCount: 2,
    });
  });

  it("asks for a check-in only while seated and not checked in today", () => {
    const profile = { name: "Ada", avatarId: 2, roomTheme: "tatami", checkedInToday: false };
    expect(build(signedIn({ profile, members: [me()] })).needsCheckIn).toBe(true);
    expect(build(signedIn({ profile, members: [me({ status: "away", awaySince: minutesAgo(1) })] })).needsCheckIn).toBe(
      false,
    );
    expect(build(signedIn({ members: [me()] })).needsCheckIn).toBe(false);
  });
});

describe("focus and play", () => {
  it("lists running sessions of others and the user's own, and marks the buddies", () => {
    const snapshot = build(
      signedIn({
        members: [me(), member({ userId: "a" }), member({ userId: "b", seat: 2 })],
        myFocus: { started: minutesAgo(5), until: minutesAgo(-20) },
        presenceFocus: {
          a: { started: minutesAgo(10), until: null },
          b: { started: minutesAgo(30), until: minutesAgo(5) },
        },
      }),
    );
    expect(Object.keys(snapshot.focusing).sort()).toEqual(["a", "me"]);
    expect(snapshot.myFocus).toEqual({ started: minutesAgo(5), until: minutesAgo(-20) });
    expect(snapshot.buddies.map((b) => [b.userId, b.focusing])).toEqual([
      ["a", true],
      ["b", false],
      ["me", true],
    ]);
  });

  it("drops an expired session of the user", () => {
    const snapshot = build(signedIn({ myFocus: { started: minutesAgo(30), until: minutesAgo(1) } }));
    expect(snapshot.myFocus).toBeNull();
    expect(snapshot.focusing).toEqual({});
  });

  it("keeps plays younger than 3 s and the poke targets still cooling down", () => {
    const play = (id: number, age: number) => ({
      id,
      kind: "poke" as const,
      from: "me",
      to: "a",
      outcome: null,
      at: NOW - age,
    });
    const snapshot = build(
      signedIn({ plays: [play(1, 3000), play(2, 2999), play(3, 0)], pokeTimes: { a: NOW - 59_999, b: NOW - 60_000 } }),
    );
    expect(snapshot.plays.map((p) => p.id)).toEqual([2, 3]);
    expect(snapshot.pokeReady).toEqual({ a: NOW + 1 });
  });
});

describe("rooms and chat", () => {
  const line = (id: string, createdAt: string) => ({
    id,
    roomId: "r-1",
    authorId: "a",
    kind: "chat" as const,
    systemEvent: null,
    body: id,
    createdAt,
  });

  it("shows muted rooms with no unread count, in the list and in the chat", () => {
    const snapshot = build(
      signedIn({
        room: { id: "r-1", name: "Studio", seatCount: 6, chatMuted: true },
        rooms: [
          {
            id: "r-1",
            name: "Studio",
            theme: "tatami",
            here: 2,
            members: 4,
            active: true,
            startedByMe: false,
            unread: 7,
            chatMuted: true,
          },
          {
            id: "r-2",
            name: "Loft",
            theme: "greenhouse",
            here: 0,
            members: 2,
            active: false,
            startedByMe: true,
            unread: 3,
            chatMuted: false,
          },
        ],
        chat: {
          roomId: "r-1",
          status: "ready",
          lines: [],
          outgoing: [],
          hasMore: false,
          loadingOlder: false,
          unread: 7,
          error: null,
        },
      }),
    );
    expect(snapshot.rooms.map((r) => r.unread)).toEqual([0, 3]);
    expect(snapshot.chat).toMatchObject({ unread: 0, muted: true });
  });

  it("orders confirmed lines by time then id, with the user's outgoing lines after them as sent", () => {
    const snapshot = build(
      signedIn({
        members: [me(), member({ userId: "a", name: " ", avatarId: null, seat: 4 })],
        chat: {
          roomId: "r-1",
          status: "ready",
          lines: [
            line("c", "2026-03-02T09:00:02Z"),
            line("b", "2026-03-02T09:00:01.000+00:00"),
            line("a", "2026-03-02T09:00:01Z"),
          ],
          outgoing: [
            { id: "o-2", body: "later", roomId: "r-1", createdAt: "2026-03-02T09:00:00Z", status: "failed" },
            { id: "o-1", body: "sooner", roomId: "r-1", createdAt: "2026-03-02T09:00:09Z", status: "sending" },
          ],
          hasMore: true,
          loadingOlder: false,
          unread: 2,
          error: null,
        },
      }),
    );
    expect(snapshot.chat.items.map((i) => [i.id, i.status])).toEqual([
      ["a", "sent"],
      ["b", "sent"],
      ["c", "sent"],
      ["o-2", "failed"],
      ["o-1", "sending"],
    ]);
    expect(snapshot.chat.items[4]).toMatchObject({ authorId: "me", kind: "chat", systemEvent: null });
    expect(snapshot.chat).toMatchObject({ canPost: true, sending: true, unread: 2, meId: "me", muted: false });
    expect(snapshot.chat.authors.a).toEqual({ name: "Someone", avatarId: 1, look: null, seat: 4 });
  });

  it("lets the user post only in the current room's chat while holding a desk", () => {
    const chat = {
      roomId: "r-1",
      status: "ready" as const,
      lines: [],
      outgoing: [],
      hasMore: false,
      loadingOlder: false,
      unread: 0,
      error: null,
    };
    expect(build(signedIn({ members: [me({ visitId: null, status: "out" })], chat })).chat.canPost).toBe(false);
    expect(build(signedIn({ members: [me()], chat: { ...chat, roomId: "r-old" } })).chat.canPost).toBe(false);
    expect(build(signedIn({ members: [me()], chat })).chat.canPost).toBe(true);
  });

  it("falls back to id order for lines whose times do not read", () => {
    expect(orderChatLines([line("b", "x"), line("a", "x")]).map((l) => l.id)).toEqual(["a", "b"]);
  });

  it("puts done lines being saved after the confirmed ones", () => {
    const snapshot = build(
      signedIn({
        doneConfirmed: [{ id: "d1", text: "one", doneAt: minutesAgo(9) }],
        donePending: [{ id: "pending-done-1", text: "two", doneAt: minutesAgo(1), pending: true }],
      }),
    );
    expect(snapshot.doneToday.map((d) => d.id)).toEqual(["d1", "pending-done-1"]);
  });
});

describe("session fields", () => {
  it.each<[string, Partial<SnapshotSource>, Partial<AppSnapshot>]>([
    ["no person before sign-in", { auth: "loading", userId: "me" }, { me: null }],
    [
      "the terms prompt only while loading",
      { auth: "loading", consent: { busy: true, error: null } },
      { consent: { busy: true, error: null } },
    ],
    ["no terms prompt once signed in", { consent: { busy: false, error: null } }, { consent: null }],
    [
      "no onboarding once signed in",
      { onboarding: { step: "name", draft, busy: false, error: null } },
      { onboarding: null },
    ],
    [
      "onboarding while signed out",
      { auth: "signed_out", onboarding: { step: "welcome", draft, busy: false, error: null } },
      { onboarding: { step: "welcome", draft, busy: false, error: null } },
    ],
    ["busy while any command runs", { busyCount: 2 }, { busy: true }],
    ["the room's theme from the profile", {}, { room: { id: "r-1", name: "Studio", seatCount: 6, theme: "tatami" } }],
  ])("%s", (_name, overrides, expected) => {
    expect(build(signedIn(overrides))).toMatchObject(expected);
  });

  it("shares nothing with the state it was built from", () => {
    const source = signedIn({
      members: [me()],
      onIt: { t1: [{ userId: "a", name: "Sam" }] },
      cheeredUsers: new Set(["a"]),
    });
    const snapshot = build(source);
    (source.onIt.t1 as Array<{ userId: string; name: string }>).push({ userId: "b", name: "Bo" });
    expect(snapshot.onIt.t1).toHaveLength(1);
    expect(snapshot.cheeredUsers).toEqual(["a"]);
    expect(JSON.parse(JSON.stringify(snapshot))).toEqual(snapshot);
  });
});

describe("records", () => {
  it("knows all 73 command types, 31 of which the overlay and the panel send", () => {
    const types = Object.keys(COMMAND_SENDERS);
    expect(types).toHaveLength(73);
    const followers = types.filter((t) => COMMAND_SENDERS[t as AppCommand["type"]].some((s) => s !== "M"));
    expect(followers).toHaveLength(31);
    expectTypeOf<FollowerCommand["type"]>().toEqualTypeOf<
      Exclude<AppCommand["type"], import("./snapshot").MainOnlyCommand["type"]>
    >();
  });

  it("starts views from the 26 default fields", () => {
    expect(Object.keys(DEFAULT_SNAPSHOT)).toHaveLength(26);
    expect(DEFAULT_SNAPSHOT).toMatchObject({
      auth: "loading",
      mySeat: "out",
      overlaySize: "small",
      overlayStyle: "desk",
    });
    expect(DEFAULT_SNAPSHOT.rooms).toBeUndefined();
  });

  it("makes request ids from the prefix, the time and a counter", () => {
    let t = 1700000000000;
    const next = requestIdMaker("ov", () => t);
    expect(next()).toBe("ov-1700000000000-1");
    t += 5;
    expect(next()).toBe("ov-1700000000005-2");
    expect(requestIdMaker("panel", () => 7)()).toBe("panel-7-1");
  });
});
