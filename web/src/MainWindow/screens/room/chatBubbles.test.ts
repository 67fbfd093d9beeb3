import { describe, expect, it } from "vitest";
import type { ChatLine } from "../../../shared/snapshot";
import { makeChatLine } from "../../../testing/factories";
import { emptyTracker, nextSweep, sweepBubbles, trackChat, type ChatInput } from "./chatBubbles";

const t = (s: number) => new Date(Date.UTC(2026, 2, 2, 10, 0, s)).toISOString();
const line = (id: string, s: number, patch: Partial<ChatLine> = {}) =>
  makeChatLine({ id, authorId: "ana", body: `line ${id}`, createdAt: t(s), ...patch });
const ready = (...items: ChatLine[]): ChatInput => ({ roomId: "r1", status: "ready", items });
const none = new Set<string>();

/** Primes on the history, then shows the later chat state. */
function after(history: ChatLine[], later: ChatLine[], hidden: ReadonlySet<string> = none, now = 1000) {
  const primed = trackChat(emptyTracker("r1"), ready(...history), none, 0);
  return trackChat(primed, ready(...history, ...later), hidden, now);
}

describe("chat bubbles", () => {
  it("shows nothing of the history, then the next line", () => {
    const history = [line("1", 1), line("2", 2, { authorId: "bo" })];
    const primed = trackChat(emptyTracker("r1"), ready(...history), none, 0);
    expect(primed.bubbles).toEqual({});
    expect(after(history, [line("3", 3)]).bubbles.ana).toMatchObject({ id: "3", text: "line 3", at: 1000, ms: 6000 });
  });

  it("stays unprimed until the chat is ready, so lines loading in are history", () => {
    const loading = trackChat(emptyTracker("r1"), { roomId: "r1", status: "loading", items: [] }, none, 0);
    expect(loading.primed).toBe(false);
    const primed = trackChat(loading, ready(line("1", 1)), none, 0);
    expect(primed.bubbles).toEqual({});
  });

  it("replaces an author's bubble with their newer line and restarts its life", () => {
    const first = after([line("1", 1)], [line("2", 2)], none, 1000);
    const second = trackChat(first, ready(line("1", 1), line("2", 2), line("3", 3, { body: "  newer  " })), none, 4000);
    expect(second.bubbles.ana).toMatchObject({ id: "3", text: "newer", at: 4000 });
  });

  it.each([
    { name: "a hidden author", later: line("2", 2, { authorId: "hid" }) },
    { name: "a system line", later: line("2", 2, { kind: "system", systemEvent: "wave" }) },
    { name: "a failed send", later: line("2", 2, { status: "failed" }) },
    { name: "a line still sending", later: line("2", 2, { status: "sending" }) },
    { name: "an empty body", later: line("2", 2, { body: "   " }) },
    { name: "a line without an author", later: line("2", 2, { authorId: null }) },
    { name: "an older line loaded later", later: line("0", 0) },
  ])("shows no bubble for $name", ({ later }) => {
    expect(after([line("1", 1)], [later], new Set(["hid"])).bubbles).toEqual({});
  });

  it("takes a line once it has been sent", () => {
    const sending = after([line("1", 1)], [line("2", 2, { status: "sending" })]);
    const sent = trackChat(sending, ready(line("1", 1), line("2", 2)), none, 2000);
    expect(sent.bubbles.ana?.id).toBe("2");
  });

  it("starts afresh in another room", () => {
    const shown = after([line("1", 1)], [line("2", 2)]);
    const moved = trackChat(shown, { roomId: "r2", status: "loading", items: [] }, none, 2000);
    expect(moved).toMatchObject({ roomId: "r2", primed: false, bubbles: {} });
  });

  it("sweeps ended bubbles 30 ms after the earliest end", () => {
    const shown = after(
      [line("1", 1)],
      [line("2", 2), line("3", 3, { authorId: "bo", body: "x".repeat(61) })],
      none,
      1000,
    );
    expect(nextSweep(shown)).toBe(1000 + 6000 + 30);
    const swept = sweepBubbles(shown, 7030);
    expect(Object.keys(swept.bubbles)).toEqual(["bo"]);
    expect(sweepBubbles(swept, 7030)).toBe(swept);
    expect(nextSweep(emptyTracker("r1"))).toBeNull();
  });
});
