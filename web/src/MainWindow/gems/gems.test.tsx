import { render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { GemBadge } from "./GemBadge";
import { followSignIn, gemBalance, readGemBalance, setGemBalance } from "./gemBalance";
import { gemAmount, gemBadgeText, historyRow, owingLine, shortfall, spendPreview } from "./gemTexts";

describe("the gem balance reading", () => {
  it.each([
    [
      { available: 180, held: 0, owing: 0 },
      { available: 180, held: 0, owing: 0 },
    ],
    [[{ available: "55", held: "100", owing: null }], { available: 55, held: 100, owing: 0 }],
    [
      { available: "lots", held: 3.7, owing: "2" },
      { available: 0, held: 3, owing: 2 },
    ],
    [[], { available: 0, held: 0, owing: 0 }],
    [null, { available: 0, held: 0, owing: 0 }],
  ])("%j reads as %j", (answer, balance) => expect(readGemBalance(answer)).toEqual(balance));
});

describe("gem texts", () => {
  it("previews a spend, or says how many more are needed", () => {
    expect(spendPreview(40, 20)).toBe("40 → 20");
    expect(spendPreview(40, 100)).toBe("40 · 60 more needed");
    expect(spendPreview(70, 60)).toBe("70 → 10");
    expect(spendPreview(70, 100)).toBe("70 · 30 more needed");
    expect(shortfall(40, 100)).toBe(60);
    expect(shortfall(140, 100)).toBe(0);
  });

  it.each([
    [
      { kind: "hold", product: "item", note: null, delta: -20 },
      "Held for an item · comes back if you leave the preview",
      "−20 held",
    ],
    [
      { kind: "hold", product: "pet", note: null, delta: -80 },
      "Held for a pet · comes back if you leave the preview",
      "−80 held",
    ],
    [{ kind: "hold", product: null, note: null, delta: -5 }, "Held · comes back if you leave the preview", "−5 held"],
    [{ kind: "release", product: "pet", note: null, delta: 80 }, "Came back", "+80"],
    [{ kind: "settle", product: "room", note: null, delta: 0 }, "Room kept", "0"],
    [{ kind: "settle", product: "boat", note: null, delta: 0 }, "Kept", "0"],
    [{ kind: "redraw_spend", product: "character", note: null, delta: -25 }, "Redraw", "−25"],
    [{ kind: "adjustment", product: null, note: "Welcome gems", delta: 180 }, "Welcome gems", "+180"],
    [{ kind: "adjustment", product: null, note: "", delta: -3 }, "Adjustment", "−3"],
    [{ kind: "bonus", product: null, note: null, delta: 1 }, "Gems", "+1"],
  ])("%j reads %s, %s", (row, title, amount) => expect(historyRow(row)).toEqual({ title, amount }));

  it("words the amount with a real minus, and the owing line only when owing", () => {
    expect(gemAmount(-5)).toBe("\u22125");
    expect(owingLine({ available: 0, held: 0, owing: 10 })).toBe("Owing 10: your next gems cover this first");
    expect(owingLine({ available: 5, held: 0, owing: 0 })).toBeNull();
  });
});

describe("the gem badge", () => {
  it.each([
    [null, undefined, "…", null, "Gems"],
    [180, 0, "180", null, "180 gems"],
    [80, 5, "80", "· 5 held", "80 gems, 5 held"],
  ])("balance %s held %s", (balance, held, number, heldText, label) => {
    expect(gemBadgeText(balance, held)).toEqual({ number, held: heldText, label });
  });

  it("shows the held part beside the number, and describes both", () => {
    render(<GemBadge balance={80} held={5} />);
    const badge = screen.getByRole("img", { name: "80 gems, 5 held" });
    expect(badge.textContent).toBe("80· 5 held");
  });
});

describe("the balance across sign-ins", () => {
  it("is read at each sign-in and forgotten at sign-out, so one person's gems never show for the next", () => {
    let me: { userId: string } | null = null;
    const listeners = new Set<() => void>();
    const snapshots = {
      current: () => ({ me }),
      subscribe: (l: () => void) => (listeners.add(l), () => listeners.delete(l)),
    };
    const as = (next: { userId: string } | null) => {
      me = next;
      for (const l of listeners) l();
    };
    const refresh = vi.fn(async () =>
      setGemBalance({ available: me?.userId === "dana" ? 180 : 120, held: 0, owing: 0 }),
    );
    const stop = followSignIn(snapshots, refresh);
    expect(refresh).not.toHaveBeenCalled();
    as({ userId: "dana" });
    expect(gemBalance()?.available).toBe(180);
    as({ userId: "dana" });
    expect(refresh).toHaveBeenCalledTimes(1);
    as(null);
    expect(gemBalance()).toBeNull();
    expect(refresh).toHaveBeenCalledTimes(1);
    as({ userId: "maya" });
    expect(gemBalance()?.available).toBe(120);
    stop();
    setGemBalance(null);
  });
});
