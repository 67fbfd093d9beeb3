// Where the user sits: at their desk (or away from it, desk held) with what
// they are on now, or a prompt to sit down with today's list.

import { useRef, useState } from "react";
import type { FocusSession, MyStatus } from "../../../shared/snapshot";
import type { TodayStore } from "../../../shared/today/todayStore";
import { currentItem } from "../../../shared/today/todayItems";
import { listCounts } from "../../../shared/todayEditor/editorRules";
import { useTodayVersion } from "../../../shared/todayEditor/TodayListEditor";
import { useRoomArt } from "../../../shared/roomPictures";
import { Button } from "../../../ui/Button";
import { timeAtDesk } from "../homeCards/homeCardsView";
import { peopleHere, whenWords, type HomeRoom, type SeatCard as SeatState } from "./homeRules";
import { HOME_TEXTS, needHelpTail, othersHereLine } from "./homeTexts";
import { HomeTodayList } from "./HomeTodayList";
import { sitSummary } from "./homeView";
import { Heads } from "./RoomsArc";
import { MiniScene, SEAT_SCENE } from "./MiniScene";

export interface SeatCardProps {
  seat: Exclude<SeatState, { state: "none" }>;
  room: HomeRoom;
  today: TodayStore;
  myStatus: MyStatus | null;
  myFocus: FocusSession | null;
  joinedAt: string | null;
  busy: boolean;
  sittingIn: string | null;
  now: number;
  onSit(roomId: string): void;
  onOpen(roomId: string): void;
  onBackToDesk(): void;
  onUpdate(): void;
}

/** The share of a timed focus already spent, 0 to 1. */
export function focusShare(session: FocusSession | null, now: number): number | null {
  if (!session?.until) return null;
  const start = Date.parse(session.started);
  const end = Date.parse(session.until);
  if (!Number.isFinite(start) || !Number.isFinite(end) || end <= start) return null;
  return Math.min(1, Math.max(0, (now - start) / (end - start)));
}

export function SeatCard(props: SeatCardProps) {
  const drawn = useRoomArt(props.room.id)?.wideUrl ?? null;
  return props.seat.state === "seated" ? (
    <SeatedCard {...props} away={props.seat.away} drawn={drawn} />
  ) : (
    <SitCard {...props} drawn={drawn} />
  );
}

function SeatedCard({
  room,
  today,
  myStatus,
  myFocus,
  joinedAt,
  busy,
  now,
  away,
  drawn,
  onOpen,
  onBackToDesk,
  onUpdate,
}: SeatCardProps & { away: boolean; drawn: string | null }) {
  useTodayVersion(today);
  const me = room.people.find((p) => p.isMe);
  const others = peopleHere(room).filter((p) => !p.isMe);
  const stuck = others.filter((p) => p.pose === "need_hand").map((p) => p.name);
  const nowText = currentItem(today.mine())?.text || myStatus?.workingOn || me?.nowText || null;
  const atDesk = timeAtDesk(joinedAt, now);
  const share = focusShare(myFocus, now);
  return (
    <section className="home-seat is-seated" aria-label={away ? HOME_TEXTS.eyebrowAway : HOME_TEXTS.eyebrowSeated}>
      <MiniScene room={room} size={SEAT_SCENE} drawnArt={drawn} />
      <div className="home-seat-body">
        <p className="home-eyebrow">{away ? HOME_TEXTS.eyebrowAway : HOME_TEXTS.eyebrowSeated}</p>
        <h2 className="home-seat-heading">
          {away ? HOME_TEXTS.heldIn(room.name) : HOME_TEXTS.atDeskIn(room.name) + (atDesk ? ` · ${atDesk}` : "")}
        </h2>
        {nowText && (
          <p className="home-seat-now">
            <span className="home-seat-now-label">{HOME_TEXTS.now}</span>
            <span className="home-seat-now-text" title={nowText}>
              {nowText}
            </span>
            {myFocus && (
              <span className="home-focus-pill" style={{ ["--share" as string]: share ?? 0 }}>
                {me?.focusLeft !== null && me?.focusLeft !== undefined
                  ? HOME_TEXTS.focusingLeft(me.focusLeft)
                  : HOME_TEXTS.focusing}
              </span>
            )}
          </p>
        )}
        <p className="home-seat-others">
          <Heads people={others} />
          <span>
            {othersHereLine(others.map((p) => p.name))}
            {needHelpTail(stuck)}
          </span>
        </p>
        <div className="home-seat-actions">
          {away ? (
            <Button variant="primary" disabled={busy} onClick={onBackToDesk}>
              {HOME_TEXTS.backToDesk}
            </Button>
          ) : (
            <Button variant="secondary" onClick={onUpdate}>
              {HOME_TEXTS.update}
            </Button>
          )}
          <Button variant="quiet" onClick={() => onOpen(room.id)}>
            {HOME_TEXTS.goToRoom}
          </Button>
        </div>
      </div>
    </section>
  );
}

function SitCard({ seat, room, today, busy, sittingIn, now, drawn, onSit }: SeatCardProps & { drawn: string | null }) {
  useTodayVersion(today);
  const addRef = useRef<HTMLInputElement>(null);
  const [askFirst, setAskFirst] = useState(false);
  const hasOpen = listCounts(today.mine().items).hasOpen;
  const me = room.people.find((p) => p.isMe);
  const running = sittingIn !== null;
  const others = seat.state === "sit" ? seat.otherRooms : [];
  const sit = () => {
    if (!hasOpen) {
      setAskFirst(true);
      addRef.current?.focus();
      return;
    }
    setAskFirst(false);
    onSit(room.id);
  };
  return (
    <section className="home-seat is-sit" aria-label={HOME_TEXTS.eyebrowSit}>
      <MiniScene room={room} size={SEAT_SCENE} drawnArt={drawn} />
      <div className="home-seat-body">
        <p className="home-eyebrow">{HOME_TEXTS.eyebrowSit}</p>
        <h2 className="home-seat-heading">{HOME_TEXTS.sitIn(room.name, sitSummary(room))}</h2>
        <p className="home-seat-line">{HOME_TEXTS.sitListLine}</p>
        <HomeTodayList store={today} editing focusLeft={null} addRef={addRef} />
        <p className={askFirst && !hasOpen ? "home-seat-ask" : "home-seat-note"} role={askFirst ? "status" : undefined}>
          {askFirst && !hasOpen ? HOME_TEXTS.addFirst : HOME_TEXTS.roomsSee}
        </p>
        <div className="home-seat-actions">
          <Button variant="primary" busy={sittingIn === room.id} disabled={running || busy} onClick={sit}>
            {sittingIn === room.id ? HOME_TEXTS.sittingDown : HOME_TEXTS.sitDown}
          </Button>
          {me?.lastInAt && (
            <span className="home-seat-when">{HOME_TEXTS.youWereHere(whenWords(me.lastInAt, now))}</span>
          )}
        </div>
        {others.length > 0 && (
          <div className="home-seat-or">
            <span>{HOME_TEXTS.orSitIn}</span>
            {others.map((r) => (
              <Button key={r.id} size="sm" variant="quiet" disabled={running || busy} onClick={() => onSit(r.id)}>
                {r.name}
              </Button>
            ))}
          </div>
        )}
      </div>
    </section>
  );
}
