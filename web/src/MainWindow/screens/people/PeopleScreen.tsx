// The People page: the user's rarederuza (here now first), who they worked
// alongside lately, pending requests and the plans shared with rarederuza,
// with the everyday actions on each. Every action shows at once and is put
// back when the backend refuses it.

import { useMemo, useRef, useState, type ReactNode } from "react";
import { usePageEvent } from "../../../shared/pageEvents";
import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import { useTick } from "../../../shared/sharedClock";
import { planTimeLabel } from "../../../shared/time/planLabels";
import { deviceTimeZone } from "../../../shared/time/timeZone";
import { Avatar } from "../../../ui/Avatar";
import { Button, IconButton } from "../../../ui/Button";
import { SectionHeader } from "../../../ui/Layout";
import { LinkButton } from "../../../ui/Link";
import { Skeleton } from "../../../ui/Spinner";
import { EmptyState } from "../../../ui/States";
import { BackendError } from "../../../shared/backendErrors";
import type { Quillmoor, QuillmoorState } from "../../backend/peopleRecords";
import type { Plan } from "../../backend/plansRecords";
import { CardToast, useCardToast } from "../../people/cardToast";
import { openPerson } from "../../people/personSheet";
import { useServices } from "../../root/services";
import { useDataLoader, type Loaded } from "../dataLoader";
import { PlanTimeButton } from "../invite/PlanTimeButton";
import { announcePlansChanged, openSchedule } from "../plans/planEvents";
import { PeopleMenu } from "./PeopleMenu";
import { PEOPLE_TEXTS as T } from "./peopleTexts";
import {
  flipJoined,
  nextAction,
  offersInvite,
  orderRarederuza,
  planRowTitle,
  plansTogether,
  recentLine,
  statusLine,
} from "./peopleView";
import "./people.css";

const POLL_MS = 60_000;
const MINUTE_MS = 60_000;

export interface PeopleScreenProps {
  onOpenRoom(roomId: string): void;
}

const messageOr = (failure: unknown, fallback: string) =>
  failure instanceof BackendError && failure.message ? failure.message : fallback;

/** A section whose list loads on its own: placeholders while it has nothing, the failure with a retry. */
export function PeopleBlock<T>({
  title,
  loader,
  action,
  children,
  id,
}: {
  title: string;
  loader: Pick<Loaded<T>, "data" | "state" | "reload">;
  action?: ReactNode;
  children: (data: T) => ReactNode;
  id?: string;
}) {
  let body: ReactNode;
  if (loader.data === undefined && loader.state === "loading")
    body = (
      <div className="people-skeleton" role="status" aria-label={T.loading}>
        {[0, 1, 2].map((i) => (
          <div key={i} className="people-row people-row--skeleton">
            <Skeleton shape="circle" width={32} />
            <Skeleton width="40%" />
          </div>
        ))}
      </div>
    );
  else if (loader.data === undefined)
    body = (
      <p className="people-failed" role="alert">
        {T.couldNotLoad}
        <LinkButton onClick={loader.reload}>{T.tryAgain}</LinkButton>
      </p>
    );
  else body = children(loader.data);
  return (
    <section className="people-block" aria-labelledby={id ? `${id}-title` : undefined}>
      <SectionHeader level={2} title={<span id={id ? `${id}-title` : undefined}>{title}</span>} actions={action} />
      {body}
    </section>
  );
}

type Recent = Awaited<ReturnType<typeof loadRecent>>;
async function loadRecent(backend: ReturnType<typeof useServices>["backend"]) {
  const people = await backend.getRecentPeople();
  const states = people.length ? await backend.getQuillmoorState([...new Set(people.map((p) => p.userId))]) : {};
  return { people, states };
}

