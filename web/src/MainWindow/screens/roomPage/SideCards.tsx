// The side column's own cards: "This room", For you (join requests, idea
// updates and what needs the user), Recently with you and What's next.

import { useEffect, useState } from "react";
import { raisePageEvent } from "../../../shared/pageEvents";
import { Button } from "../../../ui/Button";
import { VisuallyHidden } from "../../../ui/Layout";
import { Skeleton } from "../../../ui/Spinner";
import { InlineError } from "../../../ui/States";
import type { ForYouItem } from "../../backend/records";
import type { JoinRequest } from "../../backend/roomAdminRecords";
import { bumpPeopleVersion, openPerson } from "../../people/personSheet";
import { useServices } from "../../root/services";
import { IDEAS_TEXTS, flipVote, ideaOf, type Idea } from "../explore/ideasView";
import { Head } from "../roomSide/SideHead";
import type { SideDataState } from "./sideData";
import { CARD_TEXTS as T, forYouRows, ideaUpdateLine, joinRequestLine, nextIdeas, recentRows } from "./sideCardsView";
import { PAGE_TEXTS } from "./roomPageTexts";

export function ThisRoomCard({ members, startedByMe }: { members: number | null; startedByMe: boolean }) {
  return (
    <section className="room-page-card" aria-label={PAGE_TEXTS.thisRoom}>
      <h3 className="room-page-card-title">{PAGE_TEXTS.thisRoom}</h3>
      {members !== null && <p className="room-page-card-line">{PAGE_TEXTS.members(members)}</p>}
      {startedByMe && <p className="room-page-card-line">{PAGE_TEXTS.startedByYou}</p>}
    </section>
  );
}

export interface ForYouActions {
  /** A stuck item: select the actor and open their stuck chat. */
  openStuck(item: ForYouItem): void;
  /** Mentions and cheers: that room's chat. */
  openChatOf(item: ForYouItem): void;
  openIdeas(): void;
}

export function ForYouCard({
  state,
  roomName,
  reload,
  actions,
}: {
  state: SideDataState;
  roomName: string | null;
  reload: () => void;
  actions: ForYouActions;
}) {
  const { backend } = useServices();
  const [hidden, setHidden] = useState<ReadonlySet<string>>(new Set());
  const [errors, setErrors] = useState<Record<string, string>>({});

  const decide = async (request: JoinRequest, approve: boolean) => {
    const id = request.requestId;
    if (!id) return;
    setHidden((h) => new Set(h).add(id));
    setErrors(({ [id]: _gone, ...rest }) => rest);
    try {
      await backend.decideJoinRequest(id, approve);
      bumpPeopleVersion();
      reload();
    } catch (failure) {
      setHidden((h) => {
        const next = new Set(h);
        next.delete(id);
        return next;
      });
      setErrors((e) => ({ ...e, [id]: failure instanceof Error && failure.message ? failure.message : T.failed }));
    }
  };

  let body;
  if (state.phase === "loading")
    body = (
      <div role="status" aria-busy="true" aria-label={T.loading}>
        <Skeleton width="80%" />
        <Skeleton width="60%" />
      </div>
    );
  else if (state.phase === "failed") body = <p className="room-page-card-line">{T.failed}</p>;
  else {
    const requests = state.requests.filter((r) => !r.requestId || !hidden.has(r.requestId));
    const rows = forYouRows(state.forYou);
    if (requests.length === 0 && rows.length === 0 && state.ideaUpdates.length === 0)
      body = <p className="room-page-card-line">{T.nothing}</p>;
    else
      body = (
        <ul className="room-page-rows">
          {requests.map((request) => (
            <li key={request.requestId ?? request.userId} className="room-page-row is-request">
              <Head
                person={{ name: request.name ?? T.someone, avatarId: request.avatarId, look: null }}
                className="room-page-head"
              />
              <div className="room-page-row-text">
                <span className="room-page-row-title">
                  {request.name ?? T.someone}
                  {request.profession ? ` · ${request.profession}` : ""}
                </span>
                <span className="room-page-row-line">{joinRequestLine(request, roomName)}</span>
                {request.requestId && errors[request.requestId] && (
                  <InlineError size="sm">{errors[request.requestId]}</InlineError>
                )}
              </div>
              <div className="room-page-row-actions">
                <Button size="sm" variant="primary" onClick={() => void decide(request, true)}>
                  {T.approve}
                </Button>
                <Button size="sm" variant="quiet" onClick={() => void decide(request, false)}>
                  {T.decline}
                </Button>
              </div>
            </li>
          ))}
          {state.ideaUpdates.map((idea) => (
            <li key={`idea-${idea.id}`} className="room-page-row">
              <button type="button" className="room-page-row-button ui-focus-ring" onClick={actions.openIdeas}>
                <span className="room-page-row-title">{ideaUpdateLine(idea)}</span>
                <span className="room-page-row-line">{T.votedFor}</span>
              </button>
            </li>
          ))}
          {rows.map((row) => {
            const open = () => {
              if (row.kind === "stuck") actions.openStuck(row.item);
              else if (row.kind === "joined" && row.item.actorId)
                openPerson({
                  userId: row.item.actorId,
                  name: row.item.actorName ?? T.someone,
                  avatarId: null,
                  look: null,
                });
              else actions.openChatOf(row.item);
            };
            return (
              <li key={row.key} className={`room-page-row is-${row.kind}`}>
                <button type="button" className="room-page-row-button ui-focus-ring" onClick={open}>
                  <span className="room-page-row-title">{row.title}</span>
                  <span className="room-page-row-line">{row.detail}</span>
                </button>
                {row.help && (
                  <Button size="sm" variant="help" aria-label={T.helpLabel(row.title)} onClick={open}>
                    {T.help}
                  </Button>
                )}
              </li>
            );
          })}
        </ul>
      );
  }
  return (
    <section className="room-page-card" aria-label={T.forYou}>
      <h3 className="room-page-card-title">{T.forYou}</h3>
      {body}
    </section>
  );
}

