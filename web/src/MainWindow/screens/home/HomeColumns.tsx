// The home page's cards under the arc: who needs help (with the stuck
// thread), wins to cheer, coming up, recently with you, for you, today, and
// the note for a room that holds only the user.

import { useEffect, useState, type FormEvent, type ReactNode } from "react";
import { CharacterImage } from "../../../shared/looks/CharacterImage";
import { pictureUrl } from "../../../shared/roomPictures";
import type { Look } from "../../../shared/snapshot";
import type { StuckThread, ThreadMessage } from "../../../shared/threads/threadsApi";
import type { TodayStore } from "../../../shared/today/todayStore";
import { listCounts } from "../../../shared/todayEditor/editorRules";
import { useTodayVersion } from "../../../shared/todayEditor/TodayListEditor";
import { Button } from "../../../ui/Button";
import { Skeleton } from "../../../ui/Spinner";
import { cx } from "../../../ui/classNames";
import type { DirectoryRoom } from "../../backend/peopleRecords";
import type { Plan } from "../../backend/plansRecords";
import type { RecentPerson } from "../../backend/records";
import { useServices } from "../../root/services";
import { wideArtFile } from "../../stage/stageThemes";
import type { LoaderSnapshot } from "../dataLoader";
import { HomeTodayList } from "./HomeTodayList";
import {
  HOME,
  agoWords,
  capitalised,
  clockWords,
  dayWord,
  forYouRooms,
  whenWords,
  type HelpRow,
  type WinRow,
} from "./homeRules";
import { HOME_TEXTS } from "./homeTexts";

function HomeCard({
  title,
  action,
  children,
  className,
}: {
  title: string;
  action?: ReactNode;
  children: ReactNode;
  className?: string;
}) {
  return (
    <section className={cx("home-panel", className)} aria-label={title}>
      <header className="home-panel-head">
        <h2 className="home-panel-title">{title}</h2>
        {action}
      </header>
      {children}
    </section>
  );
}

function Head({
  name,
  look,
  avatarId,
  size = 32,
}: {
  name: string;
  look: Look | null;
  avatarId: number | null;
  size?: number;
}) {
  return (
    <span className="home-head" style={{ width: size, height: size }}>
      <CharacterImage kind="head" look={look} avatarId={avatarId ?? 1} name={name} />
    </span>
  );
}

/** A card's empty line with the one action that fills it. */
function CardEmpty({ line, action, onAction }: { line: string; action: string; onAction(): void }) {
  return (
    <div className="home-card-empty">
      <p>{line}</p>
      <Button size="sm" variant="secondary" onClick={onAction}>
        {action}
      </Button>
    </div>
  );
}

function Loading() {
  return (
    <div aria-busy="true" className="home-panel-loading">
      <span className="ui-visually-hidden">{HOME_TEXTS.loading}</span>
      <Skeleton shape="line" />
      <Skeleton shape="line" />
    </div>
  );
}

// ---- Needs help --------------------------------------------------------------

export interface NeedsHelpProps {
  rows: HelpRow[];
  loaded: boolean;
  meId: string | null;
  seated: boolean;
  sittingIn: string | null;
  busy: boolean;
  now: number;
  nameOf(userId: string | null): string | null;
  lookOf(userId: string): { look: Look | null; avatarId: number | null };
  onOpen(roomId: string): void;
  onSit(roomId: string): void;
}

export function NeedsHelpCard(props: NeedsHelpProps) {
  const [open, setOpen] = useState<string | null>(null);
  const { rows } = props;
  return (
    <HomeCard title={HOME_TEXTS.needsHelp}>
      {!props.loaded && rows.length === 0 ? (
        <Loading />
      ) : rows.length === 0 ? (
        <p className="home-card-empty">{HOME_TEXTS.nobodyNeedsHelp}</p>
      ) : (
        <ul className="home-rows">
          {rows.map((row) => {
            const isOpen = open === row.userId;
            return (
              <li key={row.userId} className="home-row">
                <div className="home-row-main">
                  <Head name={row.name} look={row.look} avatarId={row.avatarId} />
                  <div className="home-row-text">
                    <p className="home-row-title">
                      {row.name} · {row.text}
                    </p>
                    {row.note && <q className="home-row-note">{row.note}</q>}
                    <p className="home-row-meta">
                      {row.roomName}
                      {row.at && ` · ${agoWords(row.at, props.now)}`}
                    </p>
                  </div>
                  <Button
                    size="sm"
                    variant={isOpen ? "quiet" : "help"}
                    aria-expanded={isOpen}
                    onClick={() => setOpen(isOpen ? null : row.userId)}
                  >
                    {isOpen ? HOME_TEXTS.close : HOME_TEXTS.help}
                  </Button>
                </div>
                {isOpen && <HelpThread row={row} {...props} />}
              </li>
            );
          })}
        </ul>
      )}
    </HomeCard>
  );
}

