// The side column's data cards as rows: For you, Recently with you and
// What's next. Pure.

import type { ForYouItem, RecentPerson } from "../../backend/records";
import type { JoinRequest } from "../../backend/roomAdminRecords";
import { dayLabel } from "../../people/visitHistory";
import type { Idea } from "../explore/ideasView";

export const CARD_TEXTS = {
  forYou: "For you",
  loading: "Loading...",
  failed: "Could not load this. Try again soon.",
  nothing: "Nothing needs you right now.",
  someone: "Someone",
  stuck: (actor: string) => `${actor} is stuck`,
  mention: (actor: string) => `${actor} mentioned you`,
  congrats: (actor: string) => `${actor} cheered you on`,
  joined: (actor: string, room: string) => `${actor} joined ${room}`,
  help: "Help",
  helpLabel: (title: string) => `Help ${title}`,
  wantsToJoin: (room: string | null) => `wants to join ${room ?? "your room"}`,
  approve: "Approve",
  decline: "Decline",
  shipped: (title: string) => `${title} shipped`,
  planned: (title: string) => `${title} is planned`,
  inProgress: (title: string) => `${title} is in progress`,
  votedFor: "You voted for it",

  recentWithYou: "Recently with you",
  hereNow: (room: string) => `Here now · ${room}`,
  roomDay: (room: string, day: string) => `${room} · ${day}`,

  whatsNext: "What's next",
  votes: (n: number) => (n === 1 ? "1 vote" : `${n} votes`),
  vote: "Vote",
  voted: "Voted",
  seeAll: "See all",
  suggest: "Suggest an idea",
  bug: "Report a bug",
} as const;

export const FOR_YOU_LIMIT = 4;
export const RECENT_LIMIT = 6;
const NEXT_IDEAS = 3;

export interface ForYouRow {
  key: string;
  kind: string;
  title: string;
  detail: string;
  /** Only someone stuck can be helped from here. */
  help: boolean;
  item: ForYouItem;
}

function titleOf(item: ForYouItem): string {
  const actor = item.actorName?.trim() || CARD_TEXTS.someone;
  switch (item.kind) {
    case "stuck":
      return CARD_TEXTS.stuck(actor);
    case "mention":
      return CARD_TEXTS.mention(actor);
    case "congrats":
      return CARD_TEXTS.congrats(actor);
    default:
      return CARD_TEXTS.joined(actor, item.roomName);
  }
}

export function forYouRows(items: readonly ForYouItem[]): ForYouRow[] {
  return items.slice(0, FOR_YOU_LIMIT).map((item) => ({
    key: `${item.kind}|${item.roomId}|${item.actorId ?? ""}|${item.at}`,
    kind: item.kind,
    title: titleOf(item),
    detail: item.body?.trim() || item.roomName,
    help: item.kind === "stuck",
    item,
  }));
}

export function ideaUpdateLine(idea: Pick<Idea, "title" | "status">): string {
  if (idea.status === "shipped") return CARD_TEXTS.shipped(idea.title);
  if (idea.status === "planned") return CARD_TEXTS.planned(idea.title);
  return CARD_TEXTS.inProgress(idea.title);
}

export function joinRequestLine(request: Pick<JoinRequest, "note">, roomName: string | null): string {
  const note = request.note?.trim();
  return CARD_TEXTS.wantsToJoin(roomName) + (note ? `: “${note}”` : "");
}

export interface RecentRow {
  userId: string;
  name: string;
  line: string;
}

export function recentRows(people: readonly RecentPerson[], now: number): RecentRow[] {
  return people.slice(0, RECENT_LIMIT).map((person) => ({
    userId: person.userId,
    name: person.name.trim() || CARD_TEXTS.someone,
    line: person.here
      ? CARD_TEXTS.hereNow(person.roomName)
      : CARD_TEXTS.roomDay(person.roomName, dayLabel(person.lastTogetherAt, now)),
  }));
}

/** The top three open ideas by votes, oldest first on a tie; none while fewer than three are open. */
export function nextIdeas(ideas: readonly Idea[]): Idea[] {
  const open = ideas.filter((idea) => idea.status !== "shipped");
  if (open.length < NEXT_IDEAS) return [];
  return [...open]
    .sort((a, b) => b.voteCount - a.voteCount || Date.parse(a.createdAt) - Date.parse(b.createdAt))
    .slice(0, NEXT_IDEAS);
}
