// The "About {name}" card: who the person is, what they are on today, the
// quillmoor relation, and the hide-and-report step. It renders what its
// view says; the reads come from usePersonCardData and every change goes
// through the facade, the today lists or an in-page event.

import { useEffect, useState } from "react";
import { openSitCard } from "../../../shared/deskActions";
import { hiddenAuthors } from "../../../shared/hiddenAuthors";
import { CharacterImage } from "../../../shared/looks/CharacterImage";
import { roomBackground } from "../../../shared/roomPictures";
import { shell } from "../../../shared/shell";
import type { ViewSnapshot } from "../../../shared/snapshot";
import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import { useTick } from "../../../shared/sharedClock";
import { deviceTimeZone } from "../../../shared/time/timeZone";
import type { TodayItem } from "../../../shared/today/todayItems";
import { useTodayVersion } from "../../../shared/todayEditor/TodayListEditor";
import { plainErrorText } from "../../../shared/backendErrors";
import { Button } from "../../../ui/Button";
import { Dialog } from "../../../ui/Dialog";
import { Chip, StatusPill, type Tone } from "../../../ui/Pill";
import { InlineError } from "../../../ui/States";
import { cx } from "../../../ui/classNames";
import { prefillChat } from "../../chat/prefillChat";
import { CardToast, useCardToast } from "../../people/cardToast";
import { bumpPeopleVersion, closePerson, type PersonHint } from "../../people/personSheet";
import type { Relation } from "../../people/quillmoorRelation";
import { useServices } from "../../root/services";
import { CARD_TEXTS, ITEM_WORDS, STATUS_WORDS } from "./personCardTexts";
import { personCardView, type StatusKind } from "./personCardView";
import { QuillmoorBlock } from "./QuillmoorBlock";
import { usePersonCardData, type CardData } from "./usePersonCardData";
import "./personCard.css";

export type CardStep = "main" | "safety" | "hidden" | "reported";

const STATUS_TONE: Record<StatusKind, Tone> = { stuck: "stuck", celebrating: "win", working: "working", solved: "win" };
const ITEM_TONE: Record<TodayItem["state"], Tone> = { todo: "neutral", now: "accent", stuck: "stuck", done: "working" };

function cardSlice(s: ViewSnapshot) {
  return {
    meId: s.me?.userId ?? null,
    roomId: s.room?.id ?? null,
    roomName: s.room?.name ?? null,
    canPost: s.chat.canPost,
    present: s.buddies.map((b) => ({ userId: b.userId, visitJoinedAt: b.visitJoinedAt })),
  };
}

/**
 * An opener that does not say whether the person is in the room (a chat
 * line, a list) gets the room's own answer: the people at its desks now.
 */
function withPresence(hint: PersonHint, present: ReturnType<typeof cardSlice>["present"]): PersonHint {
  if (hint.inRoom !== undefined) return hint;
  const here = present.find((p) => p.userId === hint.userId);
  return here ? { ...hint, inRoom: true, visitJoinedAt: hint.visitJoinedAt ?? here.visitJoinedAt } : hint;
}

export function PersonCard({ hint, version }: { hint: PersonHint; version: number }) {
  const card = usePersonCard(hint, version);
  return (
    <Dialog
      open
      title={CARD_TEXTS.about(card.name)}
      onDismiss={closePerson}
      closeLabel={CARD_TEXTS.close}
      className="person-card"
      size="md"
    >
      <PersonCardContent card={card} />
    </Dialog>
  );
}

export type PersonCardState = ReturnType<typeof usePersonCard>;

/** The card's reads and its step, for the dialog and for previews of it. */
export function usePersonCard(given: PersonHint, version: number, firstStep?: CardStep) {
  const s = useSnapshotSlice(cardSlice);
  const hint = withPresence(given, s.present);
  const isMe = s.meId !== null && s.meId === hint.userId;
  const data = usePersonCardData(hint.userId, isMe, s.roomId, version);
  const [step, setStep] = useState<CardStep>(firstStep ?? hint.startStep ?? "main");
  const name = data?.member?.name ?? hint.name;
  return { hint, isMe, data, step, setStep, name, roomName: hint.roomName ?? s.roomName, canPost: s.canPost };
}