interface ShownMessage extends ThreadMessage {
  pending?: boolean;
}

function HelpThread({
  row,
  meId,
  seated,
  sittingIn,
  busy,
  now,
  nameOf,
  lookOf,
  onOpen,
  onSit,
}: NeedsHelpProps & { row: HelpRow }) {
  const { threads } = useServices();
  const [thread, setThread] = useState<StuckThread | null | undefined>(undefined);
  const [messages, setMessages] = useState<ShownMessage[] | null>(null);
  const [draft, setDraft] = useState("");
  const [failed, setFailed] = useState(false);

  useEffect(() => {
    let live = true;
    threads
      .listStuckThreads()
      .then(async (all) => {
        const open = all.filter((t) => t.userId === row.userId && !t.solvedAt && !t.closedAt);
        const found = open.find((t) => t.roomId === row.roomId) ?? open[0] ?? null;
        if (!live) return;
        setThread(found);
        if (!found) return;
        const list = await threads.listStuckThread(found.id);
        if (live) setMessages(list.filter((m) => m.kind === "chat"));
      })
      .catch(() => live && setThread(null));
    return () => {
      live = false;
    };
  }, [threads, row.userId, row.roomId]);

  if (thread === undefined || (thread && messages === null))
    return <p className="home-thread-loading">{HOME_TEXTS.loading}</p>;
  if (thread === null)
    return (
      <div className="home-thread">
        <p className="home-thread-line">{HOME_TEXTS.threadIn(row.roomName)}</p>
        <Button size="sm" variant="secondary" onClick={() => onOpen(row.roomId)}>
          {HOME_TEXTS.goToRoom}
        </Button>
      </div>
    );

  const send = async (event: FormEvent) => {
    event.preventDefault();
    const body = draft.trim();
    if (!body) return;
    const mine: ShownMessage = {
      id: `local-${Date.now()}`,
      authorId: meId,
      kind: "chat",
      systemEvent: null,
      body,
      createdAt: new Date().toISOString(),
      pending: true,
    };
    setMessages((list) => [...(list ?? []), mine]);
    setDraft("");
    setFailed(false);
    try {
      const sent = await threads.sendStuckMessage(thread.id, body);
      setMessages((list) => (list ?? []).map((m) => (m.id === mine.id ? sent : m)));
    } catch {
      setMessages((list) => (list ?? []).filter((m) => m.id !== mine.id));
      setDraft((now) => (now === "" ? body : now));
      setFailed(true);
    }
  };

  return (
    <div className="home-thread">
      <ul className="home-thread-messages">
        {(messages ?? []).slice(-HOME.threadShown).map((m) => {
          const mine = m.authorId !== null && m.authorId === meId;
          const name = mine ? HOME_TEXTS.you : (nameOf(m.authorId) ?? HOME_TEXTS.someone);
          const face = m.authorId ? lookOf(m.authorId) : { look: null, avatarId: null };
          return (
            <li key={m.id} className={cx("home-thread-message", m.pending && "is-pending")}>
              <Head name={name} look={face.look} avatarId={face.avatarId} size={24} />
              <span className="home-thread-name">{name}</span>
              <span className="home-thread-body">{m.body}</span>
              <span className="home-thread-time">{agoWords(m.createdAt, now).replace(/ ago$/, "")}</span>
            </li>
          );
        })}
      </ul>
      {seated ? (
        <form className="home-thread-reply" onSubmit={send}>
          <input
            type="text"
            className="home-today-field"
            aria-label={HOME_TEXTS.replyLabel(row.name)}
            placeholder={HOME_TEXTS.replyTo(row.name)}
            maxLength={HOME.replyMax}
            value={draft}
            onChange={(e) => setDraft(e.target.value.slice(0, HOME.replyMax))}
          />
          <Button type="submit" size="sm" variant="primary" disabled={draft.trim() === ""}>
            {HOME_TEXTS.send}
          </Button>
          {failed && (
            <p className="home-error" role="alert">
              {HOME_TEXTS.replyFailed}
            </p>
          )}
        </form>
      ) : (
        <div className="home-thread-sit">
          <Button
            size="sm"
            variant="primary"
            busy={sittingIn === row.roomId}
            disabled={sittingIn !== null || busy}
            onClick={() => onSit(row.roomId)}
          >
            {sittingIn === row.roomId ? HOME_TEXTS.sittingDown : HOME_TEXTS.sitToHelp}
          </Button>
          <span className="home-row-meta">{HOME_TEXTS.youllSitIn(row.roomName)}</span>
        </div>
      )}
    </div>
  );
}

