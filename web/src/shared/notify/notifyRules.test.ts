import { describe, expect, it } from "vitest";
import type { Buddy, BuddyStatus, ChatLine } from "../snapshot";
import { DEFAULT_NOTIFY_PREFS } from "./notifyPrefs";
import {
  cutBody,
  decideNotification,
  mentions,
  newRequests,
  notificationEvents,
  type NotificationEvent,
  type NotifyProjection,
} from "./notifyRules";
import { makeBuddy, makeChatLine } from "../../testing/factories";

const buddy = (userId: string, status: BuddyStatus, extra: Partial<Buddy> = {}): Buddy =>
  makeBuddy({ userId, name: userId.toUpperCase(), status, ...extra });

const line = (id: string, authorId: string, body = "hi", extra: Partial<ChatLine> = {}): ChatLine =>
  makeChatLine({ id, authorId, body, createdAt: "2025-01-01T10:00:00Z", ...extra });

function projection(buddies: Buddy[], chatItems: ChatLine[] = [], roomId = "r1"): NotifyProjection {
  return {
    room: { id: roomId, name: "Den" },
    me: { userId: "me", name: "Al Smith" },
    buddies,
    chatItems,
    authorNames: { b: "Bea" },
  };
}

describe("notificationEvents", () => {
  const me = buddy("me", "working", { isMe: true });
  it.each([
    ["away to working raises nothing", "away", "working", []],
    ["into needs_hand raises hand", "away", "needs_hand", ["hand"]],
    ["into celebrating raises wins", "working", "celebrating", ["wins"]],
    ["unchanged status raises nothing", "needs_hand", "needs_hand", []],
  ] as const)("%s", (_, from, to, kinds) => {
    const events = notificationEvents(projection([me, buddy("b", from)]), projection([me, buddy("b", to)]));
    expect(events.map((e) => e.kind)).toEqual(kinds);
  });

  it("never reports the user's own changes, by flag or by id", () => {
    const before = projection([me, buddy("me2", "working")]);
    const after = projection([buddy("me", "needs_hand", { isMe: true }), buddy("me2", "celebrating")]);
    after.me = { userId: "me2", name: "x" };
    // "me" is marked isMe, "me2" is the user by id.
    expect(notificationEvents(before, after)).toEqual([]);
  });

  it("orders status events, then arrivals, then new chat lines, and names authors", () => {
    const before = projection([me, buddy("a", "working"), buddy("b", "working")], [line("l0", "b")]);
    const after = projection(
      [me, buddy("a", "needs_hand", { text: "css" }), buddy("b", "working"), buddy("c", "working")],
      [line("l0", "b"), line("l1", "b", "hey Al!"), line("l2", "c"), line("l3", "zz"), line("l4", "me")],
    );
    const events = notificationEvents(before, after);
    expect(events.map((e) => e.kind)).toEqual(["hand", "sits", "chat", "chat", "chat"]);
    expect(events.filter((e) => e.kind === "chat").map((e) => [e.name, e.mention])).toEqual([
      ["Bea", true],
      ["C", false],
      ["Someone", false],
    ]);
  });

  it("ignores sending lines, and a line seen while sending stays ignored once sent", () => {
    const sending = projection([me], [line("l1", "b", "x", { status: "sending" })]);
    expect(notificationEvents(projection([me]), sending)).toEqual([]);
    expect(notificationEvents(sending, projection([me], [line("l1", "b")]))).toEqual([]);
    expect(notificationEvents(projection([me]), projection([me], [line("s", "b", "x", { kind: "system" })]))).toEqual(
      [],
    );
  });

  it("says nothing without a previous projection, without a room, or across rooms", () => {
    const after = projection([me, buddy("b", "needs_hand")]);
    expect(notificationEvents(null, after)).toEqual([]);
    expect(notificationEvents({ ...projection([me]), room: null }, after)).toEqual([]);
    expect(notificationEvents(projection([me], [], "r2"), after)).toEqual([]);
  });
});

describe("mentions", () => {
  it.each([
    ["Hi Al, got a minute?", "Al Smith", true],
    ["this also works", "Al Smith", false],
    ["AL!", "  al smith ", true],
    ["A is here", "A Smith", false],
    ["thanks Zoë", "Zoë Park", true],
    ["Zoëy is here", "Zoë Park", false],
    ["ZOË?", "zoë", true],
    ["Élise, look", "Élise Roy", true],
    ["Rélise is not her", "Élise", false],
    ["ask (c++) about it", "c++ dev", true],
    ["ask cc about it", "c++ dev", false],
    ["a.b is no name", "a.b", true],
    ["axb is no name", "a.b", false],
    ["", "", false],
  ] as const)("%j for %j -> %s", (text, name, expected) => {
    expect(mentions(text, name)).toBe(expected);
  });
});