/** Everything under the card's title. */
export function PersonCardContent({ card }: { card: PersonCardState }) {
  const { hint, data, step, setStep, name } = card;
  return (
    <>
      <CardHero hint={hint} />
      <CardHeader hint={hint} data={data} />
      {step === "hidden" || step === "reported" ? (
        <DoneBox step={step} name={name} />
      ) : !data ? (
        <p className="person-card-loading" role="status">
          {CARD_TEXTS.loading}
        </p>
      ) : step === "safety" ? (
        <SafetyStep userId={hint.userId} name={name} onStep={setStep} />
      ) : (
        <CardBody
          hint={hint}
          data={data}
          isMe={card.isMe}
          roomName={card.roomName}
          canPost={card.canPost}
          onStep={setStep}
        />
      )}
    </>
  );
}

function CardHero({ hint }: { hint: PersonHint }) {
  const picture = hint.roomStyle ? roomBackground(hint.roomStyle) : "";
  return (
    <div className={cx("person-card-hero", !picture && "is-plain")}>
      {picture && <img className="person-card-hero-art" src={picture} alt="" draggable={false} />}
      <CharacterImage
        kind="sprite"
        look={hint.look}
        avatarId={hint.avatarId ?? 1}
        pose="working"
        className="person-card-figure"
      />
    </div>
  );
}

function CardHeader({ hint, data }: { hint: PersonHint; data: CardData | null }) {
  const now = useTick(30_000);
  const view = data ? personCardView(hint, data, false, now, deviceTimeZone()) : null;
  return (
    <header className="person-card-header">
      <CharacterImage
        kind="head"
        look={hint.look}
        avatarId={hint.avatarId ?? 1}
        name={view?.name ?? hint.name}
        className="person-card-head"
      />
      <div>
        <p className="person-card-name">{view?.name ?? hint.name}</p>
        {view?.isTeam && <p className="person-card-team">{CARD_TEXTS.team}</p>}
        {view?.subtitle && <p className="person-card-subtitle">{view.subtitle}</p>}
      </div>
    </header>
  );
}

function DoneBox({ step, name }: { step: "hidden" | "reported"; name: string }) {
  return (
    <div className="person-card-done" role="status">
      <p className="person-card-done-title">
        {step === "hidden" ? CARD_TEXTS.hiddenTitle(name) : CARD_TEXTS.reportedTitle}
      </p>
      <p>{step === "hidden" ? CARD_TEXTS.hiddenBody(name) : CARD_TEXTS.reportedBody(name)}</p>
      <Button variant="primary" onClick={closePerson}>
        {CARD_TEXTS.backToRoom}
      </Button>
    </div>
  );
}

function SafetyStep({ userId, name, onStep }: { userId: string; name: string; onStep: (step: CardStep) => void }) {
  const { backend } = useServices();
  const [busy, setBusy] = useState<"hide" | "report" | null>(null);
  const [error, setError] = useState<string | null>(null);
  const act = async (kind: "hide" | "report") => {
    if (busy) return;
    setBusy(kind);
    setError(null);
    try {
      if (kind === "hide") {
        await backend.hidePerson(userId);
        // Their lines leave the open chat at once, as the done box promises.
        hiddenAuthors.add(userId);
      } else await backend.reportPerson(userId);
      bumpPeopleVersion();
      onStep(kind === "hide" ? "hidden" : "reported");
    } catch (failure) {
      setError(plainErrorText(failure));
    } finally {
      setBusy(null);
    }
  };
  return (
    <div className="person-card-safety">
      <p>{CARD_TEXTS.safetyIntro(name)}</p>
      <div className="person-card-safety-actions">
        <Button variant="danger" busy={busy === "hide"} disabled={busy === "report"} onClick={() => void act("hide")}>
          {CARD_TEXTS.hideFromRoom(name)}
        </Button>
        <Button busy={busy === "report"} disabled={busy === "hide"} onClick={() => void act("report")}>
          {CARD_TEXTS.reportPerson(name)}
        </Button>
        <Button variant="quiet" disabled={busy !== null} onClick={() => onStep("main")}>
          {CARD_TEXTS.cancel}
        </Button>
      </div>
      {error && <InlineError size="sm">{error}</InlineError>}
    </div>
  );
}