// ---- Wins to cheer -----------------------------------------------------------

/** Cheers toggled here, over what the last read said, until the next read. */
export function WinsCard({ wins, loaded, now }: { wins: WinRow[]; loaded: boolean; now: number }) {
  const { backend } = useServices();
  const [mine, setMine] = useState<Record<string, { cheers: number; cheeredByMe: boolean }>>({});
  // A fresh read has the last word.
  useEffect(() => setMine({}), [wins]);
  const shown = wins.slice(0, 4).map((w) => ({ ...w, ...mine[w.id] }));

  const toggle = (win: WinRow) => {
    const cheering = !win.cheeredByMe;
    const before = { cheers: win.cheers, cheeredByMe: win.cheeredByMe };
    setMine((m) => ({
      ...m,
      [win.id]: { cheers: Math.max(0, win.cheers + (cheering ? 1 : -1)), cheeredByMe: cheering },
    }));
    (cheering ? backend.cheerItem(win.id, win.roomId) : backend.uncheerItem(win.id)).catch(() =>
      setMine((m) => (m[win.id]?.cheeredByMe === cheering ? { ...m, [win.id]: before } : m)),
    );
  };

  return (
    <HomeCard title={HOME_TEXTS.wins}>
      {!loaded && wins.length === 0 ? (
        <Loading />
      ) : shown.length === 0 ? (
        <p className="home-card-empty">{HOME_TEXTS.noWins}</p>
      ) : (
        <ul className="home-rows">
          {shown.map((w) => (
            <li key={w.id} className="home-row">
              <div className="home-row-main">
                <Head name={w.name} look={w.look} avatarId={w.avatarId} />
                <div className="home-row-text">
                  <p className="home-row-title">
                    {w.name} · {w.text}
                  </p>
                  <p className="home-row-meta">
                    {w.roomName} · {agoWords(w.at, now)} · {HOME_TEXTS.cheers(w.cheers)}
                  </p>
                </div>
                <Button size="sm" variant="cheer" aria-pressed={w.cheeredByMe} onClick={() => toggle(w)}>
                  {w.cheeredByMe ? HOME_TEXTS.cheered : HOME_TEXTS.cheer}
                </Button>
              </div>
            </li>
          ))}
        </ul>
      )}
    </HomeCard>
  );
}

// ---- Coming up ---------------------------------------------------------------

const planKey = (p: Plan) => `${p.planId}:${p.forDate ?? p.startsAt}`;

