// The desk style's card for one buddy: their state, the actions their status
// allows, a reply field, and the tap's undo window.

import { useEffect, useRef, type CSSProperties } from "react";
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
import { Button, type ButtonVariant } from "../../ui/Button";
import { TextField } from "../../ui/Field";
import { LinkButton } from "../../ui/Link";
import { Chip } from "../../ui/Pill";
import "./cards.css";

/** The card's main action in the tone of what it answers: help for the stuck, cheer for a win. */
function primaryVariant(action: CardAction): ButtonVariant {
  if (action === "on_it") return "help";
  if (action === "cheer") return "cheer";
  return "primary";
}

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
        <span className="card-avatar" style={{ "--tone": tone.colour } as CSSProperties}>
          <CharacterImage kind="head" look={buddy.look} avatarId={buddy.avatarId} name={buddy.name} />
        </span>
        <div className="card-who">
          <div className="card-name">{buddy.name}</div>
          {statusLine && (
            <div className="card-status" title={statusLine}>
              {statusLine}
            </div>
          )}
        </div>
      </div>
      {myReply ? (
        <div className="card-reply">
          <div className="reply-chips">
            {replySuggestions(buddy).map((text) => (
              <Chip
                key={text}
                onClick={() => {
                  actions.typeReply(text);
                  requestAnimationFrame(() => field.current?.setSelectionRange(text.length, text.length));
                  field.current?.focus();
                }}
              >
                {text}
              </Chip>
            ))}
          </div>
          {myReply.phase === "sent" ? (
            <div className="reply-sent">Sent</div>
          ) : (
            <TextField
              ref={field}
              label={replyPlaceholder(buddy.name)}
              hideLabel
              className="overlay-field"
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
          <span className="card-tapped-word">{TAPPED_WORDS[myTap.kind]}</span>
          <Button size="sm" variant="secondary" disabled={!canUndo(myTap)} onClick={actions.undo}>
            {undoLabel(myTap)}
          </Button>
        </div>
      ) : (
        <div className="card-actions">
          {cardActions(buddy, context).map(({ action, primary }) => {
            const isCheer = action === "cheer";
            return (
              <Button
                key={action}
                size="sm"
                variant={primary ? primaryVariant(action) : "secondary"}
                aria-pressed={isCheer ? cheered : undefined}
                onClick={() => press(action)}
              >
                {isCheer && cheered ? "Cheered" : ACTION_LABELS[action]}
              </Button>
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
          <LinkButton
            className="card-link"
            onClick={() => {
              onClose();
              onOpenPerson(buddy.userId, openPersonView(buddy));
            }}
          >
            {OPEN_LINK_TEXT}
          </LinkButton>
        )}
      </div>
    </div>
  );
}
