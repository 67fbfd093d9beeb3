// What the room chat panel draws, from the chat part of the snapshot, the
// room-threads store's lists, the people the user hid and the clock: the
// stage, the rows with their buttons, the strip of stuck people and the foot.

import type { Buddy, ChatLine, ChatState, Look } from "../../../shared/snapshot";
import { durationText } from "../../../shared/statusWords";
import { joinNames } from "../../../shared/threadRules";
import { arrivalsSince, departuresSince, type Departure } from "../../../shared/threads/roomThreads";
import type { StatusDiscussion, StuckThread } from "../../../shared/threads/threadsApi";
import { buildRows, foldedRowDiffers, type ChatRow, type SystemAction, type SystemRow } from "../../chat/chatRows";
import type { DeskHold } from "../../chat/deskHold";
import { COMPOSER_SUGGESTIONS, type ComposerSuggestion } from "../../chat/messageCheck";
import { hasMessageMenu } from "../../chat/messageMenu";
import { mentionPeople, splitMentions, type MentionPerson, type MessageSegment } from "../../chat/mentions";
import { shownCheer, type PendingCheer } from "../../chat/optimisticCheer";
import { stuckLineSuperseded, stuckStillOpen, systemLineAction } from "../../chat/systemLines";
import { messageTooltip, timeZoneHint } from "../../chat/timeZoneHint";
import { CHAT_TEXTS } from "./chatTexts";

const MINUTE_MS = 60_000;

/** Whom a head or a name opens. */
export interface PersonRef {
  userId: string;
  name: string;
  avatarId: number | null;
  look: Look | null;
}

export type OpenTarget =
  | { kind: "stuck"; userId: string; threadId: string; readOnly: boolean }
  | { kind: "status"; userId: string; postId: string; readOnly: boolean };

export interface DrawnLine {
  kind: "line";
  key: string;
  id: string;
  className: string;
  mine: boolean;
  head: boolean;
  authorId: string | null;
  name: string;
  /** Others' rows: the head and name open this person's card. */
  person: PersonRef | null;
  tooltip: string;
  time: string;
  segments: MessageSegment[];
  status: ChatLine["status"];
  menu: boolean;
}

export interface CheerPill {
  pressed: boolean;
  text: string;
  label: string;
  pending: boolean;
}

export interface StatusRowView {
  kind: "status";
  className: string;
  postId: string;
  person: PersonRef;
  name: string;
  chip: "needs_hand" | "celebrating";
  /** An unfinished stuck row: how long so far. */
  stuckFor: string | null;
  finished: boolean;
  body: string;
  open: OpenTarget;
  noReplies: boolean;
  cheeredBy: string | null;
  help: string | null;
  cheer: CheerPill | null;
  /** The cheerers as shown now, the user's own cheer toggled here included. */
  cheerNames: readonly string[];
  reply: boolean;
  cheerError: string | null;
}

export type SystemBody =
  | StatusRowView
  | { kind: "solved"; label: string; lead: string; body: string; open: OpenTarget }
  | { kind: "plain"; lead: string; body: string; time: string | null };

export interface DrawnSystem {
  kind: "system";
  key: string;
  id: string;
  fold: { label: string; entries: { key: string; lead: string; body: string }[] } | null;
  body: SystemBody;
}

export type DrawnRow =
  { kind: "day"; key: string; label: string } | { kind: "quiet"; key: string; text: string } | DrawnLine | DrawnSystem;

export interface StripEntry {
  postId: string;
  userId: string;
  name: string;
  stuckSince: string;
  replyCount: number;
}

export type StripView =
  | null
  | { kind: "one"; userId: string; text: string; open: string }
  | { kind: "many"; label: string; rows: { userId: string; name: string; replies: string }[] };

export type ChatFoot = { kind: "composer"; away: { text: string } | null } | { kind: "released" } | { kind: "sit" };

export interface ChatView {
  stage: "loading" | "error" | "empty" | "list";
  listLabel: string;
  composerLabel: string;
  rows: DrawnRow[];
  hasMore: boolean;
  loadingOlder: boolean;
  /** The chat's error over a list that stays. */
  errorLine: string | null;
  /** Starters for an empty room, when the user may post. */
  suggestions: readonly ComposerSuggestion[];
  strip: StripView;
  foot: ChatFoot;
  canPost: boolean;
  busy: boolean;
  /** For the scroll bookkeeping: the first and last visible item, and whether the last is the user's own. */
  firstId: string | null;
  lastId: string | null;
  lastMine: boolean;
  people: MentionPerson[];
}

