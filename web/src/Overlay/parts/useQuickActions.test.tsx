import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { AppCommand, OverlayResult } from "../../shared/snapshot";
import { installShell, removeShell, settle, type FakeShell } from "../../testing/fakeShell";
import { useQuickActions, type QuickActionsInput } from "./useQuickActions";

let shell: FakeShell;
beforeEach(() => {
  vi.useFakeTimers();
  shell = installShell("overlay");
});
afterEach(() => {
  vi.useRealTimers();
  removeShell();
});

function setup(extra: Partial<QuickActionsInput> = {}) {
  const sent: AppCommand[] = [];
  const onClose = vi.fn();
  const onToast = vi.fn();
  const base: QuickActionsInput = {
    result: null,
    cheeredUsers: [],
    pokeReady: {},
    openUserId: "b",
    onClose,
    onToast,
    send: (c) => sent.push(c),
    now: () => 1_000_000,
    ...extra,
  };
  const hook = renderHook((props: Partial<QuickActionsInput>) => useQuickActions({ ...base, ...props }), {
    initialProps: {},
  });
  const lastRequestId = () => (sent.at(-1) as { requestId: string }).requestId;
  return { ...hook, sent, onClose, onToast, lastRequestId };
}

describe("quick actions against scripted snapshots", () => {
  it("cheer: shows cheered, counts down, undo sends undo_reply and ends the tap", () => {
    const { result, rerender, sent, lastRequestId } = setup();
    act(() => result.current.act("cheer", "b"));
    const requestId = lastRequestId();
    expect(sent[0]).toEqual({ type: "cheer", userId: "b", requestId });
    expect(result.current.cheer?.shown).toBe(true);
    expect(result.current.tap?.phase).toBe("sending");

    const ok: OverlayResult = { requestId, kind: "cheer", userId: "b", ok: true, cheered: true };
    rerender({ result: ok });
    expect(result.current.tap?.phase).toBe("done");
    act(() => vi.advanceTimersByTime(2000));
    expect(result.current.tap?.left).toBe(3);

    act(() => result.current.undo());
    expect(sent.at(-1)).toEqual({ type: "undo_reply", requestId });
    expect(result.current.tap?.phase).toBe("undoing");
    rerender({ result: { requestId, kind: "undo", userId: "b", ok: true, cheered: false } });
    expect(result.current.tap).toBeNull();
    expect(result.current.cheer?.shown).toBe(false);
  });

  it("closes the card when the undo window runs out", () => {
    const { result, rerender, onClose, lastRequestId } = setup();
    act(() => result.current.act("wave", "b"));
    rerender({ result: { requestId: lastRequestId(), kind: "wave", userId: "b", ok: true } });
    expect(result.current.holdsPopup).toBe(true);
    act(() => vi.advanceTimersByTime(5000));
    expect(result.current.tap).toBeNull();
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("a buddy already cheered elsewhere is un-cheered with no countdown", () => {
    const { result } = setup({ cheeredUsers: ["b"] });
    act(() => result.current.act("cheer", "b"));
    expect(result.current.cheer?.shown).toBe(false);
    expect(result.current.tap).toBeNull();
  });

  it("drops a tap when another buddy's card opens", () => {
    const { result, rerender } = setup();
    act(() => result.current.act("on_it", "b"));
    rerender({ openUserId: "c" });
    expect(result.current.tap).toBeNull();
  });

  it("poke twice within the wait: the second sends nothing and says how long to wait", () => {
    const { result, rerender, sent, onToast } = setup();
    act(() => result.current.poke({ userId: "b", name: "Bo", isMe: false }));
    expect(sent).toEqual([{ type: "poke", to: "b" }]);
    expect(onToast).toHaveBeenLastCalledWith("You poked Bo");
    rerender({ pokeReady: { b: 1_000_000 + 59_500 } });
    act(() => result.current.poke({ userId: "b", name: "Bo", isMe: false }));
    expect(sent).toHaveLength(1);
    expect(onToast).toHaveBeenLastCalledWith("You can poke Bo again in 60s");
  });

  it("reply: asks for the keyboard while typing, sends trimmed text, closes 600 ms after sent", async () => {
    const { result, rerender, sent, onClose, lastRequestId } = setup();
    act(() => result.current.openReply("b", "stuck"));
    await act(settle);
    expect(shell.invoke).toHaveBeenLastCalledWith("overlay_set_key_focus", { on: true });

    act(() => result.current.typeReply("   "));
    act(() => result.current.sendReply());
    expect(sent).toEqual([]);

    act(() => result.current.typeReply("  try a restart "));
    act(() => result.current.sendReply());
    expect(sent[0]).toEqual({
      type: "send_reply",
      userId: "b",
      target: "stuck",
      text: "try a restart",
      requestId: lastRequestId(),
    });
    await act(settle);
    expect(shell.invoke).toHaveBeenLastCalledWith("overlay_set_key_focus", { on: false });

    rerender({ result: { requestId: lastRequestId(), kind: "reply", userId: "b", ok: true } });
    expect(result.current.reply?.phase).toBe("sent");
    act(() => vi.advanceTimersByTime(600));
    expect(onClose).toHaveBeenCalled();
  });

  it("mini chat reply stays open with an empty field after sending", () => {
    const { result, rerender, sent, lastRequestId } = setup();
    act(() => result.current.openReply("a", "status", "chat"));
    act(() => result.current.sendReply("hello"));
    expect(sent[0]).toMatchObject({ type: "send_chat_reply", userId: "a", text: "hello" });
    rerender({ result: { requestId: lastRequestId(), kind: "reply", userId: "a", ok: true } });
    expect(result.current.reply).toMatchObject({ phase: "typing", text: "" });
  });
});
