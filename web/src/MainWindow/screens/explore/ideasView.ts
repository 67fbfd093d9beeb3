// The ideas board: which tab an idea stands under, in what order, and the
// words for its state. Pure.

export type IdeaStatus = "open" | "planned" | "in_progress" | "shipped";
export type IdeaTab = "open" | "planned" | "shipped";

export interface Idea {
  id: string;
  title: string;
  detail: string | null;
  status: IdeaStatus;
  voteCount: number;
  iVoted: boolean;
  createdAt: string;
}

export const IDEAS_TEXTS = {
  suggest: "Suggest an idea",
  bug: "Report a bug",
  moved: "Your ideas moved",
  votedFor: "You voted for it",
  loading: "Loading ideas…",
  failed: "Couldn't load the ideas board.",
  tryAgain: "Try again",
  tabs: "Ideas",
  count: (n: number) => `${n} ${n === 1 ? "idea" : "ideas"} · nobody sees who voted`,
  voteFailed: "We couldn't save your vote. Try again.",
  vote: (n: number) => `Vote, ${n} ${n === 1 ? "vote" : "votes"}`,
  unvote: (n: number) => `Remove your vote, ${n} ${n === 1 ? "vote" : "votes"}`,
} as const;

export const TAB_LABELS: Readonly<Record<IdeaTab, string>> = { open: "Open", planned: "Planned", shipped: "Shipped" };
export const EMPTY_TAB: Readonly<Record<IdeaTab, string>> = {
  open: "No open ideas yet. Suggest one above.",
  planned: "Nothing planned yet.",
  shipped: "Nothing shipped from here yet.",
};
export const STATUS_LABELS: Readonly<Record<IdeaStatus, string>> = {
  open: "Open",
  planned: "Planned",
  in_progress: "In progress",
  shipped: "Shipped",
};

const STATUS_WORDS: Readonly<Record<string, IdeaStatus>> = {
  open: "open",
  planned: "planned",
  in_progress: "in_progress",
  // The backend's word for what is being built.
  building: "in_progress",
  shipped: "shipped",
};

/** An idea from the backend's row; a declined idea or a broken row is none. */
export function ideaOf(row: Record<string, unknown>): Idea | null {
  const status = STATUS_WORDS[String(row.status)];
  if (typeof row.id !== "string" || typeof row.title !== "string" || !status) return null;
  return {
    id: row.id,
    title: row.title,
    detail:
      typeof row.body === "string" && row.body.trim() !== ""
        ? row.body
        : typeof row.detail === "string"
          ? row.detail
          : null,
    status,
    voteCount: Math.max(0, Number(row.vote_count) || 0),
    iVoted: row.i_voted === true,
    createdAt: typeof row.created_at === "string" ? row.created_at : "",
  };
}

export function tabOf(idea: Pick<Idea, "status">): IdeaTab {
  return idea.status === "shipped" ? "shipped" : idea.status === "open" ? "open" : "planned";
}

/** A tab's ideas: most votes first, then the oldest. */
export function ideasIn(ideas: readonly Idea[], tab: IdeaTab): Idea[] {
  return ideas
    .filter((idea) => tabOf(idea) === tab)
    .sort((a, b) => b.voteCount - a.voteCount || Date.parse(a.createdAt) - Date.parse(b.createdAt));
}

export function movedText(idea: Pick<Idea, "title" | "status">): string {
  if (idea.status === "shipped") return `${idea.title} shipped`;
  if (idea.status === "planned") return `${idea.title} is planned`;
  return `${idea.title} is in progress`;
}

/** The vote flipped at once; the count never goes below 0. */
export function flipVote(idea: Idea): Idea {
  return { ...idea, iVoted: !idea.iVoted, voteCount: Math.max(0, idea.voteCount + (idea.iVoted ? -1 : 1)) };
}
