// A stuck chat: the person's stuck text, replies, quick offers of help and,
// once solved, congratulations. The stuck person marks it solved here and
// may then say who helped.

import { useEffect, useMemo, useState } from "react";
import { onItNames } from "../../chat/systemLines";
import { fullTimeLabel } from "../../chat/chatTimes";
import { StatusChip } from "../../../shared/statusBar/StatusChip";
import { joinNames, solvedSummary, STUCK_CHIPS, threadAction, threadFor } from "../../../shared/threadRules";
import {
  CONGRATS_NOTE_MAX,
  STATUS_REPLY_EVENT,
  THREAD_MESSAGE_MAX,
  threadState,
} from "../../../shared/threads/threadsApi";
import { Button } from "../../../ui/Button";
import { Chip } from "../../../ui/Pill";
import { CardFrame, Presence, Replies, SitFoot } from "./cardParts";
import type { CardInputs } from "./ConversationCard";
import { HelperPicker } from "./HelperPicker";
import { PersonHead } from "./ReplyList";
import { buddyName, presenceLine, stuckForText } from "./threadCard";
import { replyRows } from "./threadReplies";
import { THREAD_TEXTS } from "./threadTexts";
import { ThreadComposer } from "./ThreadComposer";
import { useCardActions } from "./useCardActions";
import { useReadMark, useReplies } from "./useReplies";

export interface StuckView {
  userId: string;
  threadId?: string | null;
  readOnly?: boolean;
}

export type StuckFoot = "readonly" | "closed" | "composer" | "sit";

export function stuckFoot({
  readOnly,
  closed,
  seated,
}: {
  readOnly: boolean;
  closed: boolean;
  seated: boolean;
}): StuckFoot {
  if (readOnly) return "readonly";
  if (closed) return "closed";
  return seated ? "composer" : "sit";
}

function timeOfDay(iso: string): string {
  const at = Date.parse(iso);
  return Number.isFinite(at) ? new Date(at).toLocaleTimeString(undefined, { hour: "numeric", minute: "2-digit" }) : "";
}

