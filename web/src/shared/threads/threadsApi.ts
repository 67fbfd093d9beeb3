// The client of stuck threads and status discussions. The app engine gets it
// as its `threads` dependency; the thread cards call it directly.

import type { SupabaseClient } from "@supabase/supabase-js";
import { callProcedure, columnsOf, SOLVED_SYSTEM_EVENT, type RpcClient } from "../../client/contract";
import { toBackendError } from "../backendErrors";
import { stuckChatEventOf } from "../stuckChatBus";

export const THREAD_MESSAGE_MAX = 500;
export const CONGRATS_NOTE_MAX = 80;
export const STUCK_EVENTS = {
  message: "stuck_thread_message",
  solved: "stuck_thread_solved",
  congrats: "stuck_thread_congrats",
} as const;
export const STATUS_REPLY_EVENT = "status_reply";

export type ThreadState = "open" | "solved" | "closed";

export interface StuckThread {
  id: string;
  roomId: string;
  userId: string;
  stuckSince: string;
  solvedAt: string | null;
  closedAt: string | null;
}

export interface ThreadMessage {
  id: string;
  authorId: string | null;
  kind: "system" | "chat";
  systemEvent: string | null;
  body: string;
  createdAt: string;
}

export interface StatusDiscussion {
  postId: string;
  roomId: string;
  authorId: string;
  body: string;
  createdAt: string;
  systemEvent: string | null;
  threadId: string | null;
  replyCount: number;
  unreadCount: number;
  lastReplyAt: string | null;
  closed: boolean;
  cheerNames: string[];
  cheeredByMe: boolean;
}

export interface HelperOption {
  userId: string;
  name: string;
  avatarId: number | null;
}

export type StuckBroadcast =
  { kind: "message"; threadId: string } | { kind: "solved" | "congrats"; threadId: string; userId: string | null };

// The rule lives with the other thread rules; callers of the API find it here too.
export { threadState } from "../threadRules";

type R = Record<string, unknown>;
const str = (v: unknown): string => (typeof v === "string" ? v : v === null || v === undefined ? "" : String(v));
const strOrNull = (v: unknown): string | null => (typeof v === "string" ? v : null);
const num = (v: unknown): number => (typeof v === "number" && Number.isFinite(v) ? v : 0);
const asRows = (v: unknown): R[] =>
  Array.isArray(v) ? v.filter((x): x is R => x !== null && typeof x === "object") : [];

export function threadOf(r: R): StuckThread {
  return {
    id: str(r.id),
    roomId: str(r.room_id),
    userId: str(r.user_id),
    stuckSince: str(r.stuck_since),
    solvedAt: strOrNull(r.solved_at),
    closedAt: strOrNull(r.closed_at),
  };
}

export function messageOf(r: R): ThreadMessage {
  return {
    id: str(r.id),
    authorId: strOrNull(r.author_id),
    kind: r.kind === "system" ? "system" : "chat",
    systemEvent: strOrNull(r.system_event),
    body: typeof r.body === "string" ? r.body : "",
    createdAt: str(r.created_at),
  };
}

export function discussionOf(r: R): StatusDiscussion {
  return {
    postId: str(r.post_id),
    roomId: str(r.room_id),
    authorId: str(r.author_id),
    body: str(r.body),
    createdAt: str(r.created_at),
    systemEvent: strOrNull(r.system_event),
    threadId: strOrNull(r.thread_id),
    replyCount: num(r.reply_count),
    unreadCount: num(r.unread_count),
    lastReplyAt: strOrNull(r.last_reply_at),
    closed: r.closed === true,
    cheerNames: Array.isArray(r.cheer_names) ? r.cheer_names.filter((n): n is string => typeof n === "string") : [],
    cheeredByMe: r.cheered_by_me === true,
  };
}

export type ThreadsClient = RpcClient & Pick<SupabaseClient, "from">;

export interface ThreadsApi {
  listStuckThreads(): Promise<StuckThread[]>;
  listStuckThread(threadId: string): Promise<ThreadMessage[]>;
  solvedStuckText(threadId: string): Promise<string | null>;
  sendStuckMessage(threadId: string, body: string, id?: string): Promise<ThreadMessage>;
  markSolved(threadId: string, text?: string | null): Promise<StuckThread>;
  sayCongrats(threadId: string, note?: string): Promise<ThreadMessage>;
  cheeredBy(threadId: string): Promise<string[]>;
  stuckHelperOptions(threadId: string): Promise<HelperOption[]>;
  recordStuckHelpers(threadId: string, ids: readonly string[]): Promise<number>;
  getDiscussions(): Promise<StatusDiscussion[]>;
  getReplies(postId: string, before?: Pick<ThreadMessage, "id" | "createdAt">): Promise<ThreadMessage[]>;
  sendReply(postId: string, body: string, id?: string): Promise<void>;
  toggleCheer(postId: string): Promise<boolean>;
  markRepliesRead(postId: string, seenAt: string): Promise<void>;
  parseStuckBroadcast(event: string, payload: unknown): StuckBroadcast | null;
}

