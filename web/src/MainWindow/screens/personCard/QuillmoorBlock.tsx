// The card's quillmoor block: what the relation is, and the one or two
// things the user can do about it. While an action runs the buttons wait;
// a failure shows under the block. Every change tells the other lists.

import { useId, useState } from "react";
import { plainErrorText } from "../../../shared/backendErrors";
import { Button } from "../../../ui/Button";
import { Switch } from "../../../ui/Choice";
import { InlineError } from "../../../ui/States";
import { bumpPeopleVersion } from "../../people/personSheet";
import {
  afterAnswer,
  afterRequest,
  NO_RELATION,
  requestErrorText,
  type Relation,
} from "../../people/quillmoorRelation";
import { useServices } from "../../root/services";
import type { CardToastState } from "../../people/cardToast";
import { InviteRooms } from "./InviteRooms";
import { CARD_TEXTS } from "./personCardTexts";
import { shortMonthDay } from "./personCardView";

export function QuillmoorBlock({
  userId,
  name,
  relation,
  setRelation,
  canAdd,
  zone,
  showToast,
}: {
  userId: string;
  name: string;
  relation: Relation;
  setRelation: (next: Relation) => void;
  /** "Add as quillmoor" only with a shared room or while the person is in the room. */
  canAdd: boolean;
  zone: string;
  showToast: (text: string, action?: CardToastState["action"]) => void;
}) {
  const { backend } = useServices();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [moreOpen, setMoreOpen] = useState(false);
  const [inviteOpen, setInviteOpen] = useState(false);
  // The rooms load on the first opening and stay loaded while the card is open.
  const [inviteOpened, setInviteOpened] = useState(false);
  const moreId = useId();

  const run = async (action: () => Promise<Relation>, toText: (failure: unknown) => string = plainErrorText) => {
    if (busy) return;
    setBusy(true);
    setError(null);
    try {
      setRelation(await action());
      bumpPeopleVersion();
    } catch (failure) {
      setError(toText(failure));
    } finally {
      setBusy(false);
    }
  };

  const add = () => run(async () => afterRequest(await backend.requestQuillmoor(userId), Date.now()), requestErrorText);
  const cancel = () =>
    run(async () => {
      await backend.cancelQuillmoorRequest(userId);
      return NO_RELATION;
    });
  const answer = (accept: boolean) =>
    run(async () => {
      await backend.respondQuillmoorRequest(relation.requestId!, accept);
      return afterAnswer(accept, Date.now());
    });

  const mute = async (muted: boolean) => {
    const before = relation;
    setRelation({ ...relation, muted });
    setError(null);
    try {
      await backend.setQuillmoorMuted(userId, muted);
      bumpPeopleVersion();
    } catch (failure) {
      setRelation(before);
      setError(plainErrorText(failure));
    }
  };

  const remove = async () => {
    const before = relation;
    setRelation(NO_RELATION);
    setMoreOpen(false);
    try {
      await backend.removeQuillmoor(userId);
      bumpPeopleVersion();
      showToast(CARD_TEXTS.removed(name), {
        label: CARD_TEXTS.undo,
        run: () => {
          backend.undoRemoveQuillmoor(userId).then(
            () => {
              setRelation(before);
              bumpPeopleVersion();
            },
            () => showToast(CARD_TEXTS.couldNotUndo),
          );
        },
      });
    } catch {
      setRelation(before);
      showToast(CARD_TEXTS.couldNotRemove);
    }
  };

  const text =
    relation.state === "none"
      ? CARD_TEXTS.noneText(name)
      : relation.state === "request_sent"
        ? CARD_TEXTS.sentText(name)
        : relation.state === "request_received"
          ? CARD_TEXTS.receivedText(name)
          : null;

  return (
    <div className="person-card-quillmoor" role="group" aria-label={CARD_TEXTS.rarederuza}>
      {relation.state === "quillmoor" && (
        <p className="person-card-linked">
          <span className="person-card-label">{CARD_TEXTS.rarederuza}</span>
          {relation.since && <span>{CARD_TEXTS.since(shortMonthDay(relation.since, zone))}</span>}
        </p>
      )}
      {text && <p className="person-card-relation-text">{text}</p>}
      <div className="person-card-actions-row">
        {relation.state === "none" && canAdd && (
          <Button variant="primary" size="sm" disabled={busy} onClick={add}>
            {CARD_TEXTS.add}
          </Button>
        )}
        {relation.state === "request_sent" && (
          <Button size="sm" disabled={busy} onClick={cancel}>
            {CARD_TEXTS.cancelRequest}
          </Button>
        )}
        {relation.state === "request_received" && (
          <>
            <Button size="sm" disabled={busy || !relation.requestId} onClick={() => answer(false)}>
              {CARD_TEXTS.notNow}
            </Button>
            <Button variant="primary" size="sm" disabled={busy || !relation.requestId} onClick={() => answer(true)}>
              {CARD_TEXTS.accept}
            </Button>
          </>
        )}
        {relation.state === "quillmoor" && (
          <>
            <Button
              size="sm"
              aria-expanded={inviteOpen}
              onClick={() => {
                setInviteOpened(true);
                setInviteOpen((o) => !o);
              }}
            >
              {CARD_TEXTS.invite}
            </Button>
            <Button
              size="sm"
              variant="quiet"
              aria-label={CARD_TEXTS.more(name)}
              aria-expanded={moreOpen}
              aria-controls={moreOpen ? moreId : undefined}
              onClick={() => setMoreOpen((o) => !o)}
            >
              ···
            </Button>
          </>
        )}
      </div>
      {relation.state === "quillmoor" && moreOpen && (
        <div id={moreId} role="group" aria-label={CARD_TEXTS.options(name)} className="person-card-more">
          <Switch
            label={CARD_TEXTS.mute}
            checked={relation.muted}
            onChange={(event) => void mute(event.currentTarget.checked)}
          />
          <div className="person-card-remove">
            <Button size="sm" variant="danger" onClick={() => void remove()}>
              {CARD_TEXTS.remove}
            </Button>
            <span className="person-card-hint">{CARD_TEXTS.removeHint}</span>
          </div>
        </div>
      )}
      {relation.state === "quillmoor" && inviteOpened && (
        <InviteRooms userId={userId} name={name} hidden={!inviteOpen} />
      )}
      {error && <InlineError size="sm">{error}</InlineError>}
    </div>
  );
}
