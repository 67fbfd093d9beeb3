import { describe, expect, it } from "vitest";
import type { Buddy } from "../../shared/snapshot";
import { trayTitle, type TrayTitleInput } from "./trayTitle";

const NOW = Date.parse("2026-03-02T10:00:00Z");
const buddy = (status: Buddy["status"]) => ({ status }) as Buddy;
const base: TrayTitleInput = {
  auth: "signed_in",
  room: { id: "r", name: "Room", seatCount: 6, theme: "greenhouse" },
  buddies: [buddy("working"), buddy("working"), buddy("working")],
  hereCount: 3,
  mentionUnread: 0,
  myFocus: null,
};

describe("trayTitle", () => {
  it.each<[string, Partial<TrayTitleInput>, number | null, string]>([
    ["signed out", { auth: "signed_out" }, 4, ""],
    ["onboarding", { auth: "onboarding" }, null, ""],
    ["no room, nothing unread", { room: null }, null, ""],
    ["no room, unread notifications", { room: null }, 2, "2"],
    ["no room, more mentions than notifications", { room: null, mentionUnread: 5 }, 2, "5"],
    ["in a room", {}, 0, "3 here"],
    ["one stuck", { buddies: [buddy("needs_hand"), buddy("working"), buddy("away")] }, null, "✋ 1 stuck · 3 here"],
    [
      "stuck and unread",
      { buddies: [buddy("needs_hand"), buddy("needs_hand")], hereCount: 2 },
      7,
      "✋ 2 stuck · 2 here · 7",
    ],
    [
      "timed focus, seconds rounded up",
      { myFocus: { started: "2026-03-02T09:50:00Z", until: "2026-03-02T10:24:58.200Z" } },
      null,
      "3 here · 24:59",
    ],
    ["open-ended focus", { myFocus: { started: "2026-03-02T09:50:00Z", until: null } }, 1, "3 here · 1 · Focusing"],
    [
      "focus that ended",
      { myFocus: { started: "2026-03-02T09:00:00Z", until: "2026-03-02T09:25:00Z" } },
      null,
      "3 here",
    ],
  ])("%s", (_name, input, unread, title) => {
    expect(trayTitle({ ...base, ...input }, unread, NOW)).toBe(title);
  });
});