export function parseStuckBroadcast(event: string, payload: unknown): StuckBroadcast | null {
  const parsed = stuckChatEventOf(event, payload);
  return parsed === null || parsed.kind === "status_reply" ? null : parsed;
}

async function windowClient(): Promise<ThreadsClient> {
  return (await import("../../client/backendClient")).backendClient;
}

/** With no client given, the window's own backend client, loaded on first use. */
export function createThreadsApi(given?: ThreadsClient | (() => Promise<ThreadsClient>)): ThreadsApi {
  let loading: Promise<ThreadsClient> | null = null;
  const client = (): Promise<ThreadsClient> => {
    if (given !== undefined && typeof given !== "function") return Promise.resolve(given);
    loading ??= (typeof given === "function" ? given : windowClient)();
    return loading;
  };
  const rpc = async (name: string, args?: R): Promise<unknown> => {
    const c = await client();
    try {
      const run = callProcedure as (c: RpcClient, n: string, a?: R) => Promise<unknown>;
      return args === undefined ? await run(c, name) : await run(c, name, args);
    } catch (failure) {
      throw toBackendError(failure);
    }
  };
  /** A procedure that must answer a row fails when it answers none. */
  const rpcRow = async (name: string, args: R): Promise<R> => {
    const answer = await rpc(name, args);
    const first = Array.isArray(answer) ? answer[0] : answer;
    if (first === null || typeof first !== "object") throw toBackendError(new Error(`${name} returned no row`));
    return first as R;
  };
  const table = async <T>(
    run: (c: ThreadsClient) => PromiseLike<{ data: unknown; error: unknown }>,
    read: (data: unknown) => T,
  ): Promise<T> => {
    const { data, error } = await run(await client());
    if (error) throw toBackendError(error);
    return read(data);
  };

  return {
    listStuckThreads: () =>
      table(
        (c) => c.from("stuck_threads").select(columnsOf("stuck_threads")).order("stuck_since", { ascending: false }),
        (data) => asRows(data).map(threadOf),
      ),
    listStuckThread: async (threadId) =>
      asRows(await rpc("list_stuck_thread", { p_thread_id: threadId }))
        .map(messageOf)
        .filter((m) => m.systemEvent !== SOLVED_SYSTEM_EVENT),
    solvedStuckText: (threadId) =>
      table(
        (c) =>
          c.from("messages").select("body").eq("thread_id", threadId).eq("system_event", SOLVED_SYSTEM_EVENT).limit(1),
        (data) => {
          const body = asRows(data)[0]?.body;
          const text = typeof body === "string" ? body.trim() : "";
          return text === "" ? null : text;
        },
      ),
    sendStuckMessage: async (threadId, body, id = crypto.randomUUID()) =>
      messageOf(await rpcRow("send_stuck_message", { p_id: id, p_thread_id: threadId, p_body: body })),
    markSolved: async (threadId, text) => {
      const trimmed = (text ?? "").trim();
      return threadOf(
        await rpcRow(
          "mark_solved",
          trimmed === "" ? { p_thread_id: threadId } : { p_thread_id: threadId, p_text: trimmed },
        ),
      );
    },
    sayCongrats: async (threadId, note) =>
      messageOf(
        await rpcRow(
          "say_congrats",
          note === undefined ? { p_thread_id: threadId } : { p_thread_id: threadId, p_note: note },
        ),
      ),
    cheeredBy: async (threadId) => {
      const answer = await rpc("cheered_by", { p_thread_id: threadId });
      return Array.isArray(answer) ? answer.filter((n): n is string => typeof n === "string") : [];
    },
    stuckHelperOptions: async (threadId) =>
      asRows(await rpc("stuck_helper_options", { p_thread_id: threadId })).map((r) => ({
        userId: str(r.user_id),
        name: typeof r.name === "string" ? r.name : "",
        avatarId: typeof r.avatar_id === "number" ? r.avatar_id : null,
      })),
    recordStuckHelpers: async (threadId, ids) =>
      num(
        await rpc("record_stuck_helpers", { p_thread_id: threadId, p_helper_ids: ids.length === 0 ? null : [...ids] }),
      ),
    getDiscussions: async () => asRows(await rpc("get_status_discussions")).map(discussionOf),
    getReplies: async (postId, before) =>
      asRows(
        await rpc(
          "get_status_replies",
          before ? { p_post_id: postId, p_before: before.createdAt, p_before_id: before.id } : { p_post_id: postId },
        ),
      ).map(messageOf),
    sendReply: async (postId, body, id = crypto.randomUUID()) => {
      await rpc("send_status_reply", { p_id: id, p_post_id: postId, p_body: body });
    },
    toggleCheer: async (postId) => (await rpc("toggle_status_cheer", { p_post_id: postId })) === true,
    markRepliesRead: async (postId, seenAt) => {
      await rpc("mark_status_replies_read", { p_post_id: postId, p_seen_at: seenAt });
    },
    parseStuckBroadcast,
  };
}
