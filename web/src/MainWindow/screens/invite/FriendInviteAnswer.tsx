// "Friend invite": who invites the user, to which room and at which times;
// the user paints their own free time, picks a start where both are free
// (or none) and accepts. Picks and painting are saved as the user goes, so
// the sender sees them and a later visit starts where this one left off.

import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import type { Range } from "../../../shared/time/freeRanges";
import { dayTimeText, prefillFromSchedule, timeRangeText } from "../../../shared/time/offerRanges";
import { addDays, deviceTimeZone, zoneCity, type DayKey } from "../../../shared/time/timeZone";
import { Button } from "../../../ui/Button";
import { Dialog } from "../../../ui/Dialog";
import { LinkButton } from "../../../ui/Link";
import { Skeleton } from "../../../ui/Spinner";
import { InlineError } from "../../../ui/States";
import { systemClipboard, type InviteClipboard } from "../../invites/clipboard";
import type { InviteClaim, InvitePreview } from "../../invites/inviteRecords";
import { sendInviteEvent } from "../../invites/inviteEvents";
import { CARD_PICTURES, cardPicture } from "../../invites/inviteSeats";
import { INVITE_HOSTS } from "../../invites/inviteLinks";
import { keptStart } from "../../invites/overlaps";
import { PersonInviteError, toPersonInviteError } from "../../invites/personInviteError";
import { useServices } from "../../root/services";
import { ANSWER_TEXTS as T } from "./answerTexts";
import { allOverlaps, answerDays, classifyPreview, freeToSave, membersLine, offsetText, onDays } from "./answerView";
import { DeskRow, HeadRow, type DeskPerson } from "./DeskRow";
import { OverlapPicker } from "./OverlapPicker";
import { errorScreen, Head, Message, outcomeScreen } from "./AnswerScreens";
import "./answer.css";

export const SAVE_AFTER_MS = 900;
export const USER_WAIT_MS = 1500;

export interface FriendInviteAnswerProps {
  token: string;
  source: "link" | "code";
  onDone(): void;
  onRoom(roomId: string): void;
  showToast(text: string): void;
  clipboard?: InviteClipboard;
  /** The clock; fixed when the dialog opens. */
  now?: () => number;
  zone?: string;
}

export type Load =
  | { phase: "loading" }
  | { phase: "error"; code: string }
  | { phase: "ready"; preview: InvitePreview }
  | { phase: "outcome"; preview: InvitePreview; claim: InviteClaim; start: number | null };

function meSlice(s: {
  me: { userId: string; name: string } | null;
  room: { id: string } | null;
  rooms?: { id: string }[];
}) {
  return {
    userId: s.me?.userId ?? null,
    name: s.me?.name ?? null,
    roomId: s.room?.id ?? s.rooms?.[0]?.id ?? null,
    rooms: s.rooms?.length ?? 0,
  };
}

/** The address of an invite token, as a link people can open on the web. */
export function inviteAddress(value: string): string {
  return /^[A-Za-z0-9_-]{43}$/.test(value) ? `https://${INVITE_HOSTS[0] ?? "rarederuza"}/d/${value}` : value;
}

