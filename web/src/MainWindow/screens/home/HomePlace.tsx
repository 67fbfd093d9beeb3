// The home page: where the user sits, the arc of their rooms, and the cards
// for help, wins, plans, people and today's list. The snapshot gives the open
// room; the home reads (homeData) give the others and the cards.

import { useEffect, useMemo, useRef, useState } from "react";
import { GENERIC_ERROR_TEXT } from "../../../shared/backendErrors";
import { statusFromList } from "../../../shared/todayEditor/editorRules";
import type { ViewSnapshot } from "../../../shared/snapshot";
import { useSend, useSnapshotSlice } from "../../../shared/snapshotSlice";
import { openPerson } from "../../people/personSheet";
import { useServices } from "../../root/services";
import type { PlaceProps } from "../../frame/frameControls";
import { ROOM_ROUTE, tabRoute } from "../../frame/mainRoute";
import { usePlanComposer } from "../plans/PlanComposerHost";
import { InlineError } from "../../../ui/States";
import type { Plan } from "../../backend/plansRecords";
import { Button } from "../../../ui/Button";
import { roomsKey, useHomeData } from "./homeData";
import { HOME, focusMinutesLeft, peopleHere, type HomeRoom } from "./homeRules";
import { HomeSitFlow } from "./homeSit";
import { HOME_TEXTS } from "./homeTexts";
import { clockLine, homeView } from "./homeView";
import { ComingUpCard, ForYouCard, LonelyNote, NeedsHelpCard, RecentCard, TodayCard, WinsCard } from "./HomeColumns";
import { RoomMenu } from "./RoomMenu";
import { RoomsArc, type RoomCardActions } from "./RoomsArc";
import { SeatCard } from "./SeatCard";
import "./home.css";

function homeSlice(s: ViewSnapshot) {
  return {
    meId: s.me?.userId ?? null,
    room: s.room,
    rooms: s.rooms ?? [],
    buddies: s.buddies,
    focusing: s.focusing ?? {},
    mySeat: s.mySeat,
    busy: s.busy,
    error: s.error,
    needsCheckIn: s.needsCheckIn,
    myStatus: s.myStatus,
    myFocus: s.myFocus ?? null,
    myVisitJoinedAt: s.myVisitJoinedAt ?? null,
    hereCount: s.hereCount,
  };
}

/** The composer's opening for one occurrence of a plan: its room, day and start on the local clock. */
function occurrenceOf(plan: Plan): { roomId?: string; date: string; start: number } {
  const at = new Date(plan.startsAt);
  const date = `${at.getFullYear()}-${String(at.getMonth() + 1).padStart(2, "0")}-${String(at.getDate()).padStart(2, "0")}`;
  return { ...(plan.roomId ? { roomId: plan.roomId } : {}), date, start: at.getHours() * 60 + at.getMinutes() };
}

/** Whether friend invites are on; a window without the invites service offers room invites only. */
function friendInvitesOn(services: ReturnType<typeof useServices>): boolean {
  try {
    return services.invites.enabled();
  } catch {
    return false;
  }
}

/** The clock, moved on every minute. */
function useMinute(): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout>;
    const tick = () => {
      setNow(Date.now());
      timer = setTimeout(tick, 60_000 - (Date.now() % 60_000) + 50);
    };
    timer = setTimeout(tick, 60_000 - (Date.now() % 60_000) + 50);
    return () => clearTimeout(timer);
  }, []);
  return now;
}

