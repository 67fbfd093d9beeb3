// The quick reply that opens on a desk figure's status bubble: a few chips
// that act or answer at once, and a short reply field.

import { CharacterImage } from "../../shared/looks";
import type { Dock, PlacedPanel } from "../../shared/overlayLayout";
import type { CSSProperties } from "react";
import type { Buddy } from "../../shared/snapshot";
import { pillWord, replyPlaceholder, toneStyle } from "../../shared/statusWords";
import type { ReplyTarget } from "../../shared/quickActions/quickActions";
import { quickChips, type QuickChip } from "./cardActions";
import { TAPPED_WORDS, canUndo, undoLabel } from "../../shared/quickActions/quickActions";
import { ReplyField } from "./ReplyField";
import type { QuickActions } from "./useQuickActions";
import { Chip, type Tone } from "../../ui/Pill";
import "../../shared/overlayWidget/widget.css";
import "./cards.css";

/** An action chip answers in the tone of what it answers. */
function chipTone(buddy: Buddy): Tone {
  if (buddy.status === "needs_hand") return "stuck";
  if (buddy.status === "celebrating") return "win";
  return "neutral";
}

export const CARET_INSET = 16;

export interface QuickReplyProps {
  buddy: Buddy;
  target: ReplyTarget;
  /** The user holds a desk (seated or away). */
  holdsDesk: boolean;
  dock: Dock;
  /** The placed quick panel: its rectangle and the x it points at, in window coordinates. */
  panel: Pick<PlacedPanel, "rect" | "anchorX">;
  focusMinutesLeft: number | null;
  actions: QuickActions;
  /** Closes every pop-up. */
  onClose: () => void;
}

/** The caret's x within the panel: under the anchor, kept 16 inside the panel's edges. */
export function caretX(panel: Pick<PlacedPanel, "rect" | "anchorX">): number {
  const { rect } = panel;
  const x = (panel.anchorX ?? rect.x + rect.w / 2) - rect.x;
  return Math.max(CARET_INSET, Math.min(x, rect.w - CARET_INSET));
}

export function QuickReply({
  buddy,
  target,
  holdsDesk,
  dock,
  panel,
  focusMinutesLeft,
  actions,
  onClose,
}: QuickReplyProps) {
  const { tap, reply, cheer } = actions;
  const myTap = tap && tap.userId === buddy.userId ? tap : null;
  const myReply = reply && reply.userId === buddy.userId && reply.surface === "quick" ? reply : null;
  const open = { userId: buddy.userId, target, surface: "quick" as const };
  const typing = myReply?.phase === "typing" || myReply?.phase === "failed";

  const startWriting = () => {
    if (!myReply) actions.openReply(buddy.userId, target, "quick");
  };

  const chip = (c: QuickChip) => {
    if (c.kind === "action") actions.act(c.action, buddy.userId);
    else actions.sendReply(c.label, open);
  };

  const sending = myReply?.phase === "sending";
  const sent = myReply?.phase === "sent";
  const text = myReply?.text ?? "";
  const error = myReply?.error ?? myTap?.error ?? (cheer?.userId === buddy.userId ? cheer.error : null);
  const caretDown = dock === "up";

  return (
    <div className="quick-reply" role="dialog" aria-label={`Reply to ${buddy.name}`}>
      <span
        className={`quick-caret ${caretDown ? "is-down" : "is-up"}`}
        style={{ left: caretX(panel) }}
        aria-hidden="true"
      />
      <div className="quick-head">
        <span className="card-avatar" style={{ "--tone": toneStyle(buddy).colour } as CSSProperties}>
          <CharacterImage kind="head" look={buddy.look} avatarId={buddy.avatarId} name={buddy.name} />
        </span>
        <div className="card-who">
          <div className="quick-name">
            {buddy.name}{" "}
            <span className="quick-pill" style={{ color: toneStyle(buddy).buttonColour }}>
              {pillWord(buddy, focusMinutesLeft)}
            </span>
          </div>
          {buddy.text.trim() !== "" && (
            <div className="quick-status" title={buddy.text}>
              {buddy.text}
            </div>
          )}
        </div>
      </div>
      {myTap ? (
        <div className="quick-tapped">
          <span className="card-tapped-word">{TAPPED_WORDS[myTap.kind]}</span>
          <Chip onClick={actions.undo} disabled={!canUndo(myTap)}>
            {undoLabel(myTap)}
          </Chip>
        </div>
      ) : sent ? (
        <div className="reply-sent">Sent</div>
      ) : (
        <div className="quick-chips">
          {quickChips(buddy, holdsDesk).map((c) => (
            <Chip
              key={c.label}
              tone={c.kind === "action" ? chipTone(buddy) : "neutral"}
              className={c.kind === "action" ? "is-action" : undefined}
              disabled={sending}
              onClick={() => chip(c)}
            >
              {c.label}
            </Chip>
          ))}
        </div>
      )}
      {!sent && (
        <ReplyField
          className="quick-field"
          text={text}
          placeholder={replyPlaceholder(buddy.name)}
          writing={typing}
          sending={sending}
          sendLabel={sending ? "Sending…" : "Send"}
          onStartWriting={startWriting}
          onType={actions.typeReply}
          onSend={() => actions.sendReply(undefined, open)}
          onEscape={onClose}
        />
      )}
      {error && (
        <div className="quick-error" role="alert">
          {error}
        </div>
      )}
    </div>
  );
}
