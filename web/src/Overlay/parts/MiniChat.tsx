// The room chat in small, opened from a chat notice: the last few lines with
// the notice's line picked out, and a field to answer without leaving the
// overlay. It marks the chat read while it shows new lines.

import { useEffect, useLayoutEffect, useRef } from "react";
import { CharacterImage } from "../../shared/looks";
import type { AppCommand, ChatLine, ChatState } from "../../shared/snapshot";
import { useSend } from "../../shared/snapshotSlice";
import { miniChatLines } from "./miniChatSize";
import { ReplyField } from "./ReplyField";
import type { QuickActions } from "./useQuickActions";
import { Button } from "../../ui/Button";
import "../../shared/overlayWidget/widget.css";
import "./cards.css";

export const FORMER_MEMBER = "Former quillmoor";

export interface MiniChatProps {
  chat: ChatState;
  /** The user's id: the snapshot's me, else the chat's meId. */
  myId: string | null;
  /** The notice the mini chat was opened from. */
  replyTo: { userId: string; lineId: string };
  actions: QuickActions;
  /** Closes every pop-up. */
  onClose: () => void;
  send?: (command: AppCommand) => void;
}

export function authorName(
  line: Pick<ChatLine, "authorId">,
  chat: Pick<ChatState, "authors">,
  myId: string | null,
): string {
  if (line.authorId === null) return FORMER_MEMBER;
  if (line.authorId === myId) return "You";
  return chat.authors[line.authorId]?.name?.trim() || "Someone";
}

export function lineTime(line: Pick<ChatLine, "status" | "createdAt">): string {
  if (line.status === "sending") return "Sending…";
  if (line.status === "failed") return "Not sent";
  const at = Date.parse(line.createdAt);
  return Number.isFinite(at) ? new Date(at).toLocaleTimeString([], { hour: "numeric", minute: "2-digit" }) : "";
}

export function MiniChat({ chat, myId, replyTo, actions, onClose, send: sendGiven }: MiniChatProps) {
  const busSend = useSend();
  const send = sendGiven ?? busSend;
  const lines = miniChatLines(chat.items);
  const { reply } = actions;
  const myReply = reply && reply.userId === replyTo.userId && reply.surface === "chat" ? reply : null;
  const open = { userId: replyTo.userId, target: "status" as const, surface: "chat" as const };
  const log = useRef<HTMLDivElement>(null);

  const lastId = lines[lines.length - 1]?.id ?? null;
  useLayoutEffect(() => {
    if (log.current) log.current.scrollTop = log.current.scrollHeight;
  }, [lastId]);

  // Shown lines are read lines: every new sent line marks the chat read, and
  // closing marks once more for anything that came in meanwhile.
  const sendRef = useRef(send);
  sendRef.current = send;
  const newestSent = [...lines].reverse().find((l) => l.status === "sent")?.id ?? null;
  useEffect(() => {
    if (newestSent !== null) sendRef.current({ type: "chat_mark_read" });
  }, [newestSent]);
  useEffect(() => () => sendRef.current({ type: "chat_mark_read" }), []);

  const typing = myReply?.phase === "typing" || myReply?.phase === "failed";

  const startWriting = () => {
    if (!myReply) actions.openReply(replyTo.userId, "status", "chat");
  };
  const sending = myReply?.phase === "sending";
  const text = myReply?.text ?? "";

  return (
    <div className="mini-chat" role="dialog" aria-label="Room chat">
      <div className="mini-chat-head">
        <span className="mini-chat-title">Room chat</span>
        <Button
          size="sm"
          variant="quiet"
          onClick={() => {
            onClose();
            send({ type: "open_chat" });
          }}
        >
          Open chat
        </Button>
      </div>
      <div ref={log} className="mini-chat-log" role="log" aria-label="Recent messages">
        {lines.map((line) => {
          const mine = line.authorId !== null && line.authorId === myId;
          const author = line.authorId === null ? undefined : chat.authors[line.authorId];
          const classes = [
            "mini-chat-line",
            mine && "is-mine",
            line.id === replyTo.lineId && "is-highlight",
            `is-${line.status}`,
          ]
            .filter(Boolean)
            .join(" ");
          return (
            <div
              key={line.id}
              className={classes}
              data-line-id={line.id}
              aria-current={line.id === replyTo.lineId ? "true" : undefined}
            >
              {!mine && (
                <span className="mini-chat-avatar">
                  <CharacterImage
                    kind="head"
                    look={author?.look ?? null}
                    avatarId={author?.avatarId ?? 1}
                    name={author?.name}
                  />
                </span>
              )}
              <div className="mini-chat-body">
                <div className="mini-chat-meta">
                  <span className="mini-chat-author">{authorName(line, chat, myId)}</span>
                  <span className="mini-chat-time">{lineTime(line)}</span>
                </div>
                <div className="mini-chat-text">{line.body}</div>
              </div>
            </div>
          );
        })}
      </div>
      <ReplyField
        className="mini-chat-field"
        text={text}
        placeholder="Reply in chat"
        writing={typing}
        sending={sending}
        sendLabel="Send"
        onStartWriting={startWriting}
        onType={actions.typeReply}
        onSend={() => actions.sendReply(undefined, open)}
        onEscape={onClose}
      />
      {myReply?.error && (
        <div className="mini-chat-error" role="alert">
          {myReply.error}
        </div>
      )}
    </div>
  );
}
