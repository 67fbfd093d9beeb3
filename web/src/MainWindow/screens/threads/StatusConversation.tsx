// A conversation under one status post: the post with its person and
// cheers, the replies in pages of a hundred, and a reply box while seated.

import { useMemo, useState } from "react";
import { StatusChip } from "../../../shared/statusBar/StatusChip";
import { composerMode, discussionFor, joinNames } from "../../../shared/threadRules";
import { STATUS_REPLY_EVENT, THREAD_MESSAGE_MAX } from "../../../shared/threads/threadsApi";
import { Button } from "../../../ui/Button";
import { CardFrame, Presence, Replies, SitFoot } from "./cardParts";
import { PersonHead } from "./ReplyList";
import { buddyName, presenceLine } from "./threadCard";
import type { CardInputs } from "./ConversationCard";
import { replyRows } from "./threadReplies";
import { THREAD_TEXTS } from "./threadTexts";
import { ThreadComposer } from "./ThreadComposer";
import { useCardActions } from "./useCardActions";
import { useReadMark, useReplies } from "./useReplies";

export interface StatusView {
  userId: string;
  postId: string | null;
  readOnly: boolean;
}

export function StatusConversation({ view, inputs }: { view: StatusView; inputs: CardInputs }) {
  const { api, store, discussions, buddies, meId, seated } = inputs;
  const post = discussionFor(discussions, view.userId, view.postId);
  const postId = view.postId ?? post?.postId ?? null;
  const name = buddyName(buddies, view.userId);
  const buddy = buddies.find((b) => b.userId === view.userId);
  const actions = useCardActions();
  const [draft, setDraft] = useState("");
  const replies = useReplies({
    ownerKey: postId,
    load: (before) => api.getReplies(postId!, before),
    bumpOn: (event) => event.kind === STATUS_REPLY_EVENT,
    showErrors: true,
  });
  useReadMark(postId, replies.list.lines, api.markRepliesRead, () => void store.refreshDiscussions());

  const rows = useMemo(
    () =>
      replyRows({
        lines: replies.list.lines,
        meId,
        ownerId: view.userId,
        tint:
          post?.systemEvent === "celebrating" ? "celebrating" : post?.systemEvent === "need_hand" ? "stuck" : "working",
        hidden: inputs.hidden,
        buddies,
        people: inputs.people,
      }),
    [replies.list.lines, meId, view.userId, post?.systemEvent, inputs.hidden, buddies, inputs.people],
  );
  const foot = composerMode({ closed: view.readOnly || (post?.closed ?? false), seated });
  const celebrating = post?.systemEvent === "celebrating";
  const error = actions.error ?? replies.error;

  const sendReply = () => {
    const body = draft.trim();
    if (body === "" || !postId) return;
    void actions
      .send(body, (text, clientId) => api.sendReply(postId, text, clientId))
      .then((ok) => {
        if (!ok) return;
        setDraft("");
        replies.reload();
        void store.refreshDiscussions();
      });
  };
  const cheer = () =>
    void actions.run(async () => {
      await api.toggleCheer(post!.postId);
      await store.refreshDiscussions();
    });

  return (
    <CardFrame
      label={THREAD_TEXTS.statusCard}
      className={`is-${celebrating ? "celebrating" : "working"}`}
      onBack={() => store.close()}
    >
      <div className="hm-thread-head">
        {post ? (
          <>
            <div className="hm-thread-who">
              <PersonHead
                person={{ userId: view.userId, name, avatarId: buddy?.avatarId ?? null, look: buddy?.look ?? null }}
                className="hm-thread-head-button"
              />
              <span className="hm-thread-name">{name}</span>
              <StatusChip status={celebrating ? "celebrating" : "needs_hand"} size="sm" />
            </div>
            <p className="hm-thread-text">{post.body}</p>
            {celebrating && (
              <div className="hm-thread-actions">
                <Button size="sm" variant="cheer" disabled={post.cheeredByMe || actions.busy} onClick={cheer}>
                  {post.cheeredByMe ? THREAD_TEXTS.cheered : THREAD_TEXTS.cheer}
                </Button>
              </div>
            )}
            {post.cheerNames.length > 0 && (
              <p className="hm-thread-note">
                {THREAD_TEXTS.cheeredBy}
                {joinNames(post.cheerNames)}
              </p>
            )}
          </>
        ) : (
          <p className="hm-thread-missing">{postId ? THREAD_TEXTS.noPost : THREAD_TEXTS.postGone}</p>
        )}
      </div>
      <Presence line={presenceLine(buddies)} />
      {postId && (
        <Replies
          list={replies.list}
          rows={rows}
          label={THREAD_TEXTS.statusCard}
          empty={THREAD_TEXTS.emptyStatus}
          error={error}
          earlier={
            replies.list.more && (
              <div className="hm-chat-earlier">
                <Button
                  size="sm"
                  variant="quiet"
                  disabled={actions.busy}
                  onClick={() => void actions.run(replies.loadEarlier)}
                >
                  {THREAD_TEXTS.earlier}
                </Button>
              </div>
            )
          }
        />
      )}
      <div className="hm-thread-foot">
        {foot === "closed" && <p className="hm-thread-closed">{THREAD_TEXTS.closedStatus}</p>}
        {foot === "sit" && <SitFoot busy={actions.busy} />}
        {foot === "composer" && post && (
          <ThreadComposer
            label={THREAD_TEXTS.replyLabel}
            placeholder={THREAD_TEXTS.replyPlaceholder}
            max={THREAD_MESSAGE_MAX}
            draft={draft}
            setDraft={setDraft}
            people={inputs.people}
            myId={meId}
            busy={actions.busy}
            showSend
            onSubmit={sendReply}
          />
        )}
      </div>
    </CardFrame>
  );
}
