import { describe, expect, it, vi } from "vitest";
import { pushPrefsOf } from "../../../shared/inbox/inboxRows";
import { DEFAULT_NOTIFY_PREFS } from "../../../shared/notify/notifyPrefs";
import { rangeLabel } from "../../../shared/notify/quietHours";
import { makeRoomMember } from "../../../testing/factories";
import { accountLine, hiddenPeople, mergeAccountKinds, NOTIFY_KINDS, saveKind, type NotifyKind } from "./settingsView";

describe("saving a notification kind", () => {
  it.each<[NotifyKind, string, unknown[]]>([
    ["hand", "setPushPref", ["stuck", false]],
    ["wins", "setPushPref", ["celebrations", false]],
    ["sits", "setHeadsUp", [false]],
    ["chat", "setPushPref", ["chat", false]],
    ["mentions", "setPushPref", ["mentions", false]],
    ["plans", "setPushPref", ["plans", false]],
    ["rarederuza", "setPushPref", ["rarederuza", false]],
    ["joined", "setPushPref", ["joined", false]],
  ])("%s calls %s %j", async (key, call, args) => {
    const inbox = { setPushPref: vi.fn(async () => {}), setHeadsUp: vi.fn(async () => {}) };
    await saveKind(inbox, key, false);
    expect(inbox[call as "setPushPref"]).toHaveBeenCalledWith(...args);
    const other = call === "setHeadsUp" ? inbox.setPushPref : inbox.setHeadsUp;
    expect(other).not.toHaveBeenCalled();
  });

  it("keeps join requests on this device: no call at all", async () => {
    const inbox = { setPushPref: vi.fn(async () => {}), setHeadsUp: vi.fn(async () => {}) };
    await saveKind(inbox, "requests", false);
    expect(inbox.setPushPref).not.toHaveBeenCalled();
    expect(inbox.setHeadsUp).not.toHaveBeenCalled();
  });

  it("lists every kind of the preferences once, in the panel's order", () => {
    expect(NOTIFY_KINDS.map((k) => k.key)).toEqual([
      "hand",
      "wins",
      "sits",
      "chat",
      "mentions",
      "plans",
      "rarederuza",
      "joined",
      "requests",
    ]);
  });
});

describe("the account's kinds over the device's preferences", () => {
  it("takes every account kind and keeps the device-only switch and requests", () => {
    const account = pushPrefsOf({
      heads_up: false,
      stuck: false,
      celebrations: true,
      chat: true,
      mentions: false,
      plans: false,
      rarederuza: false,
      joined: false,
      quiet_on: true,
      quiet_start: "22:00:00",
      quiet_end: "08:00:00",
    });
    const local = { ...DEFAULT_NOTIFY_PREFS, enabled: false, requests: false, chat: false };
    expect(mergeAccountKinds(local, account)).toEqual({
      enabled: false,
      requests: false,
      hand: false,
      wins: true,
      sits: false,
      chat: true,
      mentions: false,
      plans: false,
      rarederuza: false,
      joined: false,
    });
    // The backend's seconds are dropped before the picker sees the times.
    expect(rangeLabel(account.quietStart, account.quietEnd)).toBe("10:00 PM – 8:00 AM");
  });
});

describe("quiet hours on the range button", () => {
  it.each([
    ["22:00", "08:00", "10:00 PM – 8:00 AM"],
    ["00:00", "12:30", "12:00 AM – 12:30 PM"],
    ["12:00", "23:30", "12:00 PM – 11:30 PM"],
  ])("%s to %s reads %s", (start, end, text) => {
    expect(rangeLabel(start, end)).toBe(text);
  });
});

describe("the account line", () => {
  it.each([
    ["dana@example.com", "privaterelay.appleid.com", "You're signed in as dana@example.com"],
    ["x7ab@privaterelay.appleid.com", "privaterelay.appleid.com", "Signed in with Apple (private email)"],
    ["X7AB@PrivateRelay.AppleID.com", "privaterelay.appleid.com", "Signed in with Apple (private email)"],
    [
      "someone@notprivaterelay.appleid.com",
      "privaterelay.appleid.com",
      "You're signed in as someone@notprivaterelay.appleid.com",
    ],
    ["x7ab@privaterelay.appleid.com", "", "You're signed in as x7ab@privaterelay.appleid.com"],
    [null, "privaterelay.appleid.com", "You're signed in."],
    ["  ", "privaterelay.appleid.com", "You're signed in."],
  ])("%j (relay %j) reads %s", (email, relay, line) => {
    expect(accountLine(email, relay)).toBe(line);
  });
});

const member = makeRoomMember;

describe("the hidden-people list", () => {
  it("lists those hidden by either scope, by seat, never the user, a blank name as none", () => {
    const members = [
      member("zoe", 5, { hiddenScope: "messages" }),
      member("me", 0, { isMe: true, hiddenScope: "person" }),
      member("sam", 2, { hiddenScope: "person", name: "  " }),
      member("ana", 1),
      member("lee", 3, { hiddenScope: "person" }),
    ];
    expect(hiddenPeople(members)).toEqual([
      { userId: "sam", name: null, avatarId: 1 },
      { userId: "lee", name: "lee", avatarId: 1 },
      { userId: "zoe", name: "zoe", avatarId: 1 },
    ]);
  });

  it("is empty when no one is hidden", () => {
    expect(hiddenPeople([member("ana", 1), member("me", 0, { isMe: true })])).toEqual([]);
  });
});
