// The cowork-again prompt: once per page, the people the user sat with today
// one at a time (would you again? then optional kudos), or else the people
// who just became rarederuza, one card each. Hidden while another modal
// prompt is open.

import { useEffect, useMemo, useState } from "react";
import { Button, IconButton } from "../../../ui/Button";
import { Checkbox } from "../../../ui/Choice";
import { InlineError } from "../../../ui/States";
import type { Quillmoor } from "../../backend/peopleRecords";
import { createAgainApi, type AgainApi, type AgainCandidate, type KudosTag } from "../../people/againApi";
import { useServices } from "../../root/services";
import { inviteErrorText, InviteRooms } from "../personCard/InviteRooms";
import { AGAIN_TEXTS as A, KUDOS_TAGS, NEW_QUILLMOOR_TEXTS as N } from "./homeCardsTexts";
import { afterKudos, answered, shortDuration, skipsOnClose, startWalk, walkCaption, type Walk } from "./homeCardsView";
import { useOpenModalCount } from "../../root/modalGuards";
import "./homeCards.css";

type Loaded = { candidates: AgainCandidate[]; fresh: Quillmoor[] };

// The backend is asked once per page load: answered people do not come back.
let pageLoad: Promise<Loaded> | null = null;

function loadOnce(api: AgainApi, rarederuza: () => Promise<Quillmoor[]>): Promise<Loaded> {
  pageLoad ??= Promise.all([
    api.candidates().catch(() => []),
    rarederuza()
      .then((list) => list.filter((q) => q.isNew))
      .catch(() => []),
  ]).then(([candidates, fresh]) => ({ candidates, fresh }));
  return pageLoad;
}

/** For tests and harness pages that start a new "page". */
export const forgetPromptLoad = (): void => void (pageLoad = null);

export interface CoworkAgainPromptProps {
  /** The room the user is in now, if any. */
  room: { id: string; name: string } | null;
  /** The user's rooms, to name where each candidate sat with them. */
  rooms: readonly { id: string; name: string }[];
}

export function CoworkAgainPrompt({ room, rooms }: CoworkAgainPromptProps) {
  const { backend, rpc } = useServices();
  const api = useMemo(() => createAgainApi(rpc), [rpc]);
  // Other modal prompts (the legal notice, the chat-review choice) hold it back while open.
  const held = useOpenModalCount() > 0;
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  useEffect(() => {
    let alive = true;
    void loadOnce(api, () => backend.getRarederuza()).then((l) => alive && setLoaded(l));
    return () => void (alive = false);
  }, [api, backend]);
  if (held || !loaded) return null;
  if (loaded.candidates.length > 0) return <CoworkAgainCard candidates={loaded.candidates} rooms={rooms} api={api} />;
  return <NewQuillmoorCards people={loaded.fresh} room={room} />;
}