export function StuckChat({ view, inputs }: { view: StuckView; inputs: CardInputs }) {
  const { api, store, threads, discussions, buddies, meId, seated, now } = inputs;
  const thread = threadFor(threads, view.userId, view.threadId ?? null);
  const threadId = thread?.id ?? null;
  const readOnly = view.readOnly === true;
  const mine = thread !== null && thread.userId === meId;
  const state = thread ? threadState(thread) : "open";
  const name = buddyName(buddies, view.userId);
  const buddy = buddies.find((b) => b.userId === view.userId);
  const person = { userId: view.userId, name, avatarId: buddy?.avatarId ?? null, look: buddy?.look ?? null };
  const post = threadId ? discussions.find((d) => d.threadId === threadId) : undefined;
  const actions = useCardActions();
  const [draft, setDraft] = useState("");
  const [cheerers, setCheerers] = useState<string[]>([]);
  const [fullStuck, setFullStuck] = useState<string | null>(null);
  const [picking, setPicking] = useState(false);

  const replies = useReplies({
    ownerKey: threadId,
    load: () => api.listStuckThread(threadId!),
    bumpOn: (event) => event.kind !== STATUS_REPLY_EVENT && event.threadId === threadId,
    showErrors: false,
  });
  const { lines } = replies.list;
  useEffect(() => {
    if (!threadId) return;
    let live = true;
    api.cheeredBy(threadId).then(
      (ids) => live && setCheerers(ids),
      () => {},
    );
    return () => {
      live = false;
    };
  }, [api, threadId, lines]);
  useEffect(() => {
    if (!threadId || state !== "solved") return;
    let live = true;
    api.solvedStuckText(threadId).then(
      (text) => live && setFullStuck(text),
      () => {},
    );
    return () => {
      live = false;
    };
  }, [api, threadId, state]);
  useReadMark(post?.postId ?? null, lines, api.markRepliesRead, () => void store.refreshDiscussions());

  const rows = useMemo(
    () =>
      replyRows({
        lines,
        meId,
        ownerId: view.userId,
        tint: "stuck",
        hidden: inputs.hidden,
        buddies,
        people: inputs.people,
      }),
    [lines, meId, view.userId, inputs.hidden, buddies, inputs.people],
  );

  if (!thread) {
    return (
      <CardFrame label={THREAD_TEXTS.stuckCard} onBack={() => store.close()}>
        <div className="hm-thread-none">
          <p>{THREAD_TEXTS.noThread}</p>
          <Button size="sm" onClick={() => void store.refreshThreads()}>
            {THREAD_TEXTS.tryAgain}
          </Button>
        </div>
      </CardFrame>
    );
  }

  const action = readOnly
    ? null
    : threadAction({ state, isStuckPerson: mine, cheeredByMe: meId !== null && cheerers.includes(meId) });
  const foot = stuckFoot({ readOnly, closed: state === "closed", seated });
  const solved = state === "solved";
  const stuckText = post?.body || buddy?.text || "";
  // Once solved, the person's celebrating status says it; without one, the stuck text still does.
  const celebrating = buddy?.status === "celebrating" ? buddy.text : "";
  const text = solvedSummary({ solved, stuck: stuckText, celebrating, fullStuck }) || stuckText;
  const cheeredYou = mine
    ? cheerers
        .filter((id) => id !== meId)
        .map((id) => buddies.find((b) => b.userId === id)?.name ?? THREAD_TEXTS.unknownCheerer)
    : [];
  const onIt = state === "open" && !readOnly ? onItNames(inputs.onIt?.[thread.id] ?? [], meId) : null;
  const helping = state === "open" && !mine;
  const congrats = action === "congrats" || action === "congratsSent";
  const boxLabel = helping
    ? THREAD_TEXTS.helpOut(name)
    : congrats
      ? THREAD_TEXTS.congratsNote
      : THREAD_TEXTS.replyPlaceholder;
  const empty = !readOnly && state !== "closed" ? THREAD_TEXTS.emptyStuck : null;

  const afterChange = () => {
    void store.refreshThreads();
    replies.reload();
  };
  const sendMessage = (body: string) =>
    void actions
      .send(body, (b, id) => api.sendStuckMessage(thread.id, b, id))
      .then((ok) => {
        if (!ok) return;
        setDraft("");
        replies.reload();
      });
  const markSolved = () =>
    void actions
      .run(async () => {
        await api.markSolved(thread.id);
      })
      .then((ok) => {
        if (!ok) return;
        setPicking(true);
        afterChange();
      });
  const sayCongrats = () =>
    void actions
      .run(async () => {
        const note = draft.trim();
        await api.sayCongrats(thread.id, note === "" ? undefined : note);
      })
      .then((ok) => {
        if (!ok) return;
        setDraft("");
        setCheerers((ids) => (meId && !ids.includes(meId) ? [...ids, meId] : ids));
        afterChange();
      });
  const submit = () => {
    if (action === "congrats") return sayCongrats();
    if (action === "congratsSent") return;
    const body = draft.trim();
    if (body !== "") sendMessage(body);
  };

  return (
    <CardFrame
      label={THREAD_TEXTS.stuckCard}
      className={solved ? "is-solved" : "is-stuck"}
      onBack={() => store.close()}
    >
      <div className={`hm-thread-head ${solved ? "is-solved" : "is-stuck"}`}>
        <div className="hm-thread-who">
          <PersonHead person={person} className="hm-thread-head-button" />
          {solved ? (
            <span className="hm-thread-name" title={fullTimeLabel(thread.solvedAt!)}>
              {mine
                ? THREAD_TEXTS.solvedMine(timeOfDay(thread.solvedAt!))
                : THREAD_TEXTS.solvedTheirs(name, timeOfDay(thread.solvedAt!))}{" "}
              🎉
            </span>
          ) : (
            <>
              <span className="hm-thread-name">{mine ? THREAD_TEXTS.stuckMine : THREAD_TEXTS.stuckTheirs(name)}</span>
              <StatusChip status="needs_hand" size="sm" />
              <span className="hm-thread-since">{stuckForText(thread.stuckSince, now)}</span>
            </>
          )}
        </div>
        {text && <p className="hm-thread-text">{text}</p>}
        {onIt && <p className="hm-thread-note">{onIt}</p>}
        {cheeredYou.length > 0 && <p className="hm-thread-note">{THREAD_TEXTS.cheeredYou(joinNames(cheeredYou))}</p>}
        {action && (
          <div className="hm-thread-actions">
            {action === "markSolved" && (
              <Button size="sm" variant="primary" busy={actions.busy} onClick={markSolved}>
                {THREAD_TEXTS.markSolved}
              </Button>
            )}
            {action === "congrats" && (
              <Button size="sm" variant="cheer" busy={actions.busy} onClick={sayCongrats}>
                {THREAD_TEXTS.congrats}
              </Button>
            )}
            {action === "congratsSent" && <span className="hm-thread-sent">{THREAD_TEXTS.congratsSent}</span>}
          </div>
        )}
      </div>
      {picking && <HelperPicker api={api} threadId={thread.id} onClose={() => setPicking(false)} />}
      <Presence line={presenceLine(buddies)} />
      <Replies list={replies.list} rows={rows} label={THREAD_TEXTS.stuckCard} empty={empty} error={actions.error} />
      {foot !== "readonly" && (
        <div className="hm-thread-foot">
          {foot === "closed" && <p className="hm-thread-closed">{THREAD_TEXTS.closedStuck}</p>}
          {foot === "sit" && <SitFoot busy={actions.busy} />}
          {foot === "composer" && (
            <>
              {helping && (
                <div className="hm-thread-chips">
                  {STUCK_CHIPS.map((chip) => (
                    <Chip key={chip} disabled={actions.busy} onClick={() => sendMessage(chip)}>
                      {chip}
                    </Chip>
                  ))}
                </div>
              )}
              <ThreadComposer
                label={boxLabel}
                placeholder={boxLabel}
                max={congrats ? CONGRATS_NOTE_MAX : THREAD_MESSAGE_MAX}
                draft={draft}
                setDraft={setDraft}
                people={inputs.people}
                myId={meId}
                locked={action === "congratsSent"}
                busy={actions.busy}
                showSend={action === null || action === "markSolved"}
                onSubmit={submit}
              />
            </>
          )}
        </div>
      )}
    </CardFrame>
  );
}