describe("decideNotification", () => {
  const chat = (roomId: string, mention = false): NotificationEvent => ({
    kind: "chat",
    roomId,
    roomName: "Den",
    lineId: "l",
    name: "Bea",
    body: "hello",
    mention,
  });
  const on = { ...DEFAULT_NOTIFY_PREFS, chat: true };
  const away = { focused: false, chatVisible: false };

  it("throttles chat per room for 30 s", () => {
    const clock = { now: 100_000, lastChatAt: { r1: 90_000 } };
    expect(decideNotification(chat("r1"), on, away, clock)).toBeNull();
    expect(decideNotification(chat("r2"), on, away, clock)?.title).toBe("Bea in Den");
    expect(decideNotification(chat("r1"), on, away, { ...clock, now: 120_000 })).not.toBeNull();
  });

  it("keeps chat off by default, even for mentions, and quiet while the chat is in view", () => {
    expect(decideNotification(chat("r1", true), DEFAULT_NOTIFY_PREFS, away, { now: 0, lastChatAt: {} })).toBeNull();
    expect(decideNotification(chat("r1", true), on, away, { now: 0, lastChatAt: {} })?.title).toBe("Bea mentioned you");
    expect(
      decideNotification(chat("r1"), on, { focused: true, chatVisible: true }, { now: 0, lastChatAt: {} }),
    ).toBeNull();
    expect(
      decideNotification(chat("r1"), on, { focused: true, chatVisible: false }, { now: 0, lastChatAt: {} }),
    ).not.toBeNull();
    expect(decideNotification(chat("r1"), { ...on, enabled: false }, away, { now: 0, lastChatAt: {} })).toBeNull();
  });

  it.each([
    [{ kind: "hand", roomId: "r", roomName: "Den", userId: "u", name: "Bea", text: "css" }, "Bea is stuck: css"],
    [{ kind: "hand", roomId: "r", roomName: "Den", userId: "u", name: "Bea", text: "" }, "Bea is stuck"],
    [
      { kind: "wins", roomId: "r", roomName: "Den", userId: "u", name: "Bea", text: "shipped" },
      "Bea celebrated: shipped",
    ],
    [{ kind: "wins", roomId: "r", roomName: "Den", userId: "u", name: "Bea", text: "" }, "Bea celebrated"],
    [{ kind: "sits", roomId: "r", roomName: "Den", userId: "u", name: "Bea" }, "Bea sat down in Den"],
    [{ kind: "requests", roomId: "r", roomName: "Den", requestId: "q", name: "Bea" }, "Bea wants to join Den"],
  ] as [NotificationEvent, string][])("%o -> %s, never while focused", (event, body) => {
    const shown = decideNotification(event, DEFAULT_NOTIFY_PREFS, away, { now: 0, lastChatAt: {} });
    expect(shown).toMatchObject({ title: "Rarederuza", body, target: { kind: event.kind, roomId: "r" } });
    expect(
      decideNotification(
        event,
        DEFAULT_NOTIFY_PREFS,
        { focused: true, chatVisible: false },
        { now: 0, lastChatAt: {} },
      ),
    ).toBeNull();
    expect(
      decideNotification(event, { ...DEFAULT_NOTIFY_PREFS, [event.kind]: false }, away, { now: 0, lastChatAt: {} }),
    ).toBeNull();
  });

  it("cuts long bodies to 139 characters and an ellipsis, without splitting a character", () => {
    expect(cutBody("x".repeat(140))).toHaveLength(140);
    expect(cutBody("x".repeat(141))).toBe(`${"x".repeat(139)}…`);
    expect(Array.from(cutBody("😀".repeat(141)))).toHaveLength(140);
  });
});

describe("newRequests", () => {
  it("records on the first poll and reports only new ids afterwards", () => {
    const rs = [{ requestId: "a" }, { requestId: "b" }];
    expect(newRequests(null, rs)).toEqual([]);
    expect(newRequests(["a"], rs)).toEqual([{ requestId: "b" }]);
  });
});