export function CoworkAgainCard({
  candidates,
  rooms,
  api,
}: {
  candidates: readonly AgainCandidate[];
  rooms: readonly { id: string; name: string }[];
  api: AgainApi;
}) {
  const [walk, setWalk] = useState<Walk>(() => startWalk(candidates));
  const [busy, setBusy] = useState(false);
  const [failed, setFailed] = useState<"yes" | "skip" | null>(null);
  const [tags, setTags] = useState<ReadonlySet<KudosTag>>(new Set());
  if (walk.at === null) return null;
  const person = walk.candidates[walk.at]!;
  const name = person.name.trim() || A.fallbackName;

  const send = async (answer: "yes" | "skip") => {
    setBusy(true);
    setFailed(null);
    try {
      await api.answer([{ ratee: person.userId, answer }]);
    } catch {
      setBusy(false);
      setFailed(answer);
      return;
    }
    setBusy(false);
    setTags(new Set());
    setWalk((w) => answered(w, answer));
  };

  const sendKudos = () => {
    if (tags.size > 0 && person.roomId) void api.giveKudos(person.userId, person.roomId, [...tags]).catch(() => {});
  };

  const close = () => {
    const skips = skipsOnClose(walk);
    if (skips.length > 0) void api.answer(skips).catch(() => {});
    if (walk.step === "kudos") sendKudos();
    setWalk({ ...walk, at: null });
  };

  const caption = walkCaption(walk, A.fallbackName);
  return (
    <section className="home-card again-card" aria-label={A.region}>
      <IconButton className="home-card-close" icon="close" label={A.close} onClick={close} />
      {walk.step === "ask" ? (
        <>
          <h2 className="home-card-title">{A.ask(name)}</h2>
          {/* Where they sat together, which need not be the room open now. */}
          <p className="home-card-line">
            {A.together(rooms.find((r) => r.id === person.roomId)?.name ?? null, shortDuration(person.minutes))}
          </p>
          {failed && (
            <InlineError size="sm" onRetry={() => void send(failed)} retryLabel={A.retry}>
              {A.failed}
            </InlineError>
          )}
          <div className="home-card-actions">
            <Button
              size="sm"
              variant="quiet"
              aria-label={A.skipLabel(name)}
              disabled={busy}
              onClick={() => void send("skip")}
            >
              {A.skip}
            </Button>
            <Button
              size="sm"
              variant="primary"
              aria-label={A.yesLabel(name)}
              busy={busy}
              onClick={() => void send("yes")}
            >
              {A.yes}
            </Button>
          </div>
          <p className="home-card-note">{A.note}</p>
        </>
      ) : (
        <>
          <h2 className="home-card-title">{A.saidYes}</h2>
          <p className="home-card-line">{A.helped(name)}</p>
          <div className="again-tags" role="group" aria-label={A.kudosGroup(name)}>
            {KUDOS_TAGS.map(({ tag, label }) => (
              <Checkbox
                key={tag}
                label={label}
                aria-label={A.tagLabel(label, name)}
                checked={tags.has(tag)}
                onChange={(e) => {
                  const next = new Set(tags);
                  if (e.currentTarget.checked) next.add(tag);
                  else next.delete(tag);
                  setTags(next);
                }}
              />
            ))}
          </div>
          <div className="home-card-actions">
            <span className="home-card-caption">{A.caption(caption.i, caption.n, caption.next)}</span>
            <Button
              size="sm"
              variant="primary"
              onClick={() => {
                sendKudos();
                setTags(new Set());
                setWalk(afterKudos);
              }}
            >
              {caption.next ? A.next : A.done}
            </Button>
          </div>
        </>
      )}
    </section>
  );
}

export function NewQuillmoorCards({
  people,
  room,
}: {
  people: readonly Pick<Quillmoor, "userId" | "name">[];
  room: { id: string; name: string } | null;
}) {
  const { backend } = useServices();
  const [at, setAt] = useState(0);
  const [invited, setInvited] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const person = people[at];
  if (!person) return null;
  const name = person.name.trim() || A.fallbackName;
  const invite = async () => {
    if (!room) return;
    setBusy(true);
    setError(null);
    try {
      await backend.inviteKnownUser(room.id, person.userId);
      setInvited(true);
    } catch (failure) {
      setError(inviteErrorText(failure));
    } finally {
      setBusy(false);
    }
  };
  return (
    <section className="home-card quillmoor-card" aria-label={N.region}>
      <h2 className="home-card-title">{N.title(name)}</h2>
      <p className="home-card-line">{N.line(name)}</p>
      {error && <InlineError size="sm">{error}</InlineError>}
      <div className="home-card-actions">
        {room ? (
          <Button size="sm" variant="secondary" busy={busy} disabled={invited} onClick={() => void invite()}>
            {invited ? N.invited(room.name) : N.invite(name, room.name)}
          </Button>
        ) : (
          <InviteRooms userId={person.userId} name={name} hidden={false} />
        )}
        <Button
          size="sm"
          variant="primary"
          onClick={() => {
            void backend.ackNewRarederuza().catch(() => {});
            setInvited(false);
            setError(null);
            setAt((i) => i + 1);
          }}
        >
          {N.done}
        </Button>
      </div>
    </section>
  );
}
