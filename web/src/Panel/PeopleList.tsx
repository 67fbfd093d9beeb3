// Who is in the room, stuck and celebrating first, with one-click "On it"
// and "Cheer" and a short undo window after each.

import { useEffect, useRef, useState, type CSSProperties } from "react";
import { msLeft, minutesLeftRounded } from "../shared/focus";
import { CharacterImage } from "../shared/looks";
import { useWakeClock } from "../shared/sharedClock";
import type { Buddy, FocusSession, OverlayResult, PanelCommand } from "../shared/snapshot";
import { StatusChip } from "../shared/statusBar/StatusChip";
import { displayName, toneStyle, topRows } from "../shared/statusWords";
import { Button } from "../ui/Button";
import { LinkButton } from "../ui/Link";
import {
  TAPPED_WORDS,
  applyResult,
  canUndo,
  nextPanelRequestId,
  startTap,
  tickTaps,
  undoLabel,
  undoTap,
  type TapKind,
  type Taps,
} from "./taps";

export interface PeopleListProps {
  buddies: readonly Buddy[];
  holdsDesk: boolean;
  cheeredUsers: readonly string[];
  overlayResult: OverlayResult | null;
  focusing: Readonly<Record<string, FocusSession>>;
  send: (command: PanelCommand) => void;
  hide: () => void;
}

function focusEnds(buddies: readonly Buddy[], focusing: PeopleListProps["focusing"]): number[] {
  const ends: number[] = [];
  for (const b of buddies) {
    const until = focusing[b.userId]?.until;
    const at = until ? Date.parse(until) : NaN;
    if (Number.isFinite(at)) ends.push(at);
  }
  return ends;
}

export function PeopleList({ buddies, holdsDesk, cheeredUsers, overlayResult, focusing, send, hide }: PeopleListProps) {
  const [taps, setTaps] = useState<Taps>({});
  const { rows, more } = topRows(buddies);
  const now = useWakeClock(focusEnds(rows, focusing));

  useEffect(() => setTaps((t) => applyResult(t, overlayResult)), [overlayResult]);

  const ticking = Object.keys(taps).length > 0;
  useEffect(() => {
    if (!ticking) return;
    const timer = setInterval(() => setTaps((t) => tickTaps(t)), 1000);
    return () => clearInterval(timer);
  }, [ticking]);

  const sendRef = useRef(send);
  sendRef.current = send;
  const act = (kind: TapKind, userId: string, withTap: boolean) => {
    const requestId = nextPanelRequestId();
    if (withTap) setTaps((t) => startTap(t, kind, userId, requestId));
    sendRef.current({ type: kind, userId, requestId } as PanelCommand);
  };
  const undo = (userId: string) => {
    const tap = taps[userId];
    if (!tap || !canUndo(tap)) return;
    setTaps((t) => undoTap(t, userId));
    sendRef.current({ type: "undo_reply", requestId: tap.requestId });
  };

  if (buddies.length === 0) return <p className="panel-empty">Nobody at a desk yet.</p>;

  return (
    <div className="panel-people">
      <ul>
        {rows.map((buddy) => {
          const tone = toneStyle(buddy);
          const session = focusing[buddy.userId];
          const left = session ? msLeft(session, now) : null;
          const minutesLeft = left === null ? null : minutesLeftRounded(left);
          const tap = taps[buddy.userId];
          const live = tap && tap.phase !== "failed" ? tap : null;
          const cheered = cheeredUsers.includes(buddy.userId);
          return (
            <li
              key={buddy.userId}
              className={`panel-person${tone.tone === "away" ? " away" : ""}`}
              data-tone={tone.tone}
            >
              <span className="panel-head" style={{ "--tone": tone.colour } as CSSProperties}>
                <CharacterImage kind="head" look={buddy.look} avatarId={buddy.avatarId} name={buddy.name} alt="" />
              </span>
              <span className="panel-person-body">
                <span className="panel-person-line">
                  <span className="panel-person-name">{buddy.isMe ? `${buddy.name} (you)` : displayName(buddy)}</span>
                  <StatusChip
                    status={buddy.status}
                    focusing={buddy.focusing}
                    focusMinutesLeft={minutesLeft}
                    size="sm"
                  />
                </span>
                {buddy.text.trim() !== "" && (
                  <span className="panel-person-text" title={buddy.text}>
                    {buddy.text}
                  </span>
                )}
                {tap?.error && <span className="panel-tap-error">{tap.error}</span>}
              </span>
              {holdsDesk && !buddy.isMe && (
                <span className={`panel-person-actions${live ? " is-tapped" : ""}`}>
                  {live ? (
                    <>
                      <span className="panel-tapped">{TAPPED_WORDS[live.kind]}</span>
                      <Button size="sm" variant="quiet" disabled={!canUndo(live)} onClick={() => undo(buddy.userId)}>
                        {undoLabel(live)}
                      </Button>
                    </>
                  ) : buddy.status === "needs_hand" ? (
                    <Button size="sm" variant="help" data-tone="stuck" onClick={() => act("on_it", buddy.userId, true)}>
                      On it
                    </Button>
                  ) : buddy.status === "celebrating" ? (
                    <Button
                      size="sm"
                      variant="cheer"
                      data-tone="win"
                      aria-pressed={cheered}
                      onClick={() => act("cheer", buddy.userId, !cheered)}
                    >
                      {cheered ? "Cheered" : "Cheer"}
                    </Button>
                  ) : null}
                </span>
              )}
            </li>
          );
        })}
      </ul>
      {more && (
        <LinkButton
          className="panel-more"
          onClick={() => {
            sendRef.current({ type: "open_people" });
            hide();
          }}
        >
          {more}
        </LinkButton>
      )}
    </div>
  );
}
