import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { AppCommand, ChatLine, ChatState, OverlayResult } from "../../shared/snapshot";
import { DEFAULT_SNAPSHOT } from "../../shared/snapshot";
import { installShell, removeShell } from "../../testing/fakeShell";
import { MiniChat, lineTime } from "./MiniChat";
import { miniChatHeight, miniChatLines } from "./miniChatSize";
import { useQuickActions } from "./useQuickActions";
import { makeChatLine } from "../../testing/factories";

const line = (id: string, authorId: string | null, extra: Partial<ChatLine> = {}): ChatLine =>
  makeChatLine({ id, roomId: "r", authorId, body: `line ${id}`, createdAt: "2024-05-01T10:07:00Z", ...extra });
const chatOf = (items: ChatLine[]): ChatState => ({
  ...DEFAULT_SNAPSHOT.chat,
  roomId: "r",
  items,
  authors: {
    b: { name: "  Bo  ", avatarId: 3, look: null, seat: 1 },
    blank: { name: " ", avatarId: 2, look: null, seat: 2 },
  },
  meId: "me",
});

function Harness({
  chat,
  sent,
  result = null,
  onClose = () => {},
}: {
  chat: ChatState;
  sent: AppCommand[];
  result?: OverlayResult | null;
  onClose?: () => void;
}) {
  const actions = useQuickActions({
    result,
    cheeredUsers: [],
    pokeReady: {},
    openUserId: null,
    onClose,
    onToast: () => {},
    send: (c) => sent.push(c),
  });
  return (
    <MiniChat
      chat={chat}
      myId="me"
      replyTo={{ userId: "b", lineId: "n" }}
      actions={actions}
      onClose={onClose}
      send={(c) => sent.push(c)}
    />
  );
}

beforeEach(() => installShell("overlay"));
afterEach(() => {
  cleanup();
  removeShell();
});

const marks = (sent: AppCommand[]) => sent.filter((c) => c.type === "chat_mark_read").length;

describe("mini chat", () => {
  it("shows the last eight chat lines with their authors and picks out the notice's line", () => {
    const items = [
      ...Array.from({ length: 6 }, (_, i) => line(`old${i}`, "b")),
      line("sys", "b", { kind: "system" }),
      line("mine", "me"),
      line("gone", null),
      line("blank", "blank"),
      line("stranger", "x"),
      line("n", "b", { body: "can someone look?" }),
    ];
    render(<Harness chat={chatOf(items)} sent={[]} />);
    const rows = [...document.querySelectorAll<HTMLElement>(".mini-chat-line")];
    expect(rows.map((r) => r.dataset.lineId)).toEqual([
      "old3",
      "old4",
      "old5",
      "mine",
      "gone",
      "blank",
      "stranger",
      "n",
    ]);
    expect(rows.map((r) => r.querySelector(".mini-chat-author")!.textContent)).toEqual([
      "Bo",
      "Bo",
      "Bo",
      "You",
      "Former quillmoor",
      "Someone",
      "Someone",
      "Bo",
    ]);
    expect(document.querySelector(".is-highlight")?.getAttribute("data-line-id")).toBe("n");
    // Others' lines carry an avatar; the user's own do not.
    expect(rows.map((r) => r.querySelector(".mini-chat-avatar") !== null)).toEqual([
      true,
      true,
      true,
      false,
      true,
      true,
      true,
      true,
    ]);
    expect(screen.getByRole("log", { name: "Recent messages" })).toBeTruthy();
  });

  it.each([
    ["sending", "Sending…"],
    ["failed", "Not sent"],
  ] as const)("a %s line's time reads %j", (status, text) => {
    expect(lineTime({ status, createdAt: "2024-05-01T10:07:00Z" })).toBe(text);
  });
  it("an unreadable time is empty; a readable one has two-digit minutes", () => {
    expect(lineTime({ status: "sent", createdAt: "nonsense" })).toBe("");
    expect(lineTime({ status: "sent", createdAt: "2024-05-01T10:07:00Z" })).toMatch(/:07/);
  });

  it("marks the chat read on opening, on each new sent line, and once more on closing", () => {
    const sent: AppCommand[] = [];
    const items = [line("a", "b"), line("n", "b")];
    const view = render(<Harness chat={chatOf(items)} sent={sent} />);
    expect(marks(sent)).toBe(1);
    // The user's own line still on its way is not a new sent line.
    view.rerender(<Harness chat={chatOf([...items, line("p", "me", { status: "sending" })])} sent={sent} />);
    expect(marks(sent)).toBe(1);
    view.rerender(<Harness chat={chatOf([...items, line("p", "me"), line("c", "b")])} sent={sent} />);
    expect(marks(sent)).toBe(2);
    view.unmount();
    expect(marks(sent)).toBe(3);
  });

  it("sends a chat reply and stays open with an empty field for the next line", () => {
    const sent: AppCommand[] = [];
    const chat = chatOf([line("n", "b")]);
    const view = render(<Harness chat={chat} sent={sent} />);
    const field = screen.getByPlaceholderText("Reply in chat") as HTMLInputElement;
    fireEvent.change(field, { target: { value: "   " } });
    expect((screen.getByRole("button", { name: "Send" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(field, { target: { value: "  on my way " } });
    fireEvent.keyDown(field, { key: "Enter" });
    const reply = sent.find((c) => c.type === "send_chat_reply") as Extract<AppCommand, { type: "send_chat_reply" }>;
    expect(reply).toEqual({
      type: "send_chat_reply",
      userId: "b",
      text: "on my way",
      requestId: expect.stringMatching(/^ov-/),
    });
    expect(field.disabled).toBe(true);
    view.rerender(
      <Harness chat={chat} sent={sent} result={{ requestId: reply.requestId, kind: "reply", userId: "b", ok: true }} />,
    );
    expect(field.disabled).toBe(false);
    expect(field.value).toBe("");
    expect(screen.getByRole("dialog", { name: "Room chat" })).toBeTruthy();
  });

  it("Open chat closes everything and opens the chat", () => {
    const sent: AppCommand[] = [];
    const onClose = vi.fn();
    render(<Harness chat={chatOf([line("n", "b")])} sent={sent} onClose={onClose} />);
    fireEvent.click(screen.getByRole("button", { name: "Open chat" }));
    expect(onClose).toHaveBeenCalled();
    expect(sent.at(-1)).toEqual({ type: "open_chat" });
  });

  it("is as tall as its lines need, within 150 and 320", () => {
    const lines = miniChatLines([line("a", "b", { body: "x".repeat(70) }), line("b", "b", { body: "one\ntwo" })]);
    // 98 + (16 + 17 × 3 + 8) + (16 + 17 × 2 + 8)
    expect(miniChatHeight(lines)).toBe(231);
  });
});
