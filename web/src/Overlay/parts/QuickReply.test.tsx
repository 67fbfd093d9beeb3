import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { AppCommand, Buddy, OverlayResult } from "../../shared/snapshot";
import { installShell, removeShell, settle, type FakeShell } from "../../testing/fakeShell";
import type { ReplyTarget } from "../../shared/quickActions/quickActions";
import { QuickReply, caretX } from "./QuickReply";
import { useQuickActions, type QuickActions } from "./useQuickActions";
import { makeBuddy } from "../../testing/factories";

const buddy = (extra: Partial<Buddy> = {}): Buddy =>
  makeBuddy({ userId: "b", name: "Bo", status: "needs_hand", text: "webhook 400", ...extra });
const panel = { rect: { x: 20, y: 10, w: 256, h: 172 }, anchorX: 100 };

let actions: QuickActions;
function Harness({
  b,
  target = "stuck",
  result = null,
  sent,
  holdsDesk = true,
}: {
  b: Buddy;
  target?: ReplyTarget;
  result?: OverlayResult | null;
  sent: AppCommand[];
  holdsDesk?: boolean;
}) {
  actions = useQuickActions({
    result,
    cheeredUsers: [],
    pokeReady: {},
    openUserId: b.userId,
    onClose: () => {},
    onToast: () => {},
    send: (c) => sent.push(c),
  });
  return (
    <QuickReply
      buddy={b}
      target={target}
      holdsDesk={holdsDesk}
      dock="up"
      panel={panel}
      focusMinutesLeft={null}
      actions={actions}
      onClose={() => {}}
    />
  );
}

let shell: FakeShell;
beforeEach(() => {
  vi.useFakeTimers();
  shell = installShell("overlay");
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  removeShell();
});

const chipLabels = () => [...document.querySelectorAll(".quick-chips button")].map((b) => b.textContent);

describe("quick reply", () => {
  it.each([
    ["needs_hand", true, ["On it", "Want to pair?", "Hit this too", "What've you tried?"]],
    ["needs_hand", false, ["Want to pair?", "Hit this too", "What've you tried?"]],
    ["celebrating", true, ["Cheer", "Congrats!", "How did you do it?"]],
    ["working", true, []],
  ] as const)("a %s buddy (holds a desk: %s) offers %j", (status, holdsDesk, chips) => {
    render(<Harness b={buddy({ status })} sent={[]} holdsDesk={holdsDesk} />);
    expect(chipLabels()).toEqual(chips);
  });

  it("a text chip sends its text as a quick reply at once, then shows Sent", () => {
    const sent: AppCommand[] = [];
    const b = buddy();
    const view = render(<Harness b={b} sent={sent} />);
    fireEvent.click(screen.getByRole("button", { name: "Want to pair?" }));
    const requestId = (sent[0] as { requestId: string }).requestId;
    expect(sent).toEqual([{ type: "send_reply", userId: "b", target: "stuck", text: "Want to pair?", requestId }]);
    expect(actions.reply?.surface).toBe("quick");
    view.rerender(<Harness b={b} sent={sent} result={{ requestId, kind: "reply", userId: "b", ok: true }} />);
    expect(screen.getByText("Sent")).toBeTruthy();
  });

  it("a chip answers this buddy even when a reply to someone else was left open", () => {
    const sent: AppCommand[] = [];
    render(<Harness b={buddy({ status: "celebrating" })} target="status" sent={sent} />);
    act(() => actions.openReply("someone-else", "stuck", "card"));
    act(() => actions.typeReply("half a thought"));
    fireEvent.click(screen.getByRole("button", { name: "Congrats!" }));
    expect(sent).toEqual([
      expect.objectContaining({ type: "send_reply", userId: "b", target: "status", text: "Congrats!" }),
    ]);
  });

  it("an action chip acts like the card button and gives way to the undo chip", () => {
    const sent: AppCommand[] = [];
    render(<Harness b={buddy()} sent={sent} />);
    fireEvent.click(screen.getByRole("button", { name: "On it" }));
    expect(sent).toEqual([{ type: "on_it", userId: "b", requestId: expect.stringMatching(/^ov-\d+-\d+$/) }]);
    expect(screen.getByText("You're on it")).toBeTruthy();
    expect((screen.getByRole("button", { name: "Undo · 5" }) as HTMLButtonElement).disabled).toBe(true);
  });

  it("types into the field with the keyboard taken, sends the trimmed text, and never sends blanks", async () => {
    const sent: AppCommand[] = [];
    const b = buddy();
    const view = render(<Harness b={b} sent={sent} />);
    const field = screen.getByPlaceholderText("Reply to Bo…") as HTMLInputElement;
    const send = () => screen.getByRole("button", { name: /^Send/ }) as HTMLButtonElement;

    fireEvent.change(field, { target: { value: "   " } });
    await act(settle);
    expect(shell.invoke).toHaveBeenLastCalledWith("overlay_set_key_focus", { on: true });
    expect(send().disabled).toBe(true);
    fireEvent.keyDown(field, { key: "Enter" });
    expect(sent).toEqual([]);

    fireEvent.change(field, { target: { value: "  try the staging key  " } });
    expect(send().disabled).toBe(false);
    fireEvent.click(send());
    expect(sent).toEqual([
      expect.objectContaining({ type: "send_reply", userId: "b", target: "stuck", text: "try the staging key" }),
    ]);
    expect(send().textContent).toBe("Sending…");
    expect(send().disabled).toBe(true);
    expect(field.disabled).toBe(true);
    await act(settle);
    expect(shell.invoke).toHaveBeenLastCalledWith("overlay_set_key_focus", { on: false });

    const requestId = (sent[0] as { requestId: string }).requestId;
    view.rerender(
      <Harness
        b={b}
        sent={sent}
        result={{ requestId, kind: "reply", userId: "b", ok: false, message: "Room is closed" }}
      />,
    );
    expect(screen.getByRole("alert").textContent).toBe("Room is closed");
  });

  it("keeps the caret under the anchor, 16 inside the panel's edges", () => {
    expect(caretX(panel)).toBe(80);
    expect(caretX({ ...panel, anchorX: 25 })).toBe(16);
    expect(caretX({ ...panel, anchorX: 400 })).toBe(240);
    render(<Harness b={buddy()} sent={[]} />);
    const caret = document.querySelector<HTMLElement>(".quick-caret")!;
    expect(caret.style.left).toBe("80px");
    expect(caret.className).toContain("is-down");
  });
});