export interface ChatViewInput {
  chat: ChatState;
  roomName: string;
  busy: boolean;
  desk: DeskHold;
  now: number;
  hidden: ReadonlySet<string>;
  buddies: readonly Buddy[];
  discussions: readonly StatusDiscussion[];
  threads: readonly StuckThread[];
  departures: readonly Departure[];
  /** Cheers toggled here and not yet replaced by fresh discussions, by post. */
  cheers: ReadonlyMap<string, PendingCheer>;
  /** The user's own zone, for the time-zone hint; the device's when left out. */
  myZone?: string;
}

interface Context {
  input: ChatViewInput;
  items: ChatLine[];
  postOf: Map<string, StatusDiscussion>;
  threadOf: Map<string, StuckThread>;
  people: MentionPerson[];
}

function personOf(input: ChatViewInput, userId: string, name: string): PersonRef {
  const author = input.chat.authors[userId];
  const buddy = input.buddies.find((b) => b.userId === userId);
  return {
    userId,
    name,
    avatarId: author?.avatarId ?? buddy?.avatarId ?? null,
    look: author?.look ?? buddy?.look ?? null,
  };
}

/** A stuck line's post and thread, whether a later line of its author solved it, and whether it is still open. */
function stuckFacts(ctx: Context, item: ChatLine) {
  const post = ctx.postOf.get(item.id);
  const thread = post?.threadId ? ctx.threadOf.get(post.threadId) : undefined;
  const solvedInChat = stuckLineSuperseded(item, ctx.items);
  return { post, thread, solvedInChat, open: stuckStillOpen({ thread, solvedInChat }) };
}

function actionFor(ctx: Context, item: ChatLine): SystemAction {
  const open = item.systemEvent === "need_hand" ? stuckFacts(ctx, item).open : false;
  return systemLineAction({
    seated: ctx.input.chat.canPost,
    authorId: item.authorId,
    myId: ctx.input.chat.meId,
    event: item.systemEvent,
    stuckOpen: open,
  });
}

/** A solved line has no post of its own: its thread is the author's one solved nearest its time. */
function solvedThreadOf(ctx: Context, item: ChatLine): StuckThread | undefined {
  const at = Date.parse(item.createdAt);
  let best: StuckThread | undefined;
  for (const t of ctx.threadOf.values()) {
    if (t.userId !== item.authorId || !t.solvedAt) continue;
    if (!best || Math.abs(Date.parse(t.solvedAt) - at) < Math.abs(Date.parse(best.solvedAt!) - at)) best = t;
  }
  return best;
}

function openTarget(ctx: Context, item: ChatLine, readOnly: boolean): OpenTarget {
  const post = ctx.postOf.get(item.id);
  const userId = item.authorId ?? "";
  if (post?.threadId && ctx.threadOf.has(post.threadId))
    return { kind: "stuck", userId, threadId: post.threadId, readOnly };
  const solved = item.systemEvent === "stuck_solved" ? solvedThreadOf(ctx, item) : undefined;
  if (solved) return { kind: "stuck", userId, threadId: solved.id, readOnly };
  return { kind: "status", userId, postId: item.id, readOnly };
}

