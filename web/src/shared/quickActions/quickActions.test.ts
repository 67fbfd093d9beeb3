import { describe, expect, it } from "vitest";
import type { OverlayResult } from "../snapshot";
import {
  cheerClick,
  cheerResult,
  replyOpen,
  replyResult,
  replySend,
  replyType,
  tapExpired,
  tapResult,
  tapStart,
  tapTick,
  tapUndo,
  wantsKeyFocus,
  undoLabel,
} from "./quickActions";

const res = (r: Partial<OverlayResult> & { requestId: string }): OverlayResult => ({
  kind: "cheer",
  userId: "u1",
  ok: true,
  ...r,
});

describe("cheer state", () => {
  it("starts from the snapshot's cheered users, so a cheer made elsewhere is un-cheered, not doubled", () => {
    const fresh = cheerClick(null, "u1", "r1", []);
    expect(fresh.cheer).toMatchObject({ shown: true, before: false, pending: true });
    expect(fresh.startsTap).toBe(true);

    const elsewhere = cheerClick(null, "u1", "r1", ["u1"]);
    expect(elsewhere.cheer).toMatchObject({ shown: false, before: true });
    expect(elsewhere.startsTap).toBe(false);
  });

  it("uses its own value for the same buddy and the snapshot's for another", () => {
    const own = cheerClick(null, "u1", "r1", []).cheer;
    expect(cheerClick(own, "u1", "r2", []).cheer.shown).toBe(false);
    expect(cheerClick(own, "u2", "r2", []).cheer.shown).toBe(true);
  });

  it("takes the engine's word on success and rolls back on failure", () => {
    const c = cheerClick(null, "u1", "r1", []).cheer;
    expect(cheerResult(c, res({ requestId: "r1", cheered: false }))).toMatchObject({ shown: false, pending: false });
    expect(cheerResult(c, res({ requestId: "r1", ok: false }))).toMatchObject({
      shown: false,
      error: "Could not cheer. Try again.",
    });
    expect(cheerResult(c, res({ requestId: "r1", ok: false, message: "Offline" }))?.error).toBe("Offline");
    expect(cheerResult(c, res({ requestId: "other", ok: false }))).toBe(c);
  });

  it("follows a successful undo that says whether the cheer is on", () => {
    const c = cheerResult(cheerClick(null, "u1", "r1", []).cheer, res({ requestId: "r1", cheered: true }));
    expect(cheerResult(c, res({ requestId: "r1", kind: "undo", cheered: false }))?.shown).toBe(false);
  });
});

describe("tap state", () => {
  it("counts down every second, never below 0, and not while failed or undoing", () => {
    let t = tapStart("wave", "u1", "r1");
    for (let i = 0; i < 7; i++) t = tapTick(t)!;
    expect(t.left).toBe(0);
    const failed = { ...tapStart("wave", "u1", "r1"), phase: "failed" as const };
    expect(tapTick(failed)?.left).toBe(5);
    const undoing = { ...tapStart("wave", "u1", "r1"), phase: "undoing" as const };
    expect(tapTick(undoing)?.left).toBe(5);
  });

  it.each([
    ["ok", res({ requestId: "r1", kind: "on_it" }), "done", null],
    ["failure", res({ requestId: "r1", kind: "on_it", ok: false }), "failed", "Could not send. Try again."],
    ["failure with message", res({ requestId: "r1", kind: "on_it", ok: false, message: "Nope" }), "failed", "Nope"],
  ])("result %s", (_name, result, phase, error) => {
    expect(tapResult(tapStart("on_it", "u1", "r1"), result)).toMatchObject({ phase, error });
  });

  it("ends a cheer tap at once when the engine says the cheer is off", () => {
    expect(tapResult(tapStart("cheer", "u1", "r1"), res({ requestId: "r1", cheered: false }))).toBeNull();
  });

  it("allows undo only when done, and a sending tap at 0 closes only after its result", () => {
    let t = tapStart("cheer", "u1", "r1");
    for (let i = 0; i < 5; i++) t = tapTick(t)!;
    expect(t.phase).toBe("sending");
    expect(tapUndo(t)).toBe(t);
    expect(tapExpired(t)).toBe(false);
    t = tapResult(t, res({ requestId: "r1", cheered: true }))!;
    expect(tapExpired(t)).toBe(true);
  });

  it("undo: ends on success, goes back to done on failure, ignores the earlier action result", () => {
    const done = tapResult(tapStart("wave", "u1", "r1"), res({ requestId: "r1", kind: "wave" }))!;
    const undoing = tapUndo(done);
    expect(undoing.phase).toBe("undoing");
    expect(undoLabel(undoing)).toBe("Undoing…");
    expect(undoLabel(done)).toBe("Undo · 5");
    expect(tapResult(undoing, res({ requestId: "r1", kind: "wave" }))).toBe(undoing);
    expect(tapResult(undoing, res({ requestId: "r1", kind: "undo" }))).toBeNull();
    expect(tapResult(undoing, res({ requestId: "r1", kind: "undo", ok: false }))).toMatchObject({
      phase: "done",
      error: "Could not undo. Try again.",
    });
  });
});

describe("reply state", () => {
  it("sends trimmed text cut to 500 and nothing for blanks", () => {
    const r = replyOpen("u1", "stuck");
    expect(replySend(r, "   \n ", "r1")).toBeNull();
    expect(replySend(r, "  hi  ", "r1")).toMatchObject({ text: "hi", phase: "sending", requestId: "r1" });
    expect(replySend(r, "x".repeat(600), "r1")?.text).toHaveLength(500);
  });

  it("goes to sent, or back to an empty field in the mini chat, and to failed with a message", () => {
    const card = replySend(replyOpen("u1", "status"), "yo", "r1")!;
    const chat = replySend(replyOpen("u1", "status", "chat"), "yo", "r1")!;
    const ok = res({ requestId: "r1", kind: "reply" });
    expect(replyResult(card, ok)?.phase).toBe("sent");
    expect(replyResult(chat, ok)).toMatchObject({ phase: "typing", text: "" });
    const failed = replyResult(card, { ...ok, ok: false })!;
    expect(failed).toMatchObject({ phase: "failed", error: "Could not send. Try again." });
    expect(replyType(failed, "again")).toMatchObject({ phase: "typing", error: null, text: "again" });
  });

  it("wants the keyboard only while typing or failed", () => {
    const r = replyOpen("u1", "status");
    const sending = replySend(r, "hi", "r1")!;
    expect([
      wantsKeyFocus(r),
      wantsKeyFocus(sending),
      wantsKeyFocus({ ...sending, phase: "failed" }),
      wantsKeyFocus(null),
    ]).toEqual([true, false, true, false]);
  });
});