export function ComingUpCard({
  plans,
  now,
  onPlan,
  onEdit,
  reload,
}: {
  plans: LoaderSnapshot<Plan[]>;
  now: number;
  onPlan(): void;
  onEdit(plan: Plan): void;
  reload(): void;
}) {
  const { backend } = useServices();
  const [joined, setJoined] = useState<Record<string, boolean>>({});
  useEffect(() => setJoined({}), [plans.data]);
  const upcoming = (plans.data ?? [])
    .filter((p) => p.inProgress || Date.parse(p.startsAt) + p.minutes * 60_000 > now)
    .slice(0, 3);

  const toggle = (plan: Plan, joining: boolean) => {
    const key = planKey(plan);
    const date = plan.forDate ?? plan.startsAt.slice(0, 10);
    setJoined((j) => ({ ...j, [key]: joining }));
    (joining ? backend.rsvpSession(plan.planId, date) : backend.unrsvpSession(plan.planId, date)).then(reload, () =>
      setJoined((j) => {
        const next = { ...j };
        delete next[key];
        return next;
      }),
    );
  };

  const planButton = (
    <Button size="sm" variant="quiet" onClick={onPlan}>
      {HOME_TEXTS.planATime}
    </Button>
  );
  return (
    <HomeCard title={HOME_TEXTS.comingUp} action={planButton}>
      {plans.data === undefined ? (
        plans.state === "error" ? (
          <CardEmpty line={HOME_TEXTS.nothingPlanned} action={HOME_TEXTS.planATime} onAction={onPlan} />
        ) : (
          <p className="home-card-empty">{HOME_TEXTS.loading}</p>
        )
      ) : upcoming.length === 0 ? (
        <CardEmpty line={HOME_TEXTS.nothingPlanned} action={HOME_TEXTS.planATime} onAction={onPlan} />
      ) : (
        <ul className="home-rows">
          {upcoming.map((p) => {
            const at = new Date(p.startsAt);
            const key = planKey(p);
            const iJoined = joined[key] ?? p.iJoined;
            const count = p.joiningCount + (iJoined === p.iJoined ? 0 : iJoined ? 1 : -1);
            return (
              <li key={key} className="home-row">
                <div className="home-row-main">
                  <span className="home-plan-when">
                    <span className="home-plan-day">{dayWord(at, now)}</span>
                    <span className="home-plan-time">{clockWords(at)}</span>
                  </span>
                  <div className="home-row-text">
                    <p className="home-row-title">{p.title || (p.inProgress ? HOME_TEXTS.onNow : HOME_TEXTS.cowork)}</p>
                    <p className="home-row-meta">
                      {p.isMine ? HOME_TEXTS.you : p.posterName} · {p.roomName ?? p.houseTopic ?? ""} ·{" "}
                      {HOME_TEXTS.joining(Math.max(0, count))}
                    </p>
                  </div>
                  {p.isMine ? (
                    <Button size="sm" variant="quiet" onClick={() => onEdit(p)}>
                      {HOME_TEXTS.edit}
                    </Button>
                  ) : (
                    (p.canJoin || iJoined) && (
                      <Button
                        size="sm"
                        variant={iJoined ? "quiet" : "secondary"}
                        aria-pressed={iJoined}
                        onClick={() => toggle(p, !iJoined)}
                      >
                        {iJoined ? HOME_TEXTS.joined : HOME_TEXTS.join}
                      </Button>
                    )
                  )}
                </div>
              </li>
            );
          })}
        </ul>
      )}
    </HomeCard>
  );
}

// ---- Recently with you -------------------------------------------------------

