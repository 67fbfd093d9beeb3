import { describe, expect, it } from "vitest";
import type { Buddy } from "../../shared/snapshot";
import { cardActions, cardPill, quickChips, type CardContext } from "./cardActions";
import { makeBuddy } from "../../testing/factories";

const NOW = Date.parse("2024-05-01T10:00:00Z");
const buddy = (extra: Partial<Buddy>): Buddy => makeBuddy({ userId: "b", name: "Bo", ...extra });
const seated: CardContext = { holdsDesk: true, mySeat: "seated", iFocus: false, quiet: false, now: NOW };
const away: CardContext = { ...seated, mySeat: "away" };
const out: CardContext = { ...seated, holdsDesk: false, mySeat: "out" };
const justNow = new Date(NOW - 60_000).toISOString();

const show = (b: Buddy, ctx: CardContext) =>
  cardActions(b, ctx)
    .map((a) => (a.primary ? `*${a.action}` : a.action))
    .join(" ");

describe("card action matrix", () => {
  it.each([
    ["focusing, user can join", buddy({ focusing: true }), seated, "*join_focus reply"],
    ["focusing, user focusing too", buddy({ focusing: true }), { ...seated, iFocus: true }, "poke reply"],
    ["focusing, user away", buddy({ focusing: true }), away, "poke reply"],
    ["just sat down", buddy({ visitJoinedAt: justNow }), seated, "*wave"],
    ["just sat down, quiet", buddy({ visitJoinedAt: justNow }), { ...seated, quiet: true }, "poke reply"],
    ["just sat down, user holds no desk", buddy({ visitJoinedAt: justNow }), out, "poke reply"],
    ["sat down long ago", buddy({ visitJoinedAt: "2024-05-01T09:00:00Z" }), seated, "poke reply"],
    ["stuck", buddy({ status: "needs_hand" }), seated, "*on_it reply"],
    ["stuck, user holds no desk", buddy({ status: "needs_hand" }), out, "*reply"],
    ["celebrating", buddy({ status: "celebrating" }), away, "*cheer reply"],
    ["celebrating, user holds no desk", buddy({ status: "celebrating" }), out, "*reply"],
    ["the user's own celebrating figure", buddy({ status: "celebrating", isMe: true }), seated, "*reply"],
    ["away", buddy({ status: "away" }), seated, "poke"],
  ])("%s", (_n, b, ctx, expected) => {
    expect(show(b, ctx)).toBe(expected);
  });

  it("offers action chips only to a desk holder", () => {
    expect(quickChips(buddy({ status: "needs_hand" }), true).map((c) => c.label)).toEqual([
      "On it",
      "Want to pair?",
      "Hit this too",
      "What've you tried?",
    ]);
    expect(quickChips(buddy({ status: "celebrating" }), false).map((c) => c.label)).toEqual([
      "Congrats!",
      "How did you do it?",
    ]);
    expect(quickChips(buddy({}), true)).toEqual([]);
  });

  it.each([
    [buddy({ status: "away", awaySince: new Date(NOW - 5 * 60_000).toISOString() }), "Away 5 min"],
    [buddy({ status: "away", awaySince: "garbage" }), "Away"],
    [buddy({}), "Working"],
    [buddy({ focusing: true }), "FOCUSING · 12 MIN LEFT"],
    [buddy({ status: "needs_hand" }), "STUCK ON"],
  ])("pill %#", (b, text) => {
    expect(cardPill(b, NOW, 12)).toBe(text);
  });
});
