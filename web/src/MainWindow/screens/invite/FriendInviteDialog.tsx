// "Plan a time": the sender paints free time on seven day strips, picks a
// session length and a note, and shares one invitation as a link, a code, a
// message or a card picture. The first copy makes the invitation; quick
// copies after it share the same one.

import { useEffect, useMemo, useRef, useState } from "react";
import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import type { Range } from "../../../shared/time/freeRanges";
import {
  DEFAULT_LENGTH,
  futureRanges,
  MAX_SENT_LISTED,
  NOTE_MAX,
  offerCount,
  offeredRanges,
  offerStrips,
  prefillFromSchedule,
  SESSION_LENGTHS,
} from "../../../shared/time/offerRanges";
import { shortRanges } from "../../../shared/time/freeRanges";
import { addDays, dayKeyIn, deviceTimeZone, zoneCity, type DayKey } from "../../../shared/time/timeZone";
import { Button } from "../../../ui/Button";
import { Chip } from "../../../ui/Pill";
import { Dialog } from "../../../ui/Dialog";
import { TextField } from "../../../ui/Field";
import { LinkButton } from "../../../ui/Link";
import { SegmentedControl } from "../../../ui/SegmentedControl";
import { InlineError } from "../../../ui/States";
import { drawFriendInviteCard } from "../../invites/cardDrawing";
import { systemClipboard, type InviteClipboard } from "../../invites/clipboard";
import type { MyInvite } from "../../invites/inviteRecords";
import { sendInviteEvent } from "../../invites/inviteEvents";
import {
  firstName,
  inviteCardSubtitle,
  inviteCardTitle,
  sentInviteRow,
  shareMessage,
  shortLinkText,
} from "../../invites/inviteTexts";
import { INVITE_HOSTS } from "../../invites/inviteLinks";
import { createOneLinkMaker } from "../../invites/oneLinkMaker";
import { PersonInviteError, toPersonInviteError } from "../../invites/personInviteError";
import type { CreatedInvite } from "../../invites/personInvites";
import { useServices } from "../../root/services";
import { FriendInviteCard } from "./InviteCards";
import { OfferStrips } from "./OfferStrips";
import { OFFER_TEXTS as T } from "./offerTexts";
import "./answer.css";
import "./offer.css";

export interface FriendInviteDialogProps {
  roomId: string | null;
  roomName: string;
  onClose(): void;
  /** "Cowork now instead": the room invite, or the chooser when absent. */
  onWholeRoom(): void;
  showToast(text: string): void;
  clipboard?: InviteClipboard;
  now?: () => number;
  zone?: string;
}

type Copy = "link" | "code" | "message" | "image";
const METHOD = { link: "copy_link", code: "copy_code", message: "copy_message", image: "copy_image" } as const;

function offerSlice(s: {
  me: { userId: string; name: string; avatarId: number | null } | null;
  rooms?: { id: string; name: string; theme: string }[];
  room: { id: string; name: string; theme: string } | null;
}) {
  const rooms = (s.rooms ?? []).map((r) => ({ id: r.id, name: r.name, theme: r.theme }));
  if (s.room && !rooms.some((r) => r.id === s.room!.id))
    rooms.unshift({ id: s.room.id, name: s.room.name, theme: s.room.theme });
  return { userId: s.me?.userId ?? null, name: s.me?.name ?? null, avatar: s.me?.avatarId ?? null, rooms };
}

