// The answer's fixed screens: the sender's head, a title and a line, the
// error screens by code, and what a claim led to.

import { raisePageEvent } from "../../../shared/pageEvents";
import { weekdayClockIn } from "../../../shared/time/timeZone";
import { Button } from "../../../ui/Button";
import { buildCalendar, CALENDAR_FILE, calendarUid, downloadCalendar } from "../../invites/calendar";
import type { InviteClipboard } from "../../invites/clipboard";
import { CARD_PICTURES, cardPicture } from "../../invites/inviteSeats";
import { ANSWER_TEXTS as T, outcomeText } from "./answerTexts";
import { DeskRow, type DeskPerson } from "./DeskRow";
import type { Load } from "./FriendInviteAnswer";

export function Head({ avatar }: { avatar: unknown }) {
  const src = cardPicture(CARD_PICTURES.head(avatar));
  return src ? <img className="answer-head" src={src} alt="" /> : <span className="answer-head answer-head--missing" />;
}

export function Message({ title, body }: { title: string; body: string }) {
  return (
    <div className="answer-message">
      <p className="answer-title">{title}</p>
      <p className="answer-body">{body}</p>
    </div>
  );
}

export function errorScreen(code: string): { kind: "own" | "offline" | "gone" | "retry"; title: string; body: string } {
  switch (code) {
    case "own_invite":
      return { kind: "own", title: T.ownTitle, body: T.ownBody };
    case "rate_limited":
      return { kind: "retry", title: T.rateTitle, body: T.rateBody };
    case "network":
      return { kind: "offline", title: T.offlineTitle, body: T.offlineBody };
    case "invite_not_found":
    case "invite_expired":
    case "invite_used_up":
    case "invite_off":
      return { kind: "gone", title: T.goneTitle, body: T.goneBody };
    default:
      return { kind: "retry", title: T.wrongTitle, body: T.wrongBody };
  }
}

export function outcomeScreen(
  load: Extract<Load, { phase: "outcome" }>,
  zone: string,
  token: string,
  close: () => void,
  onRoom: (roomId: string) => void,
  board: InviteClipboard,
  showToast: (text: string) => void,
  now: number,
): { body: React.ReactNode; actions: React.ReactNode } {
  const { preview: p, claim, start } = load;
  const planned = claim.startsAt ? Date.parse(claim.startsAt) : start;
  const room = claim.roomName || p.roomName || T.theRoom;
  const goRoom = () => {
    if (claim.roomId) onRoom(claim.roomId);
    close();
  };
  const done = (
    <Button variant={claim.slotStatus === "planned" ? "secondary" : "primary"} onClick={close}>
      {T.done}
    </Button>
  );
  if (claim.slotStatus === "planned" && planned !== null && p.seatCount !== null) {
    const people: DeskPerson[] = p.memberFirstNames.map((name, i) => ({ name, key: p.memberAvatarKeys[i] ?? null }));
    const code = p.inviteCode;
    const body = (
      <div className="answer-outcome">
        <p className="answer-saved">{T.saved}</p>
        <p className="answer-body">{T.yourDesk(room, weekdayClockIn(planned, zone))}</p>
        <DeskRow theme={p.roomTheme ?? ""} people={people} seatCount={p.seatCount} />
        {code && (
          <div className="answer-code">
            <p className="answer-meta">
              <strong>{T.inviteCode}</strong> {T.tapTile}
            </p>
            <button
              type="button"
              className="answer-code-tiles"
              aria-label={T.inviteCodeLabel(code)}
              onClick={() =>
                board.copyText(code).then(
                  () => showToast(T.codeCopied),
                  () => showToast(T.codeFailed),
                )
              }
            >
              {[...code].map((ch, i) => (
                <span key={i}>{ch}</span>
              ))}
            </button>
          </div>
        )}
      </div>
    );
    const calendar = () =>
      downloadCalendar(
        CALENDAR_FILE,
        buildCalendar(
          {
            uid: calendarUid(claim.sessionId, token),
            startMs: planned,
            minutes: claim.minutes ?? p.minutes ?? 60,
            senderFirstName: p.senderFirstName || claim.senderName.split(" ")[0] || T.yourFriend,
            roomName: room,
          },
          now,
        ),
      );
    return {
      body,
      actions: (
        <>
          {done}
          <Button onClick={calendar}>{T.addToCalendar}</Button>
          <Button variant="primary" onClick={goRoom}>
            {T.joinRoom(room)}
          </Button>
        </>
      ),
    };
  }
  const sender = claim.senderName || p.senderFirstName || T.yourFriend;
  const when = planned !== null ? weekdayClockIn(planned, zone) : null;
  const text = outcomeText({ ...claim, roomName: room }, sender, when);
  const senderName = claim.senderName || p.senderFirstName || null;
  const primary =
    text.primary === "room" ? (
      <Button variant="primary" onClick={goRoom}>
        {T.goToRoom(senderName)}
      </Button>
    ) : text.primary === "plan" ? (
      <Button
        variant="primary"
        onClick={() => {
          raisePageEvent("rarederuza:open-schedule", { roomId: claim.roomId });
          close();
        }}
      >
        {T.planTime}
      </Button>
    ) : null;
  return {
    body: (
      <div className="answer-message">
        <Head avatar={claim.senderAvatarKey ?? p.senderAvatarKey} />
        <p className="answer-title">{text.title}</p>
        {text.body && <p className="answer-body">{text.body}</p>}
      </div>
    ),
    actions: (
      <>
        {primary ? <Button onClick={close}>{T.done}</Button> : done}
        {primary}
      </>
    ),
  };
}