function CardBody({
  hint,
  data,
  isMe,
  roomName,
  canPost,
  onStep,
}: {
  hint: PersonHint;
  data: CardData;
  isMe: boolean;
  roomName: string | null;
  canPost: boolean;
  onStep: (step: CardStep) => void;
}) {
  const { today } = useServices();
  useTodayVersion(today);
  const now = useTick(30_000);
  const view = personCardView(hint, data, isMe, now, deviceTimeZone());
  // The relation after a change here, until the card's data loads again.
  const [changed, setChanged] = useState<{ base: CardData; relation: Relation } | null>(null);
  const relation = changed?.base === data ? changed.relation : data.relation;
  const setRelation = (next: Relation) => setChanged({ base: data, relation: next });
  const { toast, show, hide } = useCardToast();
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    if (!isMe) void today.reloadOther(hint.userId).catch(() => undefined);
  }, [today, hint.userId, isMe]);
  const list = isMe ? today.mine() : today.of(hint.userId);
  const items = list?.items ?? [];

  const sayHi = () => {
    closePerson();
    if (canPost) prefillChat(view.name);
    else openSitCard();
  };
  const sayHiLabel = canPost ? CARD_TEXTS.sayHi(roomName) : CARD_TEXTS.sitToReply;
  const stats = data.ownStats;
  const count = (n: number | undefined) => (isMe && stats ? String(n ?? 0) : CARD_TEXTS.unknownCount);
  const cheer = (itemId: string) => {
    setError(null);
    today.cheer(hint.userId, itemId).catch((failure: unknown) => setError(plainErrorText(failure)));
  };

  return (
    <div className="person-card-body">
      {view.presence && (
        <p className={cx("person-card-presence", view.presence.className)} aria-label={view.presence.label}>
          {view.presence.text}
        </p>
      )}
      {view.workLine && (
        <section className="person-card-section">
          <h3 className="person-card-label">{CARD_TEXTS.building}</h3>
          <p>{view.workLine}</p>
        </section>
      )}
      <section className={cx("person-card-today", view.today && `is-${view.today.kind}`)}>
        <h3 className="person-card-label">{CARD_TEXTS.today}</h3>
        {view.today ? (
          <p>
            <StatusPill tone={STATUS_TONE[view.today.kind]} size="sm">
              {STATUS_WORDS[view.today.kind]}
            </StatusPill>{" "}
            {view.today.text}
          </p>
        ) : (
          <p className="person-card-hint">{CARD_TEXTS.noCheckIn}</p>
        )}
      </section>
      <ul className="person-card-facts" aria-label={CARD_TEXTS.stats}>
        <li>
          <strong>{count(stats?.helped)}</strong> {CARD_TEXTS.helped}
        </li>
        <li>
          <strong>{count(stats?.doneWeek)}</strong> {CARD_TEXTS.doneWeek}
        </li>
        <li>
          <strong>{count(stats?.cheers)}</strong> {CARD_TEXTS.cheers}
        </li>
        <li>
          <strong>{view.streak}</strong> {CARD_TEXTS.streak}
        </li>
      </ul>
      {items.length > 0 && (
        <section className="person-card-section">
          <h3 className="person-card-label">{CARD_TEXTS.todaysList}</h3>
          <ul className="person-card-list">
            {items.map((item) => (
              <li key={item.id} className={cx("person-card-item", `is-${item.state}`)}>
                <StatusPill tone={ITEM_TONE[item.state]} size="sm">
                  {ITEM_WORDS[item.state]}
                </StatusPill>
                <span className="person-card-item-text">{item.text}</span>
                {!isMe && (
                  <span className="person-card-item-actions">
                    {item.state === "stuck" && (
                      <Button size="sm" variant="help" onClick={sayHi}>
                        {CARD_TEXTS.help}
                      </Button>
                    )}
                    <Button size="sm" variant="cheer" onClick={() => cheer(item.id)}>
                      {item.cheers > 0 ? CARD_TEXTS.cheerCount(item.cheers) : CARD_TEXTS.cheer}
                    </Button>
                  </span>
                )}
                {item.state === "stuck" && item.stuckNote && <p className="person-card-note">{item.stuckNote}</p>}
              </li>
            ))}
          </ul>
        </section>
      )}
      <section className="person-card-section person-card-inline">
        <h3 className="person-card-label">{CARD_TEXTS.localTime}</h3>
        <p className="person-card-clock">{view.localTime}</p>
      </section>
      {view.roomsTogether.length > 0 && (
        <section className="person-card-section person-card-inline">
          <h3 className="person-card-label">{CARD_TEXTS.roomsTogether}</h3>
          <p>{view.roomsTogether.join(", ")}</p>
        </section>
      )}
      {view.links.length > 0 && (
        <div className="person-card-chips" aria-label={CARD_TEXTS.links} role="group">
          {view.links.map((link) => (
            // A button, not a link: the shell's allow-list decides where it may go, and the page never navigates.
            <Chip key={link.url} onClick={() => shell.openExternal(link.url)} title={link.url}>
              {link.host}
            </Chip>
          ))}
        </div>
      )}
      {view.askMe.length > 0 && (
        <section className="person-card-section">
          <h3 className="person-card-label">{CARD_TEXTS.askMeAbout}</h3>
          <div className="person-card-chips">
            {view.askMe.map((chip) => (
              <Chip key={chip}>{chip}</Chip>
            ))}
          </div>
        </section>
      )}
      {!isMe && view.recent.length > 0 && (
        <section className="person-card-section">
          <h3 className="person-card-label">{CARD_TEXTS.recently}</h3>
          <ul className="person-card-recent">
            {view.recent.map((day, i) => (
              <li key={`${day.day}-${i}`}>
                <span className="person-card-day">{day.label}</span>
                <StatusPill tone={STATUS_TONE[day.status.kind]} size="sm">
                  {STATUS_WORDS[day.status.kind]}
                </StatusPill>
                <span className="person-card-item-text">{day.status.text}</span>
                {day.helpers.length > 0 && (
                  <span className="person-card-hint">{CARD_TEXTS.solvedWith(day.helpers)}</span>
                )}
              </li>
            ))}
          </ul>
        </section>
      )}
      {error && <InlineError size="sm">{error}</InlineError>}
      {!isMe && (
        <>
          <QuillmoorBlock
            userId={hint.userId}
            name={view.name}
            relation={relation}
            setRelation={setRelation}
            canAdd={view.roomsTogether.length > 0 || hint.inRoom === true}
            zone={deviceTimeZone()}
            showToast={show}
          />
          <div className="person-card-actions">
            <Button variant="primary" onClick={sayHi}>
              {sayHiLabel}
            </Button>
            <Button variant="quiet" onClick={() => onStep("safety")}>
              {CARD_TEXTS.hide(view.name)}
            </Button>
            <Button variant="quiet" onClick={() => onStep("safety")}>
              {CARD_TEXTS.report}
            </Button>
          </div>
        </>
      )}
      <CardToast toast={toast} onDone={hide} />
    </div>
  );
}