export function FriendInviteDialog({
  roomId: givenRoom,
  roomName,
  onClose,
  onWholeRoom,
  showToast,
  clipboard,
  now: clock = Date.now,
  zone: givenZone,
}: FriendInviteDialogProps) {
  const { invites, backend, analytics } = useServices();
  const me = useSnapshotSlice(offerSlice);
  const [zone] = useState(() => givenZone ?? deviceTimeZone());
  const [now] = useState(clock);
  const [board] = useState(() => clipboard ?? systemClipboard());
  const strips = useMemo(() => offerStrips(dayKeyIn(now, zone), zone), [now, zone]);
  const [roomId, setRoomId] = useState<string | null>(givenRoom);
  const [changing, setChanging] = useState(false);
  const [painted, setPainted] = useState<Record<DayKey, Range[]>>({});
  const [length, setLength] = useState<number>(DEFAULT_LENGTH);
  const [note, setNote] = useState("");
  const [made, setMade] = useState<CreatedInvite | null>(null);
  const [working, setWorking] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [sent, setSent] = useState<MyInvite[]>([]);
  const prefilled = useRef(false);
  const messageBox = useRef<HTMLParagraphElement>(null);
  const room = me.rooms.find((r) => r.id === roomId) ?? null;
  const first = firstName(me.name);

  const offered = useMemo(() => offeredRanges(painted, strips, length), [painted, strips, length]);
  const latest = useRef({ roomId, offered, length, note, painted });
  latest.current = { roomId, offered, length, note, painted };

  const reloadSent = () =>
    invites.myInvites().then(
      (list) => setSent(list),
      () => undefined,
    );

  const maker = useMemo(
    () =>
      createOneLinkMaker<CreatedInvite>(
        async () => {
          const s = latest.current;
          if (!s.roomId) throw new PersonInviteError("not_in_crew");
          const ranges = futureRanges(s.offered, s.length, Date.now());
          const anyPainted = Object.values(s.painted).some((list) => list.length > 0);
          if (s.offered.length > 0 && ranges.length === 0 && anyPainted) throw new PersonInviteError("ranges_passed");
          const invite = await invites.create({
            room: s.roomId,
            ranges: ranges.map((r) => ({
              startsAt: new Date(r.startMs).toISOString(),
              endsAt: new Date(r.endMs).toISOString(),
            })),
            minutes: s.length,
            note: s.note.trim() ? s.note.trim() : null,
            timeZone: zone,
          });
          sendInviteEvent(analytics, {
            event: "friend_invite_created",
            ranges: ranges.length,
            minutes: s.length,
            hasNote: s.note.trim() !== "",
          });
          setMade(invite);
          void reloadSent();
          return invite;
        },
        (invite) => invites.revoke(invite.inviteId),
      ),
    // One maker for the dialog's life; it reads the latest choices when it makes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [],
  );

  useEffect(() => {
    sendInviteEvent(analytics, { event: "friend_invite_sheet_opened" });
    void reloadSent();
    // Once, on opening.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // The painting starts from the user's own schedule, once per dialog.
  useEffect(() => {
    if (prefilled.current || !roomId || !me.userId) return;
    const userId = me.userId;
    let live = true;
    backend.getRoomAvailability(roomId, addDays(strips[0]!.date, -1), 9).then(
      (rows) => {
        if (!live || prefilled.current) return;
        prefilled.current = true;
        setPainted((was) => (Object.keys(was).length > 0 ? was : prefillFromSchedule(rows, userId, strips, now)));
      },
      () => {
        if (live) prefilled.current = true;
      },
    );
    return () => {
      live = false;
    };
  }, [roomId, me.userId, backend, strips, now]);

  const message = (invite: CreatedInvite | null) =>
    shareMessage({
      name: first,
      note: note.trim() || null,
      hasRanges: offered.length > 0,
      url: invite ? invite.url : `${INVITE_HOSTS[0] ?? "rarederuza"}/d/...`,
      code: invite?.code || null,
    });

  const copy = async (what: Copy) => {
    setError(null);
    setWorking(true);
    let invite: CreatedInvite;
    try {
      invite = await maker.ensure();
    } catch (failure) {
      const e = toPersonInviteError(failure);
      setError(e.code === "unknown" ? T.makeFailed : e.message);
      setWorking(false);
      return;
    }
    try {
      if (what === "link") await board.copyText(invite.code ? `${invite.url}#${invite.code}` : invite.url);
      else if (what === "code") await board.copyText(invite.code);
      else if (what === "message") await board.copyText(message(invite));
      else
        await board.copyPng!(
          drawFriendInviteCard({
            roomName: room?.name ?? roomName,
            theme: room?.theme ?? "",
            name: first,
            avatar: me.avatar,
            headline: inviteCardTitle(first),
            pill: inviteCardSubtitle(offered.length > 0),
            code: invite.code,
          }),
        );
      sendInviteEvent(analytics, { event: "friend_invite_shared", method: METHOD[what] });
      showToast(T.made[what]);
    } catch {
      if (what === "message") {
        const box = messageBox.current;
        if (box) window.getSelection()?.selectAllChildren(box);
        setError(T.messageFailed);
      } else setError(T.copyFailed(what));
    } finally {
      setWorking(false);
    }
  };

  const makeNew = async () => {
    setError(null);
    try {
      const old = maker.current();
      if (old) await invites.revoke(old.inviteId);
      maker.forget();
      setMade(null);
      sendInviteEvent(analytics, { event: "friend_invite_revoked" });
    } catch (failure) {
      const e = toPersonInviteError(failure);
      setError(e.code === "unknown" ? T.makeNewFailed : e.message);
    }
    void reloadSent();
  };

  const revoke = async (invite: MyInvite) => {
    setError(null);
    try {
      await invites.revoke(invite.inviteId);
      sendInviteEvent(analytics, { event: "friend_invite_revoked" });
      if (maker.current()?.inviteId === invite.inviteId) {
        maker.forget();
        setMade(null);
      }
    } catch (failure) {
      const e = toPersonInviteError(failure);
      setError(e.code === "unknown" ? T.revokeFailed : e.message);
    }
    void reloadSent();
  };

  const locked = made !== null;
  const anyShort = strips.some((s) => shortRanges(painted[s.date] ?? [], length).length > 0);
  const hint = locked
    ? T.hintLocked
    : offered.length === 0 && !anyShort
      ? T.hintNone
      : anyShort
        ? T.hintShort(length)
        : T.hintPaint;
  const count = offerCount(offered, zone);
  const rows = sent.slice(-MAX_SENT_LISTED).reverse();

  return (
    <Dialog
      open
      title={T.title}
      description={T.subtitle}
      closeLabel={T.close}
      onDismiss={onClose}
      className="friend-offer"
      size="lg"
      actions={
        <>
          <LinkButton
            className="friend-offer-instead"
            onClick={() => {
              onClose();
              onWholeRoom();
            }}
          >
            {T.coworkInstead}
          </LinkButton>
          <Button disabled={working} onClick={() => void copy("link")}>
            {T.copyLink}
          </Button>
          {board.copyPng && (
            <Button disabled={working} onClick={() => void copy("image")}>
              {T.copyImage}
            </Button>
          )}
          <Button disabled={working} onClick={() => void copy("code")}>
            {T.copyCode}
          </Button>
          <Button variant="primary" busy={working} onClick={() => void copy("message")}>
            {T.copyMessage}
          </Button>
        </>
      }
    >
      <div className="friend-offer-body">
        <div className="friend-offer-left">
          <section className="friend-offer-section">
            <h3>{T.room}</h3>
            <div className="friend-offer-room">
              <span className="friend-offer-room-name">{room?.name ?? roomName}</span>
              {me.rooms.length >= 2 && !locked && (
                <LinkButton onClick={() => setChanging((c) => !c)} aria-expanded={changing}>
                  {T.change}
                </LinkButton>
              )}
            </div>
            {changing && !locked && (
              <div className="friend-offer-chips" role="group" aria-label={T.yourRooms}>
                {me.rooms.map((r) => (
                  <Chip
                    key={r.id}
                    selected={r.id === roomId}
                    onClick={() => {
                      setRoomId(r.id);
                      setChanging(false);
                    }}
                  >
                    {r.name}
                  </Chip>
                ))}
              </div>
            )}
          </section>
          <section className="friend-offer-section">
            <h3>
              {T.freeRangesTitle} <span>{T.fromSchedule(zoneCity(zone))}</span>
            </h3>
            <OfferStrips
              strips={strips}
              painted={painted}
              length={length}
              now={now}
              locked={locked}
              onChange={(date, ranges) => setPainted((p) => ({ ...p, [date]: ranges }))}
            />
            {count && <p className="friend-offer-count">{count}</p>}
            <div className="offer-legend">
              <span className="offer-key offer-key--free">{T.legendFree}</span>
              <span className="offer-key offer-key--night">{T.legendNight}</span>
              <span className="offer-key offer-key--past">{T.legendPast}</span>
              <span className="offer-key offer-key--short">{T.legendShort}</span>
            </div>
            <p className="friend-offer-hint">{hint}</p>
          </section>
          <section className="friend-offer-section">
            <h3>{T.length}</h3>
            <SegmentedControl
              label={T.length}
              options={SESSION_LENGTHS.map((m) => ({ value: m, label: T.lengthOption(m) }))}
              value={length}
              onChange={(m) => setLength(m)}
              disabled={locked}
            />
          </section>
          <section className="friend-offer-section">
            <TextField
              label={T.note}
              hint={T.noteCount(note.length)}
              placeholder={T.notePlaceholder}
              maxLength={NOTE_MAX}
              value={note}
              disabled={locked}
              onChange={(e) => setNote(e.target.value.slice(0, NOTE_MAX))}
            />
          </section>
        </div>
        <div className="friend-offer-right">
          <section className="friend-offer-section">
            <h3>{T.preview}</h3>
            <FriendInviteCard
              roomName={room?.name ?? roomName}
              theme={room?.theme ?? ""}
              name={first}
              avatar={me.avatar}
              ranges={offered.length}
              code={made?.code ?? null}
              width={270}
            />
          </section>
          <section className="friend-offer-section">
            <h3>{T.message}</h3>
            <p className="friend-offer-message" ref={messageBox}>
              {message(made ? { ...made, url: shortLinkText(made.url) } : null)}
            </p>
          </section>
          {made && (
            <p className="friend-offer-ready" role="status">
              {T.linkReady} <LinkButton onClick={() => void makeNew()}>{T.makeNew}</LinkButton>
            </p>
          )}
          {error && <InlineError size="sm">{error}</InlineError>}
          {rows.length > 0 && (
            <section className="friend-offer-section">
              <h3>{T.sent}</h3>
              <ul className="friend-offer-sent">
                {rows.map((invite) => {
                  const row = sentInviteRow(invite, zone);
                  return (
                    <li key={invite.inviteId}>
                      <span className="friend-offer-sent-title">{row.title}</span>
                      <span className="friend-offer-sent-detail">{row.detail}</span>
                      {row.revokable && <LinkButton onClick={() => void revoke(invite)}>{T.revoke}</LinkButton>}
                    </li>
                  );
                })}
              </ul>
            </section>
          )}
        </div>
      </div>
    </Dialog>
  );
}
