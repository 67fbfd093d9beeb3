// The ideas board: what people suggested, in three tabs, with one vote each.
// A vote shows at once; the server's answer then stands.

import { useCallback, useEffect, useState } from "react";
import { Button } from "../../../ui/Button";
import { StatusPill } from "../../../ui/Pill";
import { InlineError } from "../../../ui/States";
import { Tabs } from "../../../ui/Tabs";
import { cx } from "../../../ui/classNames";
import { useServices } from "../../root/services";
import {
  EMPTY_TAB,
  flipVote,
  ideaOf,
  ideasIn,
  IDEAS_TEXTS as T,
  movedText,
  STATUS_LABELS,
  TAB_LABELS,
  type Idea,
  type IdeaTab,
} from "./ideasView";

type Board = { state: "loading" } | { state: "failed" } | { state: "ready"; ideas: Idea[]; moved: Idea[] };

const ideasOf = (rows: readonly Record<string, unknown>[]) =>
  rows.map(ideaOf).filter((idea): idea is Idea => idea !== null);

export function IdeasBoard({ onFeedback }: { onFeedback: (kind: "idea" | "bug") => void }) {
  const { workroom } = useServices();
  const [board, setBoard] = useState<Board>({ state: "loading" });
  const [tab, setTab] = useState<IdeaTab>("open");
  const [voteError, setVoteError] = useState(false);

  const load = useCallback(() => {
    Promise.all([workroom.featureRequests(), workroom.myIdeaUpdates(7)]).then(
      ([ideas, moved]) => setBoard({ state: "ready", ideas: ideasOf(ideas), moved: ideasOf(moved) }),
      () => setBoard({ state: "failed" }),
    );
  }, [workroom]);
  useEffect(load, [load]);

  const replace = (next: Idea) =>
    setBoard((b) => (b.state === "ready" ? { ...b, ideas: b.ideas.map((i) => (i.id === next.id ? next : i)) } : b));

  const vote = (idea: Idea) => {
    setVoteError(false);
    replace(flipVote(idea));
    workroom.toggleVote(idea.id).then(
      (answer) => {
        const row = (answer ?? {}) as Record<string, unknown>;
        replace({ ...idea, voteCount: Math.max(0, Number(row.vote_count) || 0), iVoted: row.i_voted === true });
      },
      () => {
        setVoteError(true);
        load();
      },
    );
  };

  const actions = (
    <div className="explore-ideas-actions">
      <Button onClick={() => onFeedback("idea")}>{T.suggest}</Button>
      <Button variant="quiet" onClick={() => onFeedback("bug")}>
        {T.bug}
      </Button>
    </div>
  );

  if (board.state === "loading")
    return (
      <div className="explore-ideas">
        {actions}
        <p className="explore-note" role="status">
          {T.loading}
        </p>
      </div>
    );
  if (board.state === "failed")
    return (
      <div className="explore-ideas">
        {actions}
        <InlineError onRetry={load} retryLabel={T.tryAgain}>
          {T.failed}
        </InlineError>
      </div>
    );

  const content = (which: IdeaTab) => {
    const list = ideasIn(board.ideas, which);
    if (list.length === 0) return <p className="explore-note">{EMPTY_TAB[which]}</p>;
    return (
      <ul className="explore-ideas-list">
        {list.map((idea) => (
          <li key={idea.id} className="explore-idea">
            <button
              type="button"
              className={cx("explore-vote ui-focus-ring", idea.iVoted && "is-on")}
              aria-pressed={idea.iVoted}
              aria-label={idea.iVoted ? T.unvote(idea.voteCount) : T.vote(idea.voteCount)}
              onClick={() => vote(idea)}
            >
              <span aria-hidden="true">▲</span>
              <span>{idea.voteCount}</span>
            </button>
            <div className="explore-idea-text">
              <p className="explore-idea-title">{idea.title}</p>
              {idea.detail && <p className="explore-idea-detail">{idea.detail}</p>}
            </div>
            <StatusPill
              tone={idea.status === "shipped" ? "working" : idea.status === "open" ? "neutral" : "accent"}
              size="sm"
            >
              {STATUS_LABELS[idea.status]}
            </StatusPill>
          </li>
        ))}
      </ul>
    );
  };

  return (
    <div className="explore-ideas">
      {actions}
      {board.moved.length > 0 && (
        <section className="explore-ideas-moved" role="group" aria-label={T.moved}>
          <h2 className="explore-heading">{T.moved}</h2>
          <ul className="explore-ideas-list">
            {board.moved.map((idea) => (
              <li key={idea.id} className="explore-idea-moved">
                <span>{movedText(idea)}</span>
                <span className="explore-note">{T.votedFor}</span>
              </li>
            ))}
          </ul>
        </section>
      )}
      <p className="explore-note">{T.count(board.ideas.length)}</p>
      {voteError && (
        <p className="explore-error" role="alert">
          {T.voteFailed}
        </p>
      )}
      <Tabs<IdeaTab>
        label={T.tabs}
        value={tab}
        onChange={setTab}
        items={(["open", "planned", "shipped"] as const).map((value) => ({
          value,
          label: TAB_LABELS[value],
          content: content(value),
        }))}
      />
    </div>
  );
}
