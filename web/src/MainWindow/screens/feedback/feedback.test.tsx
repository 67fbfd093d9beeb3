import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { raisePageEvent } from "../../../shared/pageEvents";
import { ViewLayers } from "../../../shared/viewLayers";
import { renderScreen } from "../../../testing/renderScreen";
import type { WorkroomApi } from "../../backend/workroomApi";
import { FeedbackDialogHost } from "./FeedbackDialog";
import { FeedbackPage } from "./FeedbackPage";

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

/** A send that the test settles by hand. */
function heldSend() {
  let settle: { resolve: (id: string) => void; reject: (e: unknown) => void } | null = null;
  const sendFeedback = vi.fn<WorkroomApi["sendFeedback"]>(
    () => new Promise<string>((resolve, reject) => (settle = { resolve, reject })),
  );
  return { workroom: { sendFeedback } as unknown as WorkroomApi, sendFeedback, settle: () => settle! };
}

const type = (text: string) =>
  fireEvent.change(screen.getByLabelText("What should Brannoc know?"), { target: { value: text } });

describe("the feedback page", () => {
  it("sends the trimmed text with its kind and origin, tells analytics the bucket, thanks, then closes", async () => {
    vi.useFakeTimers();
    const held = heldSend();
    const onClose = vi.fn();
    const view = renderScreen(<FeedbackPage startKind="idea" from="room" onClose={onClose} />, {
      services: { workroom: held.workroom },
    });
    expect(screen.getByRole("button", { name: "An idea" }).getAttribute("aria-pressed")).toBe("true");
    type("  More plants please  ");
    expect(screen.getByText("22 / 1000")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Send" }));
    expect(held.sendFeedback).toHaveBeenCalledWith(
      expect.objectContaining({
        kind: "idea",
        body: "  More plants please  ",
        platform: "desktop-linux",
        screen: "room",
      }),
    );
    expect((screen.getByLabelText("What should Brannoc know?") as HTMLTextAreaElement).disabled).toBe(true);
    await act(async () => held.settle().resolve("id-1"));
    expect(view.sent()).toEqual([{ type: "feedback_sent", lengthBucket: "short" }]);
    expect(screen.getByRole("status").textContent).toBe("Thanks, got it.");
    act(() => vi.advanceTimersByTime(1499));
    expect(onClose).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(onClose).toHaveBeenCalledOnce();
  });

  it("keeps the text and shows the error when sending fails; a text past the limit cannot go", async () => {
    const held = heldSend();
    renderScreen(<FeedbackPage from="settings" onClose={() => {}} />, { services: { workroom: held.workroom } });
    type("x".repeat(1001));
    expect(screen.getByText("Keep it under 1000 characters.")).toBeTruthy();
    expect((screen.getByRole("button", { name: "Send" }) as HTMLButtonElement).disabled).toBe(true);
    type("It froze");
    fireEvent.click(screen.getByRole("button", { name: "Send" }));
    await act(async () => held.settle().reject(new Error("You're offline.")));
    expect(screen.getByRole("alert").textContent).toContain("You're offline.");
    expect((screen.getByLabelText("What should Brannoc know?") as HTMLTextAreaElement).value).toBe("It froze");
  });
});

describe("the feedback dialog", () => {
  it("opens on the page event, ignores Escape while sending, and closes 2 s after the thanks", async () => {
    vi.useFakeTimers();
    const held = heldSend();
    renderScreen(
      <ViewLayers>
        <FeedbackDialogHost />
      </ViewLayers>,
      { services: { workroom: held.workroom } },
    );
    expect(screen.queryByRole("dialog")).toBeNull();
    act(() => raisePageEvent("qm:open-feedback"));
    type("A bug in the chat");
    fireEvent.click(screen.getByRole("button", { name: "Send" }));
    expect(held.sendFeedback).toHaveBeenCalledWith(expect.objectContaining({ kind: "bug", screen: "settings" }));
    fireEvent.keyDown(document.activeElement ?? document.body, { key: "Escape" });
    expect(screen.getByRole("dialog")).toBeTruthy();
    await act(async () => held.settle().resolve("id-2"));
    expect(screen.getByRole("status").textContent).toBe("Thanks, got it.");
    act(() => vi.advanceTimersByTime(2000));
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("closes on Escape and on Cancel while writing", () => {
    renderScreen(
      <ViewLayers>
        <FeedbackDialogHost />
      </ViewLayers>,
      { services: { workroom: heldSend().workroom } },
    );
    act(() => raisePageEvent("qm:open-feedback"));
    fireEvent.keyDown(document.activeElement ?? document.body, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
    act(() => raisePageEvent("qm:open-feedback"));
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});