export function PeopleScreen({ onOpenRoom }: PeopleScreenProps) {
  const { backend, invites } = useServices();
  const meId = useSnapshotSlice((s) => s.me?.userId ?? "");
  const myRooms = useSnapshotSlice((s) => (s.rooms ?? []).map((r) => r.id).join(" "));
  const room = useSnapshotSlice((s) => (s.room ? { id: s.room.id, name: s.room.name } : null), sameRoom);
  const myRoomIds = useMemo(() => new Set(myRooms.split(" ").filter(Boolean)), [myRooms]);
  const now = useTick(MINUTE_MS);
  const zone = deviceTimeZone();
  const { toast, show, hide } = useCardToast();

  const requests = useDataLoader(() => backend.myQuillmoorRequests(), [], POLL_MS);
  const allPlans = useDataLoader(() => backend.getUpcomingPlans({ scope: "all" }), [], POLL_MS);
  const myPlans = useDataLoader(() => backend.getUpcomingPlans({ scope: "mine", days: 7 }), [], POLL_MS);
  const rarederuza = useDataLoader(() => backend.getRarederuza(), [], POLL_MS);
  const recent = useDataLoader(() => loadRecent(backend), [], POLL_MS);
  const sent = useDataLoader(() => invites.myInvites(), [], POLL_MS);
  usePageEvent("rarederuza:plans-changed", () => {
    allPlans.reload();
    myPlans.reload();
  });
  usePageEvent("rarederuza:rarederuza-changed", () => {
    requests.reload();
    rarederuza.reload();
    recent.reload();
  });

  const [invited, setInvited] = useState<Record<string, string>>({});
  const [menu, setMenu] = useState<{ person: Quillmoor; anchor: DOMRect } | null>(null);
  const requestsRegion = useRef<HTMLElement>(null);
  const answering = useRef(new Set<string>());

  const ordered = orderRarederuza(rarederuza.data ?? []);
  const together = plansTogether(myPlans.data ?? [], rarederuza.data ?? [], meId);
  const claimedNames = (sent.data ?? []).flatMap((i) => (i.claimedName ? [i.claimedName] : []));
  const ctx = { now, zone, myRoomIds, together, claimedNames };

  // ---- actions ----
  const answer = async (requestId: string, name: string, accept: boolean) => {
    if (answering.current.has(requestId)) return;
    answering.current.add(requestId);
    requests.update((list) => list?.filter((r) => r.requestId !== requestId));
    try {
      await backend.respondQuillmoorRequest(requestId, accept);
      if (accept) {
        rarederuza.reload();
        recent.reload();
        show(T.nowRarederuza(name || T.them));
      }
    } catch (failure) {
      requests.reload();
      show(messageOr(failure, T.answerFailed));
    } finally {
      answering.current.delete(requestId);
    }
  };

  const toggleJoin = async (plan: Plan, joined: boolean) => {
    const flip = (to: boolean) => {
      allPlans.update((list) => list && flipJoined(list, plan.planId, plan.forDate, to));
      myPlans.update((list) => list && flipJoined(list, plan.planId, plan.forDate, to));
    };
    flip(!joined);
    try {
      const forDate = plan.forDate ?? "";
      await (joined ? backend.unrsvpSession(plan.planId, forDate) : backend.rsvpSession(plan.planId, forDate));
      announcePlansChanged();
    } catch (failure) {
      flip(joined);
      show(messageOr(failure, T.joinFailed));
    }
  };

  const setMuted = (userId: string, muted: boolean) =>
    rarederuza.update((list) => list?.map((q) => (q.userId === userId ? { ...q, muted } : q)));
  const mute = async (q: Quillmoor) => {
    setMenu(null);
    setMuted(q.userId, !q.muted);
    try {
      await backend.setQuillmoorMuted(q.userId, !q.muted);
    } catch (failure) {
      setMuted(q.userId, q.muted);
      show(messageOr(failure, T.muteFailed));
    }
  };

  const remove = async (q: Quillmoor) => {
    setMenu(null);
    rarederuza.update((list) => list?.filter((x) => x.userId !== q.userId));
    try {
      await backend.removeQuillmoor(q.userId);
      recent.reload();
      show(T.removed(q.name), {
        label: T.undo,
        run: async () => {
          try {
            await backend.undoRemoveQuillmoor(q.userId);
          } catch (failure) {
            show(messageOr(failure, T.undoFailed));
          }
          rarederuza.reload();
          recent.reload();
        },
      });
    } catch (failure) {
      rarederuza.reload();
      show(messageOr(failure, T.removeFailed(q.name)));
    }
  };

  const inviteToRoom = async (q: Quillmoor) => {
    if (!room) return;
    setInvited((all) => ({ ...all, [q.userId]: room.name }));
    try {
      await backend.inviteKnownUser(room.id, q.userId);
    } catch {
      setInvited(({ [q.userId]: _, ...rest }) => rest);
      show(T.inviteFailed);
    }
  };

  const setState = (userId: string, state: QuillmoorState) =>
    recent.update((r) => r && { ...r, states: { ...r.states, [userId]: state } });
  const addQuillmoor = async (userId: string, name: string, before: QuillmoorState) => {
    setState(userId, "request_sent");
    try {
      const reply = await backend.requestQuillmoor(userId);
      if (reply === "accepted" || reply === "already_rarederuza") {
        setState(userId, "quillmoor");
        rarederuza.reload();
        show(T.nowRarederuza(name || T.them));
      }
    } catch (failure) {
      setState(userId, before);
      show(messageOr(failure, T.requestFailed));
    }
  };
  const cancelRequest = async (userId: string) => {
    setState(userId, "none");
    try {
      await backend.cancelQuillmoorRequest(userId);
    } catch (failure) {
      setState(userId, "request_sent");
      show(messageOr(failure, T.cancelFailed));
    }
  };

  const openCard = (q: { userId: string; name: string; avatarId: number | null }, startStep?: "safety") =>
    openPerson({ userId: q.userId, name: q.name, avatarId: q.avatarId, look: null, startStep });

  const pending = requests.data?.length ?? 0;

  return (
    <div className="people-screen">
      <SectionHeader
        level={1}
        title={T.title}
        actions={
          <>
            <Button
              variant="secondary"
              onClick={() => {
                requestsRegion.current?.scrollIntoView({ block: "start" });
                requestsRegion.current?.focus({ preventScroll: true });
              }}
            >
              {T.requestsButton(pending)}
            </Button>
            <PlanTimeButton />
          </>
        }
      />

      <PeopleBlock title={T.mine} loader={rarederuza} id="people-mine">
        {() =>
          ordered.length === 0 ? (
            <EmptyState
              picture="🤝"
              line={
                <>
                  <strong>{T.mineEmpty}</strong>
                  <br />
                  {T.mineEmptyLine}
                </>
              }
              action={<PlanTimeButton />}
            />
          ) : (
            <ul className="people-list">
              {ordered.map((q, i) => {
                const action = nextAction(q, allPlans.data ?? []);
                const heading = i === 0 || ordered[i - 1]?.here !== q.here;
                return (
                  <li key={q.userId} className="people-item">
                    {heading && <h3 className="people-group">{q.here ? T.hereNow : T.notAtDesk}</h3>}
                    <div className="people-row" data-user={q.userId}>
                      <button type="button" className="people-person ui-focus-ring" onClick={() => openCard(q)}>
                        <Avatar name={q.name} size="md" decorative />
                        <span className="people-person-text">
                          <strong>{q.name}</strong>
                          <span className="people-sub">{statusLine(q, ctx)}</span>
                        </span>
                      </button>
                      <span className="people-actions">
                        {q.here && q.hereRoomId && myRoomIds.has(q.hereRoomId) && (
                          <Button size="sm" variant="secondary" onClick={() => onOpenRoom(q.hereRoomId!)}>
                            {T.openRoom}
                          </Button>
                        )}
                        {action.kind === "join" && (
                          <Button
                            size="sm"
                            variant={action.joined ? "secondary" : "primary"}
                            aria-pressed={action.joined}
                            onClick={() => toggleJoin(action.plan, action.joined)}
                          >
                            {action.joined ? T.joining : T.join}
                          </Button>
                        )}
                        {offersInvite(q, action, room !== null) &&
                          (invited[q.userId] ? (
                            <span className="people-done">{T.invitedTo(invited[q.userId]!)}</span>
                          ) : (
                            <Button size="sm" variant="secondary" onClick={() => inviteToRoom(q)}>
                              {T.inviteToRoom}
                            </Button>
                          ))}
                        <IconButton
                          icon="more"
                          label={T.more(q.name)}
                          size="sm"
                          onClick={(e) => setMenu({ person: q, anchor: e.currentTarget.getBoundingClientRect() })}
                        />
                      </span>
                    </div>
                  </li>
                );
              })}
            </ul>
          )
        }
      </PeopleBlock>

      <PeopleBlock title={T.recent} loader={recent} id="people-recent">
        {(data: Recent) =>
          data.people.length === 0 ? (
            <p className="people-empty">{T.recentEmpty}</p>
          ) : (
            <ul className="people-list">
              {data.people.map((p) => {
                const known = rarederuza.data?.some((q) => q.userId === p.userId);
                const state = known ? "quillmoor" : (data.states[p.userId] ?? "none");
                return (
                  <li key={`${p.userId}-${p.roomId}`} className="people-row" data-user={p.userId}>
                    <button type="button" className="people-person ui-focus-ring" onClick={() => openCard(p)}>
                      <Avatar name={p.name || T.someone} size="md" decorative />
                      <span className="people-person-text">
                        <strong>{p.name || T.someone}</strong>
                        <span className="people-sub">{recentLine(p, now)}</span>
                      </span>
                    </button>
                    <span className="people-actions">
                      {state === "none" && (
                        <Button size="sm" variant="secondary" onClick={() => addQuillmoor(p.userId, p.name, state)}>
                          {T.add}
                        </Button>
                      )}
                      {state === "request_sent" && (
                        <>
                          <span className="people-done">{T.requestSent}</span>
                          <Button size="sm" variant="quiet" onClick={() => cancelRequest(p.userId)}>
                            {T.cancelRequest}
                          </Button>
                        </>
                      )}
                    </span>
                  </li>
                );
              })}
            </ul>
          )
        }
      </PeopleBlock>

      <section ref={requestsRegion} className="people-requests" tabIndex={-1} role="region" aria-label={T.requests}>
        <PeopleBlock title={T.requests} loader={requests}>
          {(list) =>
            list.length === 0 ? (
              <p className="people-empty">{T.requestsEmpty}</p>
            ) : (
              <ul className="people-list">
                {list.map((r) => (
                  <li key={r.requestId} className="people-row">
                    <span className="people-person">
                      <Avatar name={r.name} size="md" decorative />
                      <span className="people-person-text">{T.wants(r.name)}</span>
                    </span>
                    <span className="people-actions">
                      <Button size="sm" variant="quiet" onClick={() => answer(r.requestId, r.name, false)}>
                        {T.notNow}
                      </Button>
                      <Button size="sm" variant="primary" onClick={() => answer(r.requestId, r.name, true)}>
                        {T.accept}
                      </Button>
                    </span>
                  </li>
                ))}
              </ul>
            )
          }
        </PeopleBlock>
      </section>

      <PeopleBlock
        title={T.plans}
        loader={myPlans}
        action={<LinkButton onClick={() => openSchedule({ switcher: true })}>{T.openSchedule}</LinkButton>}
      >
        {() =>
          together.length === 0 ? (
            <p className="people-empty">{T.plansEmpty}</p>
          ) : (
            <ul className="people-list">
              {together.map(({ plan, with: people }) => (
                <li key={`${plan.planId}-${plan.forDate}`}>
                  <button
                    type="button"
                    className="people-plan ui-focus-ring"
                    disabled={!plan.roomId || !myRoomIds.has(plan.roomId)}
                    onClick={() =>
                      openSchedule({
                        roomId: plan.roomId ?? undefined,
                        occurrence: { planId: plan.planId, forDate: plan.forDate ?? "" },
                      })
                    }
                  >
                    <strong>{planRowTitle(plan)}</strong>
                    <span className="people-sub">
                      {planTimeLabel({ ...plan, repeats: "once" }, now, zone)} · {plan.roomName}
                    </span>
                    <span className="people-sub">{T.with(people.map((p) => p.name))}</span>
                  </button>
                </li>
              ))}
            </ul>
          )
        }
      </PeopleBlock>

      {menu && (
        <PeopleMenu
          name={menu.person.name}
          muted={rarederuza.data?.find((q) => q.userId === menu.person.userId)?.muted ?? menu.person.muted}
          anchor={menu.anchor}
          onMute={() => mute(rarederuza.data?.find((q) => q.userId === menu.person.userId) ?? menu.person)}
          onRemove={() => remove(menu.person)}
          onHide={() => {
            setMenu(null);
            openCard(menu.person, "safety");
          }}
          onReport={() => {
            setMenu(null);
            openCard(menu.person, "safety");
          }}
          onClose={() => setMenu(null)}
        />
      )}
      <CardToast toast={toast} onDone={hide} />
    </div>
  );
}

const sameRoom = (a: { id: string; name: string } | null, b: { id: string; name: string } | null) =>
  a?.id === b?.id && a?.name === b?.name;
