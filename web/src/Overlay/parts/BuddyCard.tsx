// The desk style's card for one buddy: their state, the actions their status
// allows, a reply field, and the tap's undo window.

import { useEffect, useRef } from "react";
import { CharacterImage } from "../../shared/looks";
import type { Buddy } from "../../shared/snapshot";
import { OPEN_LINK_TEXT, QUICK_ACTION, justSatText, replyPlaceholder, toneStyle } from "../../shared/statusWords";
import {
  ACTION_LABELS,
  cardActions,
  cardPill,
  justSatDown,
  openPersonView,
  replySuggestions,
  replyTargetOf,
  type CardAction,
  type CardContext,
} from "./cardActions";
import { TAPPED_WORDS, canUndo, cheerShown, undoLabel } from "../../shared/quickActions/quickActions";
import type { QuickActions } from "./useQuickActions";

export interface BuddyCardProps {
  buddy: Buddy;
  context: CardContext;
  focusMinutesLeft: number | null;
  cheeredUsers: readonly string[] | undefined;
  actions: QuickActions;
  /** Closes every pop-up. */
  onClose: () => void;
  onOpenPerson: (userId: string, view: "stuck" | "status") => void;
  onJoinFocus: (userId: string) => void;
}

export function BuddyCard({
  buddy,
  context,
  focusMinutesLeft,
  cheeredUsers,
  actions,
  onClose,
  onOpenPerson,
  onJoinFocus,
}: BuddyCardProps) {
  const tone = toneStyle(buddy);
  const { tap, reply, cheer } = actions;
  const myTap = tap && tap.userId === buddy.userId ? tap : null;
  const myReply = reply && reply.userId === buddy.userId && reply.surface === "card" ? reply : null;
  const cheered = cheerShown(cheer, buddy.userId, cheeredUsers);
  const field = useRef<HTMLInputElement>(null);
  const typing = myReply?.phase === "typing" || myReply?.phase === "failed";
  useEffect(() => {
    if (typing) field.current?.focus();
  }, [typing]);

  const statusLine = justSatDown(buddy, context) ? justSatText(buddy.profession) : buddy.text;

  const press = (action: CardAction) => {
    if (action === "reply") {
      const target = replyTargetOf(buddy);
      if (target) actions.openReply(buddy.userId, target, "card");
    } else if (action === "poke") actions.poke(buddy);
    else if (action === "join_focus") onJoinFocus(buddy.userId);
    else actions.act(action, buddy.userId);
  };

  const error = myReply ? myReply.error : (myTap?.error ?? (cheer?.userId === buddy.userId ? cheer.error : null));

  return (
    <div className="buddy-card" role="dialog" aria-label={buddy.name}>
      <div className="card-band" style={{ background: tone.colour }}>
        <span className="card-pill">
          {tone.icon && <span aria-hidden="true">{tone.icon}</span>}
          {cardPill(buddy, context.now, focusMinutesLeft)}
        </span>
      </div>
      <div className="card-head">
        <CharacterImage kind="head" look={buddy.look} avatarId={buddy.avatarId} name={buddy.name} />
        <div>
          <div className="card-name">{buddy.name}</div>
          {statusLine && <div className="card-status">{statusLine}</div>}
        </div>
      </div>
      {myReply ? (
        <div className="card-reply">
          <div className="reply-chips">
            {replySuggestions(buddy).map((text) => (
              <button
                key={text}
                type="button"
                onClick={() => {
                  actions.typeReply(text);
                  requestAnimationFrame(() => field.current?.setSelectionRange(text.length, text.length));
                  field.current?.focus();
                }}
              >
                {text}
              </button>
            ))}
          </div>
          {myReply.phase === "sent" ? (
            <div className="reply-sent">Sent</div>
          ) : (
            <input
              ref={field}
              value={myReply.text}
              maxLength={QUICK_ACTION.replyMax}
              placeholder={replyPlaceholder(buddy.name)}
              disabled={myReply.phase === "sending"}
              onChange={(e) => actions.typeReply(e.target.value)}
              onKeyDown={(e) => {
                if (e.key === "Enter") actions.sendReply();
                if (e.key === "Escape") onClose();
              }}
            />
          )}
        </div>
      ) : myTap ? (
        <div className="card-tapped">
          <span>{TAPPED_WORDS[myTap.kind]}</span>
          <button type="button" disabled={!canUndo(myTap)} onClick={actions.undo}>
            {undoLabel(myTap)}
          </button>
        </div>
      ) : (
        <div className="card-actions">
          {cardActions(buddy, context).map(({ action, primary }) => {
            const isCheer = action === "cheer";
            return (
              <button
                key={action}
                type="button"
                className={primary ? "is-primary" : undefined}
                aria-pressed={isCheer ? cheered : undefined}
                onClick={() => press(action)}
              >
                {isCheer && cheered ? "Cheered" : ACTION_LABELS[action]}
              </button>
            );
          })}
        </div>
      )}
      <div className="card-foot">
        {error ? (
          <span className="card-error" role="alert">
            {error}
          </span>
        ) : (
          <button
            type="button"
            className="card-link"
            onClick={() => {
              onClose();
              onOpenPerson(buddy.userId, openPersonView(buddy));
            }}
          >
            {OPEN_LINK_TEXT}
          </button>
        )}
      </div>
    </div>
  );
}