export function RecentCard({
  recent,
  now,
  onPerson,
}: {
  recent: LoaderSnapshot<{ people: RecentPerson[]; looks: Record<string, Look> }>;
  now: number;
  onPerson(person: RecentPerson, look: Look | null): void;
}) {
  const seen = new Set<string>();
  const people = (recent.data?.people ?? []).filter((p) => !seen.has(p.userId) && seen.add(p.userId)).slice(0, 6);
  return (
    <HomeCard title={HOME_TEXTS.recently}>
      {recent.data === undefined && recent.state === "loading" ? (
        <Loading />
      ) : people.length === 0 ? (
        <p className="home-card-empty">{HOME_TEXTS.nobodyRecent}</p>
      ) : (
        <ul className="home-tiles">
          {people.map((p) => {
            const look = recent.data?.looks[p.userId] ?? null;
            return (
              <li key={p.userId}>
                <button type="button" className="home-tile ui-focus-ring" onClick={() => onPerson(p, look)}>
                  <Head name={p.name} look={look} avatarId={p.avatarId} size={40} />
                  <span className="home-tile-name">{p.name}</span>
                  <span className="home-tile-line">
                    {p.here
                      ? HOME_TEXTS.hereNow(p.roomName)
                      : HOME_TEXTS.whenIn(capitalised(whenWords(p.lastTogetherAt, now)), p.roomName)}
                  </span>
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </HomeCard>
  );
}

// ---- For you -----------------------------------------------------------------

export function ForYouCard({
  rooms,
  myRoomIds,
  recent,
  onExplore,
}: {
  rooms: LoaderSnapshot<DirectoryRoom[]>;
  myRoomIds: ReadonlySet<string>;
  recent: readonly RecentPerson[];
  onExplore(): void;
}) {
  const recentIds = new Set(recent.map((p) => p.userId));
  const recentName = new Map(recent.map((p) => [p.userId, p.name]));
  const listed = (rooms.data ?? []).map((r) => ({ ...r, hereIds: r.people.map((p) => p.userId) }));
  const top = forYouRooms(listed, myRoomIds, recentIds);
  const explore = (
    <Button size="sm" variant="quiet" onClick={onExplore}>
      {HOME_TEXTS.explore}
    </Button>
  );
  return (
    <HomeCard title={HOME_TEXTS.forYou} action={explore}>
      {rooms.data === undefined && rooms.state === "loading" ? (
        <Loading />
      ) : top.length === 0 ? (
        <CardEmpty line={HOME_TEXTS.noBusyRooms} action={HOME_TEXTS.explore} onAction={onExplore} />
      ) : (
        <ul className="home-rows">
          {top.map((r) => {
            const names = r.hereIds.filter((id) => recentIds.has(id)).map((id) => recentName.get(id) ?? "");
            const who = names.length > 0 ? HOME_TEXTS.recentIn(names) : r.about || HOME_TEXTS.peopleWorking;
            const thumb = pictureUrl(wideArtFile(r.theme));
            return (
              <li key={r.id} className="home-row">
                <div className="home-row-main">
                  <span
                    className="home-thumb"
                    style={thumb ? { backgroundImage: `url("${thumb}")` } : undefined}
                    aria-hidden="true"
                  />
                  <div className="home-row-text">
                    <p className="home-row-title">{r.name}</p>
                    <p className="home-row-meta">{HOME_TEXTS.busyLine(r.here, who)}</p>
                  </div>
                  <Button size="sm" variant="secondary" onClick={onExplore}>
                    {HOME_TEXTS.lookIn}
                  </Button>
                </div>
              </li>
            );
          })}
        </ul>
      )}
    </HomeCard>
  );
}

// ---- Today -------------------------------------------------------------------

export function TodayCard({
  store,
  editing,
  onEditing,
  streak,
  focusLeft,
}: {
  store: TodayStore;
  editing: boolean;
  onEditing(on: boolean): void;
  streak: number;
  focusLeft: number | null;
}) {
  useTodayVersion(store);
  const items = store.mine().items;
  const counts = listCounts(items);
  return (
    <HomeCard
      title={HOME_TEXTS.today}
      className="home-today-card"
      action={
        <span className="home-panel-actions">
          <span className="home-row-meta">{HOME_TEXTS.doneCount(counts.doneCount, items.length)}</span>
          <Button size="sm" variant="quiet" onClick={() => onEditing(!editing)}>
            {editing ? HOME_TEXTS.done : HOME_TEXTS.update}
          </Button>
        </span>
      }
    >
      <HomeTodayList store={store} editing={editing} focusLeft={focusLeft} />
      <p className="home-seat-note">{streak > 1 ? HOME_TEXTS.streak(streak) : HOME_TEXTS.roomsSee}</p>
    </HomeCard>
  );
}

// ---- The lonely-room note ----------------------------------------------------

export function LonelyNote({ onInvite }: { onInvite(): void }) {
  return (
    <aside className="home-lonely" aria-label={HOME_TEXTS.invite}>
      <p>{HOME_TEXTS.lonely}</p>
      <Button size="sm" variant="primary" onClick={onInvite}>
        {HOME_TEXTS.invite}
      </Button>
    </aside>
  );
}
