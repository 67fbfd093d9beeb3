import { describe, expect, it } from "vitest";
import { DEFAULT_NOTIFY_PREFS } from "../../shared/notify/notifyPrefs";
import { DEFAULT_SNAPSHOT, type Buddy, type ChatLine, type ViewSnapshot } from "../../shared/snapshot";
import { badgeLabel } from "../../shared/overlayLayout";
import { badgeSplit, chatNotice, noticeMode, unreadAria, unreadModel } from "./unread";
import { makeChatLine } from "../../testing/factories";

const line = (id: string, authorId: string | null, body = "hi", extra: Partial<ChatLine> = {}): ChatLine =>
  makeChatLine({ id, roomId: "room", authorId, body, createdAt: "2024-05-01T10:00:00Z", ...extra });

function snap(items: ChatLine[], unread: number, extra: Partial<ViewSnapshot["chat"]> = {}): ViewSnapshot {
  return {
    ...DEFAULT_SNAPSHOT,
    me: { userId: "me", name: "Mara Lind", avatarId: 1, look: null },
    buddies: [{ userId: "b", name: " Bo ", isMe: false } as Buddy],
    chat: {
      ...DEFAULT_SNAPSHOT.chat,
      roomId: "room",
      items,
      unread,
      authors: { a: { name: "  Ana Ruiz ", avatarId: 1, look: null, seat: 0 } },
      ...extra,
    },
  };
}

describe("unread model", () => {
  it("takes the last unread lines not by the user, groups them by author, newest author first", () => {
    const items = [
      line("1", "a", "old"),
      line("2", "a", "hey mara"),
      line("3", "me", "mine"),
      line("4", "b", "later"),
      line("5", "x", "sending", { status: "sending" }),
      line("6", "a", "system", { kind: "system" }),
    ];
    const model = unreadModel(snap(items, 3));
    // The last 3 of lines 1, 2, 4, 6 are 2, 4, 6; the system line is then left out.
    expect(model.total).toBe(3);
    expect(model.senders).toEqual([
      { userId: "b", name: "Bo", count: 1, mention: false },
      { userId: "a", name: "Ana Ruiz", count: 1, mention: true },
    ]);
    expect(model.latest).toMatchObject({ lineId: "4", userId: "b", name: "Bo" });
  });

  it.each([
    ["muted", { muted: true }],
    ["no room", { roomId: null }],
  ])("is empty when the chat is %s", (_n, extra) => {
    expect(unreadModel(snap([line("1", "a")], 1, extra))).toEqual({ total: 0, senders: [], latest: null });
  });

  it("names an unknown author Someone", () => {
    expect(unreadModel(snap([line("1", "zz")], 1)).senders[0]?.name).toBe("Someone");
  });
});

describe("notice mode", () => {
  const quiet = { on: true, start: "22:00", end: "08:00" };
  const at = (h: number) => new Date(2024, 4, 1, h, 0).getTime();
  it.each([
    ["full by default", { enabled: true, quiet: { ...quiet, on: false }, now: at(23), focusing: false }, "full"],
    [
      "badge with notifications off",
      { enabled: false, quiet: { ...quiet, on: false }, now: at(12), focusing: false },
      "badge",
    ],
    ["badge while focusing", { enabled: true, quiet: { ...quiet, on: false }, now: at(12), focusing: true }, "badge"],
    ["badge inside quiet hours", { enabled: true, quiet, now: at(23), focusing: false }, "badge"],
    [
      "full outside quiet hours",
      { enabled: DEFAULT_NOTIFY_PREFS.enabled, quiet, now: at(12), focusing: false },
      "full",
    ],
  ] as const)("%s", (_n, input, mode) => {
    expect(noticeMode(input)).toBe(mode);
  });
});

describe("badge split", () => {
  const model = {
    total: 10,
    senders: [
      { userId: "a", name: "A", count: 3, mention: true },
      { userId: "b", name: "B", count: 2, mention: false },
    ],
    latest: null,
  };
  it("in full mode puts shown senders on their figures and the rest on the grip", () => {
    expect(badgeSplit(model, "full", ["a"], false)).toEqual({
      senderBadges: [{ userId: "a", count: 3, mention: true }],
      gripCount: 7,
    });
  });
  it("in badge mode, or with the mini chat open, has no sender badges", () => {
    expect(badgeSplit(model, "badge", ["a", "b"], false)).toEqual({ senderBadges: [], gripCount: 10 });
    expect(badgeSplit(model, "full", ["a", "b"], true)).toEqual({ senderBadges: [], gripCount: 10 });
  });
  it("never counts the grip below 0", () => {
    expect(badgeSplit({ ...model, total: 4 }, "full", ["a", "b"], false).gripCount).toBe(0);
  });
  it("shows 99+ for 150 unread lines", () => {
    const items = Array.from({ length: 150 }, (_, i) => line(String(i), "a"));
    const split = badgeSplit(unreadModel(snap(items, 150)), "badge", [], false);
    expect(badgeLabel(split.gripCount)).toBe("99+");
  });
});

describe("unread aria", () => {
  it.each([
    [1, "Den", false, "1 unread message in Den"],
    [4, "Den", true, "4 more unread messages in Den"],
    [2, null, false, "2 unread messages"],
  ])("%s in %s, more %s", (count, room, more, text) => {
    expect(unreadAria(count, room, more)).toBe(text);
  });
});

describe("chat notice", () => {
  const model = unreadModel(snap([line("1", "a", "hello\n\n  there")], 1));
  it("shows the first name and the body with white space collapsed", () => {
    expect(chatNotice(model, "full", false, null)).toEqual({
      lineId: "1",
      authorId: "a",
      text: "Ana: hello there",
      mention: false,
    });
  });
  it("hides while dismissed, in badge mode and while the mini chat is open; a newer line shows again", () => {
    expect(chatNotice(model, "full", false, "1")).toBeNull();
    expect(chatNotice(model, "badge", false, null)).toBeNull();
    expect(chatNotice(model, "full", true, null)).toBeNull();
    const newer = unreadModel(snap([line("1", "a"), line("2", "a", "again")], 2));
    expect(chatNotice(newer, "full", false, "1")?.lineId).toBe("2");
  });
});