function statusRow(ctx: Context, row: SystemRow, item: ChatLine): StatusRowView {
  const { input } = ctx;
  const authorId = item.authorId!;
  const stuck = item.systemEvent === "need_hand";
  const name = input.chat.authors[authorId]?.name ?? CHAT_TEXTS.someone;
  const facts = stuckFacts(ctx, item);
  const since = facts.thread?.stuckSince || item.createdAt;
  const finished = stuck && (facts.solvedInChat || !!facts.thread?.solvedAt || !!facts.thread?.closedAt);
  const minutes = (input.now - Date.parse(since)) / MINUTE_MS;
  const post = facts.post;
  const pending = input.cheers.get(item.id);
  const cheer = shownCheer(pending, { cheeredByMe: post?.cheeredByMe ?? false, cheerNames: post?.cheerNames ?? [] });
  const withPills = !finished && row.action !== null;
  return {
    kind: "status",
    className: `hm-status-row ${stuck ? "is-stuck" : "is-celebrating"}${finished ? " is-finished" : ""}`,
    postId: item.id,
    person: personOf(input, authorId, name),
    name,
    chip: stuck ? "needs_hand" : "celebrating",
    stuckFor: stuck && !finished ? durationText(Number.isFinite(minutes) ? minutes : 0) : null,
    finished,
    body: row.body,
    open: openTarget(ctx, item, finished),
    noReplies: stuck && !finished && row.action === "help" && (post?.replyCount ?? 0) === 0,
    cheeredBy: !stuck && cheer.cheerNames.length > 0 ? joinNames(cheer.cheerNames) : null,
    help: withPills && row.action === "help" ? CHAT_TEXTS.helpLabel(name) : null,
    cheer:
      withPills && row.action === "cheer"
        ? {
            pressed: cheer.cheeredByMe,
            text: cheer.cheeredByMe ? CHAT_TEXTS.cheered : CHAT_TEXTS.cheer,
            label: cheer.cheeredByMe ? CHAT_TEXTS.uncheerLabel(name) : CHAT_TEXTS.cheerLabel(name),
            pending: pending?.pending ?? false,
          }
        : null,
    cheerNames: cheer.cheerNames,
    reply: withPills,
    cheerError: pending?.error ?? null,
  };
}

function systemBody(ctx: Context, row: SystemRow, item: ChatLine | undefined): SystemBody {
  if (item && item.authorId !== null) {
    if (row.event === "need_hand" || row.event === "celebrating") return statusRow(ctx, row, item);
    if (row.event === "stuck_solved")
      return {
        kind: "solved",
        label: CHAT_TEXTS.openSolved(row.text),
        lead: row.lead,
        body: row.body,
        open: openTarget(ctx, item, true),
      };
  }
  return { kind: "plain", lead: row.lead, body: row.body, time: row.time ?? null };
}

function drawRow(ctx: Context, row: ChatRow, byId: Map<string, ChatLine>): DrawnRow {
  const { input } = ctx;
  if (row.kind === "day" || row.kind === "quiet") return row;
  if (row.kind === "system") {
    const fold =
      row.earlier.length > 0 && foldedRowDiffers(row)
        ? {
            label: CHAT_TEXTS.changedStatus(row.earlier.length + 1),
            entries: row.earlier.map((e) => ({ key: e.key, lead: e.lead, body: e.body })),
          }
        : null;
    return { kind: "system", key: row.key, id: row.id, fold, body: systemBody(ctx, row, byId.get(row.id)) };
  }
  const item = byId.get(row.id)!;
  const zone = row.authorId ? input.buddies.find((b) => b.userId === row.authorId)?.timeZone : null;
  const hint = row.mine ? null : timeZoneHint(zone, row.createdAt, row.name, input.myZone);
  const menu = hasMessageMenu(item, input.chat.meId);
  return {
    kind: "line",
    key: row.key,
    id: row.id,
    className: [
      "hm-chat-line",
      row.mine && "is-mine",
      row.head ? "is-head" : "is-cont",
      menu && "has-msg-menu",
      row.status !== "sent" && `is-${row.status}`,
    ]
      .filter(Boolean)
      .join(" "),
    mine: row.mine,
    head: row.head,
    authorId: row.authorId,
    name: row.name,
    person: row.mine || row.authorId === null ? null : personOf(input, row.authorId, row.name),
    tooltip: messageTooltip(row.fullTime, hint),
    time: row.time,
    segments: splitMentions(row.body, ctx.people, input.chat.meId),
    status: row.status,
    menu,
  };
}

