import { describe, expect, it, vi } from "vitest";
import { onStandConfirmRequest, onStatusEditorRequest, requestStandConfirm, requestStatusEditor } from "./deskRequests";

describe("desk requests", () => {
  it("keeps the last request made while nobody listens for the next listener, once", () => {
    requestStatusEditor("working");
    requestStatusEditor("need_hand");
    const late = vi.fn();
    const stop = onStatusEditorRequest(late);
    expect(late.mock.calls).toEqual([["need_hand"]]);
    stop();
    const later = vi.fn();
    onStatusEditorRequest(later)();
    expect(later).not.toHaveBeenCalled();
  });

  it("hands requests straight to the listeners there are, keeping nothing", () => {
    const listener = vi.fn();
    const stop = onStandConfirmRequest(listener);
    requestStandConfirm();
    expect(listener).toHaveBeenCalledTimes(1);
    stop();
    const next = vi.fn();
    onStandConfirmRequest(next)();
    expect(next).not.toHaveBeenCalled();
  });

  it("keeps a request without a pose as one", () => {
    requestStatusEditor();
    const listener = vi.fn();
    onStatusEditorRequest(listener)();
    expect(listener.mock.calls).toEqual([[undefined]]);
  });
});