/** The home's sit-down: one at a time, the status from the list, and a toast after 15 s. */
function useHomeSit(s: ReturnType<typeof homeSlice>, toast: (text: string) => void) {
  const send = useSend();
  const { today } = useServices();
  const flow = useRef(new HomeSitFlow());
  const [target, setTarget] = useState<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  useEffect(() => {
    for (const command of flow.current.onSnapshot(s)) send(command);
    if (flow.current.target !== target) {
      setTarget(flow.current.target);
      if (flow.current.target === null) clearTimeout(timer.current);
    }
  }, [s, send, target]);
  useEffect(() => () => clearTimeout(timer.current), []);

  const sit = (roomId: string) => {
    const commands = flow.current.start(s, roomId, statusFromList(today.mine().items));
    for (const command of commands) send(command);
    setTarget(flow.current.target);
    if (flow.current.target === null) return;
    clearTimeout(timer.current);
    timer.current = setTimeout(() => {
      if (flow.current.expire()) {
        setTarget(null);
        toast(HOME_TEXTS.sitSlow);
      }
    }, HOME.sitTimeoutMs);
  };
  return { target, sit };
}

export function HomePlace({ frame }: PlaceProps) {
  const s = useSnapshotSlice(homeSlice);
  const send = useSend();
  const services = useServices();
  const { today } = services;
  const openComposer = usePlanComposer();
  const friendInvites = friendInvitesOn(services);
  const now = useMinute();
  const roomIds = useMemo(() => s.rooms.map((r) => r.id), [s.rooms]);
  const key = roomsKey(s.rooms.map((r) => ({ id: r.id, here: r.id === s.room?.id ? s.hereCount : r.here })));
  const data = useHomeData(s.meId ?? "", roomIds, key);
  const live = data.live.data ?? { crew: undefined, looks: {}, today: [], wins: [] };
  const view = homeView(s, live, now);
  const sitting = useHomeSit(s, (text) => frame.showToast(text));
  const [editing, setEditing] = useState(false);
  const todayRef = useRef<HTMLDivElement>(null);
  const [manageOpen, setManageOpen] = useState(false);

  const deskRoomId = s.room && s.mySeat !== "out" ? s.room.id : null;
  const open = (roomId: string) => (roomId === s.room?.id ? frame.go(ROOM_ROUTE) : frame.switchRoom(roomId));
  const summaryOf = (roomId: string) => s.rooms.find((r) => r.id === roomId);
  const invite = (roomId: string, mode: "now" | "plan") => {
    if (mode === "plan") openComposer({ roomId });
    else if (frame.inviteFor) frame.inviteFor(roomId);
    else if (roomId === s.room?.id) frame.openInvite("chooser");
  };
  const mute = (roomId: string, muted: boolean) => {
    const command = { type: "set_chat_muted", muted } as const;
    if (frame.inRoom) frame.inRoom(roomId, command);
    else if (roomId === s.room?.id) send(command);
  };
  const leave = (roomId: string) => send({ type: "leave_crew", roomId });
  const menuRoom = (room: HomeRoom) => ({
    id: room.id,
    name: room.name,
    chatMuted: summaryOf(room.id)?.chatMuted ?? false,
  });
  const anyonePresent = (room: HomeRoom) => room.id === s.room?.id && s.buddies.some((b) => !b.isMe);

  const actions: RoomCardActions = {
    deskRoomId,
    sittingIn: sitting.target,
    busy: s.busy,
    now,
    menuRoom,
    anyonePresent,
    friendInvites,
    onOpen: open,
    onSit: sitting.sit,
    onAdd: () => frame.openAddRoom("code"),
    onInvite: invite,
    onMute: mute,
    onLeave: leave,
  };

  const personOf = (userId: string | null) =>
    userId ? (view.rooms.flatMap((r) => r.people).find((p) => p.userId === userId) ?? null) : null;
  const nameOf = (userId: string | null) => personOf(userId)?.name ?? null;
  const lookOf = (userId: string) => {
    const person = personOf(userId);
    return { look: person?.look ?? null, avatarId: person?.avatarId ?? null };
  };
  const myFocusLeft = focusMinutesLeft(s.myFocus, now);
  const liveLoaded = data.live.state !== "loading";

  const needsHelp = (
    <NeedsHelpCard
      key="help"
      rows={view.help}
      loaded={liveLoaded}
      meId={s.meId}
      seated={view.seated}
      sittingIn={sitting.target}
      busy={s.busy}
      now={now}
      nameOf={nameOf}
      lookOf={lookOf}
      onOpen={open}
      onSit={sitting.sit}
    />
  );
  const wins = <WinsCard key="wins" wins={view.wins} loaded={liveLoaded} now={now} />;
  const comingUp = (
    <ComingUpCard
      key="plans"
      plans={data.extras.plans}
      now={now}
      onPlan={() => openComposer(s.room ? { roomId: s.room.id } : undefined)}
      onEdit={(plan) => openComposer(occurrenceOf(plan))}
      reload={data.extras.plans.reload}
    />
  );
  const recentPeople = data.extras.recent.data?.people ?? [];
  const recently = (
    <RecentCard
      key="recent"
      recent={data.extras.recent}
      now={now}
      onPerson={(p, look) => openPerson({ userId: p.userId, name: p.name, avatarId: p.avatarId, look })}
    />
  );
  const forYou = (
    <ForYouCard
      key="foryou"
      rooms={data.extras.publicRooms}
      myRoomIds={new Set(roomIds)}
      recent={recentPeople}
      onExplore={() => frame.go(tabRoute("explore"))}
    />
  );
  const todayCard = (
    <div key="today" ref={todayRef}>
      <TodayCard
        store={today}
        editing={editing}
        onEditing={setEditing}
        streak={data.extras.streak.data ?? 0}
        focusLeft={myFocusLeft}
      />
    </div>
  );
  const lonely = view.lonely ? <LonelyNote key="lonely" onInvite={() => frame.openInvite("chooser")} /> : null;
  const columns = view.seated
    ? [
        [needsHelp, comingUp],
        [wins, recently],
        [todayCard, forYou, lonely],
      ]
    : [
        [needsHelp, forYou],
        [wins, recently],
        [comingUp, lonely],
      ];

  const current = view.current;
  return (
    <div className="home-page" data-testid="home-page">
      <header className="home-header">
        <h1 className="home-title">{HOME_TEXTS.title}</h1>
        <p className="home-clock">{clockLine(now)}</p>
      </header>
      {s.error && <InlineError>{s.error}</InlineError>}
      {data.live.state === "error" && data.live.data === undefined && (
        <InlineError onRetry={data.reloadAll}>{GENERIC_ERROR_TEXT}</InlineError>
      )}
      {view.seat.state !== "none" && current && (
        <SeatCard
          seat={view.seat}
          room={current}
          today={today}
          myStatus={s.myStatus}
          myFocus={s.myFocus}
          joinedAt={s.myVisitJoinedAt}
          busy={s.busy}
          sittingIn={sitting.target}
          now={now}
          onSit={sitting.sit}
          onOpen={open}
          onBackToDesk={() => send({ type: "set_away", away: false })}
          onUpdate={() => {
            setEditing(true);
            requestAnimationFrame(() => todayRef.current?.scrollIntoView({ block: "nearest", behavior: "smooth" }));
          }}
        />
      )}
      <div className="home-rooms-head">
        <h2 className="home-section-title">{HOME_TEXTS.yourRooms}</h2>
        {current && (
          <RoomMenu
            room={menuRoom(current)}
            anyonePresent={peopleHere(current).some((p) => !p.isMe)}
            friendInvites={friendInvites}
            open={manageOpen}
            onOpenChange={setManageOpen}
            onInvite={invite}
            onMute={mute}
            onLeave={leave}
            trigger={
              <Button size="sm" variant="quiet">
                {HOME_TEXTS.manageRooms}
              </Button>
            }
          />
        )}
      </div>
      <RoomsArc cards={view.arc} actions={actions} />
      <div className="home-columns">
        {columns.map((column, i) => (
          <div key={i} className="home-column">
            {column}
          </div>
        ))}
      </div>
    </div>
  );
}