/** The newest open stuck post of each author, unanswered first, then the most recently stuck. */
export function stuckStrip(input: ChatViewInput): StripEntry[] {
  const { chat, discussions, threads, hidden, buddies } = input;
  const newest = new Map<string, StatusDiscussion>();
  for (const d of discussions) {
    if (d.systemEvent !== "need_hand" || !d.authorId) continue;
    const held = newest.get(d.authorId);
    if (!held || d.createdAt > held.createdAt) newest.set(d.authorId, d);
  }
  const entries: StripEntry[] = [];
  for (const post of newest.values()) {
    if (hidden.has(post.authorId) && post.authorId !== chat.meId) continue;
    const thread = post.threadId ? threads.find((t) => t.id === post.threadId) : undefined;
    const open = thread ? !thread.solvedAt && !thread.closedAt : !post.closed;
    if (!open) continue;
    const name =
      post.authorId === chat.meId
        ? "You"
        : (chat.authors[post.authorId]?.name ??
          buddies.find((b) => b.userId === post.authorId)?.name ??
          CHAT_TEXTS.someone);
    entries.push({
      postId: post.postId,
      userId: post.authorId,
      name,
      stuckSince: thread?.stuckSince || post.createdAt,
      replyCount: post.replyCount,
    });
  }
  return entries.sort(
    (a, b) =>
      Number(a.replyCount > 0) - Number(b.replyCount > 0) || Date.parse(b.stuckSince) - Date.parse(a.stuckSince),
  );
}

function stripView(entries: readonly StripEntry[], meId: string | null): StripView {
  if (entries.length === 0) return null;
  if (entries.length === 1) {
    const [only] = entries as [StripEntry];
    const mine = only.userId === meId;
    return {
      kind: "one",
      userId: only.userId,
      text: mine ? CHAT_TEXTS.youAreStuck : CHAT_TEXTS.isStuck(only.name),
      open: mine ? CHAT_TEXTS.openYours : CHAT_TEXTS.openTheirs(only.name),
    };
  }
  return {
    kind: "many",
    label: CHAT_TEXTS.peopleStuck(entries.length),
    rows: entries.map((e) => ({
      userId: e.userId,
      name: e.name,
      replies: e.replyCount === 0 ? CHAT_TEXTS.noRepliesShort : CHAT_TEXTS.replies(e.replyCount),
    })),
  };
}

function footOf(chat: ChatState, desk: DeskHold): ChatFoot {
  if (chat.canPost)
    return { kind: "composer", away: desk.kind === "away" ? { text: CHAT_TEXTS.awayNotice(desk.minutesLeft) } : null };
  return desk.kind === "released" ? { kind: "released" } : { kind: "sit" };
}

export function chatView(input: ChatViewInput): ChatView {
  const { chat, hidden, now } = input;
  const meId = chat.meId;
  const items = chat.items.filter((item) => item.authorId === meId || !hidden.has(item.authorId ?? ""));
  const ctx: Context = {
    input,
    items,
    postOf: new Map(input.discussions.map((d) => [d.postId, d])),
    threadOf: new Map(input.threads.map((t) => [t.id, t])),
    people: mentionPeople(chat.authors),
  };
  const first = items[0];
  const since = first ? Date.parse(first.createdAt) : NaN;
  const notes = first
    ? [...arrivalsSince(input.buddies, since), ...departuresSince(input.departures, input.buddies, since)].filter(
        (note) => !hidden.has(note.userId),
      )
    : [];
  const rows = buildRows({
    lines: items,
    now,
    myId: meId,
    nameOf: (id) => chat.authors[id]?.name ?? null,
    actionFor: (item) => actionFor(ctx, item),
    notes,
  });
  const byId = new Map(items.map((item) => [item.id, item]));
  const last = items[items.length - 1];
  const stage =
    items.length > 0 ? "list" : chat.status === "loading" ? "loading" : chat.status === "error" ? "error" : "empty";
  return {
    stage,
    listLabel: CHAT_TEXTS.listLabel(input.roomName),
    composerLabel: CHAT_TEXTS.composer(input.roomName),
    rows: rows.map((row) => drawRow(ctx, row, byId)),
    hasMore: chat.hasMore,
    loadingOlder: chat.loadingOlder,
    errorLine: items.length > 0 ? chat.error : null,
    suggestions: stage === "empty" && chat.canPost ? COMPOSER_SUGGESTIONS : [],
    strip: stripView(stuckStrip(input), meId),
    foot: footOf(chat, input.desk),
    canPost: chat.canPost,
    busy: input.busy,
    firstId: first?.id ?? null,
    lastId: last?.id ?? null,
    lastMine: !!last && last.authorId !== null && last.authorId === meId,
    people: ctx.people,
  };
}