export function RecentWithYouCard({ state }: { state: SideDataState }) {
  if (state.phase !== "ready" || state.recent.length === 0) return null;
  const rows = recentRows(state.recent, Date.now());
  return (
    <section className="room-page-card" aria-label={T.recentWithYou}>
      <h3 className="room-page-card-title">{T.recentWithYou}</h3>
      <ul className="room-page-rows">
        {rows.map((row) => {
          const person = state.recent.find((p) => p.userId === row.userId)!;
          const look = state.looks[row.userId] ?? null;
          return (
            <li key={row.userId} className="room-page-row">
              <button
                type="button"
                className="room-page-row-button has-head ui-focus-ring"
                onClick={() => openPerson({ userId: row.userId, name: row.name, avatarId: person.avatarId, look })}
              >
                <Head person={{ name: row.name, avatarId: person.avatarId, look }} className="room-page-head" />
                <span className="room-page-row-text">
                  <span className="room-page-row-title">{row.name}</span>
                  <span className="room-page-row-line">{row.line}</span>
                </span>
              </button>
            </li>
          );
        })}
      </ul>
    </section>
  );
}

export function WhatsNextCard({
  openIdeas,
  openFeedback,
}: {
  openIdeas: () => void;
  openFeedback: (kind: "idea" | "bug") => void;
}) {
  const { workroom } = useServices();
  const [ideas, setIdeas] = useState<Idea[]>([]);
  const [loads, setLoads] = useState(0);
  // Read at mount, and again whenever a vote could not be saved.
  useEffect(() => {
    let live = true;
    workroom.featureRequests().then(
      (rows) => live && setIdeas(rows.map(ideaOf).filter((idea): idea is Idea => idea !== null)),
      () => {},
    );
    return () => void (live = false);
  }, [workroom, loads]);

  const top = nextIdeas(ideas);
  if (top.length === 0) return null;
  const vote = (idea: Idea) => {
    const flipped = flipVote(idea);
    setIdeas((list) => list.map((i) => (i.id === idea.id ? flipped : i)));
    workroom.toggleVote(idea.id).then(
      (answer) => {
        const row = answer as { vote_count?: unknown; i_voted?: unknown };
        setIdeas((list) =>
          list.map((i) =>
            i.id === idea.id
              ? { ...i, voteCount: Math.max(0, Number(row.vote_count) || 0), iVoted: row.i_voted === true }
              : i,
          ),
        );
      },
      () => setLoads((n) => n + 1),
    );
  };
  return (
    <section className="room-page-card" aria-label={T.whatsNext}>
      <header className="room-page-card-head">
        <h3 className="room-page-card-title">{T.whatsNext}</h3>
        <Button size="sm" variant="quiet" onClick={openIdeas}>
          {T.seeAll}
        </Button>
      </header>
      <ul className="room-page-rows">
        {top.map((idea) => (
          <li key={idea.id} className="room-page-row">
            <span className="room-page-row-text">
              <span className="room-page-row-title">{idea.title}</span>
              <span className="room-page-row-line">{T.votes(idea.voteCount)}</span>
            </span>
            <Button
              size="sm"
              variant={idea.iVoted ? "primary" : "secondary"}
              aria-pressed={idea.iVoted}
              onClick={() => vote(idea)}
            >
              {/* Named with its count for assistive technology; the short word is what the eye needs. */}
              <span aria-hidden="true">{idea.iVoted ? T.voted : T.vote}</span>
              <VisuallyHidden>
                {idea.iVoted ? IDEAS_TEXTS.unvote(idea.voteCount) : IDEAS_TEXTS.vote(idea.voteCount)}
              </VisuallyHidden>
            </Button>
          </li>
        ))}
      </ul>
      <div className="room-page-card-foot">
        <Button size="sm" variant="quiet" onClick={() => openFeedback("idea")}>
          {T.suggest}
        </Button>
        <Button size="sm" variant="quiet" onClick={() => openFeedback("bug")}>
          {T.bug}
        </Button>
      </div>
    </section>
  );
}

/** Mentions and cheers open the chat of the room they happened in. */
export function openChatIn(item: ForYouItem, currentRoomId: string | null, switchRoom: (roomId: string) => void) {
  if (item.roomId && item.roomId !== currentRoomId) switchRoom(item.roomId);
  raisePageEvent("qm:open-chat");
}