export function FriendInviteAnswer({
  token,
  source,
  onDone,
  onRoom,
  showToast,
  clipboard,
  now: clock = Date.now,
  zone: givenZone,
}: FriendInviteAnswerProps) {
  const { invites, backend, pendingInvites, analytics } = useServices();
  const me = useSnapshotSlice(meSlice);
  const [zone] = useState(() => givenZone ?? deviceTimeZone());
  const [now] = useState(clock);
  const [board] = useState(() => clipboard ?? systemClipboard());
  const [load, setLoad] = useState<Load>({ phase: "loading" });
  const [round, setRound] = useState(0);
  const [mine, setMine] = useState<Record<DayKey, Range[]>>({});
  const [loaded, setLoaded] = useState(false);
  const [start, setStart] = useState<number | null>(null);
  const [changed, setChanged] = useState(0);
  const [busy, setBusy] = useState(false);
  const [inline, setInline] = useState<string | null>(null);
  const prefilled = useRef(false);
  const mySide = useRef<HTMLDivElement>(null);

  const forget = useCallback(() => pendingInvites.clear(), [pendingInvites]);
  const close = useCallback(() => {
    forget();
    onDone();
  }, [forget, onDone]);

  // The preview, again after "Try again" and after a refused start.
  useEffect(() => {
    let live = true;
    invites.preview(token).then(
      (preview) => {
        if (!live) return;
        setLoad({ phase: "ready", preview });
        setStart((was) => was ?? (preview.pickedStart ? Date.parse(preview.pickedStart) : null));
        sendInviteEvent(analytics, { event: "friend_invite_claim_viewed", source });
        if (classifyPreview(preview, now) !== "offer") forget();
      },
      (failure: unknown) => {
        if (!live) return;
        const code = toPersonInviteError(failure).code;
        setLoad({ phase: "error", code });
        sendInviteEvent(analytics, { event: "friend_invite_claim_failed", code });
        if (code !== "network" && code !== "rate_limited") forget();
      },
    );
    return () => {
      live = false;
    };
  }, [invites, token, round, analytics, source, now, forget]);

  const preview = load.phase === "ready" || load.phase === "outcome" ? load.preview : null;
  const days = useMemo(() => (preview ? answerDays(preview, zone) : []), [preview, zone]);
  const length = preview?.minutes ?? 60;

  // The user's own free time, once: saved on the invite, else their schedule.
  useEffect(() => {
    if (!preview || prefilled.current || days.length === 0) return;
    const finish = (base: Record<DayKey, Range[]>) => {
      if (prefilled.current) return;
      prefilled.current = true;
      const picked = preview.pickedStart ? Date.parse(preview.pickedStart) : null;
      const withPick =
        picked === null ? base : mergePick(base, onDays([{ startMs: picked, endMs: picked + length * 60_000 }], days));
      setMine(withPick);
      setLoaded(true);
    };
    if (preview.free.length > 0) {
      finish(
        onDays(
          preview.free.map((f) => ({ startMs: Date.parse(f.startsAt), endMs: Date.parse(f.endsAt) })),
          days,
        ),
      );
      return;
    }
    if (!me.userId) {
      const timer = setTimeout(() => finish({}), USER_WAIT_MS);
      return () => clearTimeout(timer);
    }
    if (!me.roomId) {
      finish({});
      return;
    }
    const userId = me.userId;
    backend.getRoomAvailability(me.roomId, addDays(days[0]!.date, -1), 10).then(
      (rows) => finish(prefillFromSchedule(rows, userId, days, now)),
      () => finish({}),
    );
  }, [preview, days, me.userId, me.roomId, backend, length, now]);

  const overlaps = useMemo(() => allOverlaps(days, mine, now, length), [days, mine, now, length]);
  useEffect(() => {
    if (!loaded) return;
    const windows = overlaps.map((o) => ({ start: o.startMs, end: o.endMs }));
    setStart((s) => keptStart(s, windows, length * 60_000));
  }, [overlaps, loaded, length]);

  // Saved 900 ms after the last change, with the start and painting as they are then.
  const current = useRef({ start, mine });
  current.current = { start, mine };
  useEffect(() => {
    if (!loaded || changed === 0 || load.phase !== "ready") return;
    const timer = setTimeout(() => {
      const { start: chosen, mine: painted } = current.current;
      const free = freeToSave(days, painted, now);
      invites
        .pickStart(token, chosen === null ? null : new Date(chosen).toISOString(), me.name, free)
        .catch(() => undefined);
    }, SAVE_AFTER_MS);
    return () => clearTimeout(timer);
    // Only a change starts the wait.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [changed, loaded]);

  const accept = async (p: InvitePreview) => {
    setBusy(true);
    setInline(null);
    try {
      if (start === null && p.pickedStart) await invites.pickStart(token, null, me.name);
      const claim = await invites.claim(token, start === null ? null : new Date(start).toISOString());
      sendInviteEvent(analytics, {
        event: "friend_invite_claimed",
        path: me.rooms > 1 || claim.roomStatus === "already_member" ? "existing" : "new",
        start:
          start === null ? "none" : p.pickedStart && Date.parse(p.pickedStart) === start ? "picked_web" : "picked_app",
        roomStatus: claim.roomStatus,
        alreadyRarederuza: claim.alreadyRarederuza,
      });
      forget();
      setLoad({ phase: "outcome", preview: p, claim, start });
    } catch (failure) {
      const error = failure instanceof PersonInviteError ? failure : toPersonInviteError(failure);
      sendInviteEvent(analytics, { event: "friend_invite_claim_failed", code: error.code });
      if (error.code === "invalid_input" && /start/i.test(error.detail ?? error.message)) {
        setInline(T.noLongerFree);
        setStart(null);
        setRound((n) => n + 1);
      } else if (error.code === "network" || error.code === "rate_limited") setInline(error.message);
      else setLoad({ phase: "error", code: error.code });
    } finally {
      setBusy(false);
    }
  };

  const copyLink = () =>
    board.copyText(inviteAddress(token)).then(
      () => showToast(T.linkCopied),
      () => showToast(T.linkFailed),
    );
  const done = (
    <Button variant="primary" onClick={close}>
      {T.done}
    </Button>
  );

  let body: React.ReactNode;
  let actions: React.ReactNode = null;
  if (load.phase === "loading") {
    body = (
      <div className="answer-loading" aria-busy="true">
        <Skeleton shape="circle" width={48} />
        <Skeleton width="70%" />
        <Skeleton shape="block" width="100%" height={120} />
        <p role="status">{T.checking}</p>
      </div>
    );
  } else if (load.phase === "error") {
    const e = errorScreen(load.code);
    body = <Message title={e.title} body={e.body} />;
    const retry = (
      <Button variant="primary" onClick={() => (setLoad({ phase: "loading" }), setRound((n) => n + 1))}>
        {T.tryAgain}
      </Button>
    );
    actions =
      e.kind === "own" ? (
        <>
          <Button onClick={() => void copyLink()}>{T.copyLink}</Button>
          {done}
        </>
      ) : e.kind === "offline" ? (
        <>
          <Button variant="quiet" onClick={close}>
            {T.notNow}
          </Button>
          {retry}
        </>
      ) : e.kind === "gone" ? (
        done
      ) : (
        retry
      );
  } else if (load.phase === "outcome") {
    ({ body, actions } = outcomeScreen(load, zone, token, close, onRoom, board, showToast, now));
  } else {
    const p = load.preview;
    const kind = classifyPreview(p, now);
    const first = p.senderFirstName || T.someone;
    if (kind === "gone") {
      body = <Message title={T.goneTitle} body={T.goneBody} />;
      actions = done;
    } else if (kind === "own") {
      body = <Message title={T.ownTitle} body={T.ownBody} />;
      actions = (
        <>
          <Button onClick={() => void copyLink()}>{T.copyLink}</Button>
          {done}
        </>
      );
    } else if (kind === "already") {
      body = (
        <div className="answer-message">
          <Head avatar={p.senderAvatarKey} />
          <p className="answer-title">{T.alreadyTitle(first)}</p>
          {p.roomName && <p className="answer-body">{T.inYourRooms(p.roomName)}</p>}
        </div>
      );
      actions = done;
    } else {
      const people: DeskPerson[] = p.memberFirstNames.map((name, i) => ({ name, key: p.memberAvatarKeys[i] ?? null }));
      const chosenText =
        start === null
          ? null
          : [
              `✓ ${timeRangeText(start, start + length * 60_000, zone, { day: true, minutes: true })}`,
              p.pickedStart && Date.parse(p.pickedStart) === start ? T.webPick : null,
              p.senderTz ? `${first}: ${dayTimeText(start, p.senderTz)}, ${zoneCity(p.senderTz)}` : null,
            ]
              .filter(Boolean)
              .join(" · ");
      body = (
        <div className="answer-offer">
          <div className="answer-sender">
            <Head avatar={p.senderAvatarKey} />
            <div>
              <p className="answer-title">{T.invitedYou(first)}</p>
              {(p.senderProfession || p.senderTz) && (
                <p className="answer-meta">
                  {[p.senderProfession, p.senderTz ? zoneCity(p.senderTz) : null].filter(Boolean).join(" · ")}
                </p>
              )}
            </div>
          </div>
          {p.note && <p className="answer-note">{`\u201c${p.note}\u201d`}</p>}
          {p.roomName && (
            <div className="answer-room">
              <img className="answer-room-thumb" src={cardPicture(CARD_PICTURES.room(p.roomTheme ?? ""))} alt="" />
              <div>
                <p className="answer-room-name">{p.roomName}</p>
                <p className="answer-meta">{T.roomOf(first)}</p>
              </div>
            </div>
          )}
          {p.memberCount !== null && p.seatCount !== null && people.length > 0 && (
            <>
              <DeskRow theme={p.roomTheme ?? ""} people={people} seatCount={p.seatCount} />
              <p className="answer-members">
                <HeadRow people={people} />
                {membersLine(first, p.memberCount, { alone: T.worksAlone, one: T.worksWithOne, many: T.worksWithMany })}
              </p>
            </>
          )}
          {days.length > 0 && (
            <section className="answer-times" ref={mySide}>
              <h3 className="answer-times-title">
                {T.yourTime} <span>{overlaps.length === 0 ? T.paintHint : T.tapHint}</span>
              </h3>
              <OverlapPicker
                days={days}
                mine={mine}
                overlaps={overlaps}
                minutes={length}
                start={start}
                tz={zone}
                now={now}
                disabled={busy}
                onPick={(ms) => {
                  setStart(ms);
                  setChanged((n) => n + 1);
                }}
                onPaint={(date, ranges) => {
                  setMine((m) => ({ ...m, [date]: ranges }));
                  setChanged((n) => n + 1);
                }}
              />
              <p className="answer-meta">
                {T.shaded}
                {p.senderTz &&
                  T.zones(
                    first,
                    zoneCity(p.senderTz),
                    offsetText(p.senderTz, now),
                    zoneCity(zone),
                    offsetText(zone, now),
                  )}
              </p>
              {loaded && overlaps.length === 0 && (
                <p className="answer-none">
                  <strong>{T.noShared}</strong> {T.misses(first)}
                </p>
              )}
              {chosenText && <p className="answer-chosen">{chosenText}</p>}
              {overlaps.length === 0 ? (
                <LinkButton onClick={() => mySide.current?.scrollIntoView?.({ block: "nearest" })}>
                  {T.paintMore}
                </LinkButton>
              ) : (
                start !== null && (
                  <LinkButton
                    onClick={() => {
                      setStart(null);
                      setChanged((n) => n + 1);
                    }}
                  >
                    {T.justBe}
                  </LinkButton>
                )
              )}
            </section>
          )}
          {inline && <InlineError size="sm">{inline}</InlineError>}
          <p className="answer-footer-line">
            {T.becomeRarederuza}
            {p.roomName ? T.andJoin(p.roomName) : ""}.
          </p>
        </div>
      );
      actions = (
        <>
          <Button variant="quiet" disabled={busy} onClick={close}>
            {T.notNow}
          </Button>
          <Button variant="primary" busy={busy} onClick={() => void accept(p)}>
            {busy ? T.accepting : start === null ? T.justBeButton : T.accept(dayTimeText(start, zone))}
          </Button>
        </>
      );
    }
  }

  return (
    <Dialog
      open
      title={T.label}
      onDismiss={busy ? undefined : close}
      size="lg"
      actions={actions}
      className="friend-answer"
    >
      {body}
    </Dialog>
  );
}

function mergePick(base: Record<DayKey, Range[]>, add: Record<DayKey, Range[]>): Record<DayKey, Range[]> {
  const out = { ...base };
  for (const [date, ranges] of Object.entries(add))
    out[date] = [...(out[date] ?? []), ...ranges].sort((a, b) => a.start - b.start);
  return out;
}
