import { PgError, raise } from "../pgerror.js";
import type { Row } from "../store/store.js";
import { MESSAGE_MAX } from "./chat.js";
import { activeRoom } from "./rooms.js";
import type { Call, Registry } from "./registry.js";

// One-tap replies (on it, wave, cheer) with their undo, stuck threads and
// status discussions.

const DISCUSSION_WINDOW_MS = 24 * 60 * 60 * 1000;

function seatedIn(call: Call, roomId: unknown): void {
  if (!call.b.db.openVisit(roomId, call.uid)) raise("not_seated");
}

function openThreadById(call: Call, threadId: string): Row {
  const t = call.b.store.find("stuck_threads", (x) => x.id === threadId);
  if (!t || !call.b.db.isMember(t.room_id, call.uid) || t.solved_at !== null || t.closed_at !== null) raise("thread_not_found");
  return t;
}

function visiblePost(call: Call, postId: string): Row {
  const p = call.b.store.find("status_posts", (x) => x.id === postId);
  if (!p || !call.b.db.isMember(p.room_id, call.uid)) raise("not_found");
  return p;
}

function threadMessageRow(m: Row): Row {
  return { id: m.id, thread_id: m.thread_id, author_id: m.author_id, kind: m.kind, system_event: m.system_event, body: m.body, created_at: m.created_at };
}

function visibleThread(call: Call, threadId: string): Row {
  const t = call.b.store.find("stuck_threads", (x) => x.id === threadId);
  if (!t || !call.b.db.isMember(t.room_id, call.uid)) raise("thread_not_found");
  return t;
}

function threadRow(t: Row): Row {
  return { id: t.id, room_id: t.room_id, user_id: t.user_id, stuck_since: t.stuck_since, solved_at: t.solved_at, closed_at: t.closed_at };
}

export function registerReplies(r: Registry): void {
  r.define("list_stuck_thread", "p_thread_id", (call) => {
    const thread = visibleThread(call, call.requiredUuid("p_thread_id"));
    return call.b.store
      .filter("messages", (m) => m.thread_id === thread.id)
      .sort((a, b) => String(a.created_at).localeCompare(String(b.created_at)))
      .map(threadMessageRow);
  });

  r.define("mark_solved", "p_thread_id, p_text?", (call) => {
    const { db, store } = call.b;
    const thread = openThreadById(call, call.requiredUuid("p_thread_id"));
    if (thread.user_id !== call.uid) raise("not_found", "only the person who is stuck marks it solved");
    const text = call.text("p_text", { optional: true, max: 80 }) ?? "";
    store.update("stuck_threads", thread, { solved_at: db.now() });
    for (const post of store.filter("status_posts", (p) => p.thread_id === thread.id)) store.update("status_posts", post, { closed: true });
    db.systemMessage(thread.room_id as string, call.uid, "stuck_solved", text, thread.id as string);
    const visit = db.openVisit(thread.room_id, call.uid);
    if (visit && visit.pose === "need_hand") store.update("visits", visit, { pose: "working", stuck_with: null });
    call.b.realtime.broadcast(`room:${thread.room_id}`, "stuck_thread_solved", { thread_id: thread.id, user_id: call.uid });
    return [threadRow(thread)];
  });

  r.define("say_congrats", "p_thread_id, p_note?", (call) => {
    const { db, store } = call.b;
    const thread = visibleThread(call, call.requiredUuid("p_thread_id"));
    if (thread.solved_at === null) raise("thread_not_found");
    if (thread.user_id === call.uid) raise("cannot_target_self");
    const note = call.text("p_note", { optional: true, max: 80 }) ?? "";
    const msg = store.insert("messages", {
      room_id: null,
      thread_id: thread.id,
      author_id: call.uid,
      kind: "system",
      system_event: "congrats",
      body: note,
      created_at: db.now(),
    });
    call.b.realtime.broadcast(`room:${thread.room_id}`, "stuck_thread_congrats", { thread_id: thread.id, user_id: call.uid });
    return [threadMessageRow(msg)];
  });

  r.define("reply_on_it", "p_thread_id", (call) => {
    const { db, store } = call.b;
    const thread = openThreadById(call, call.requiredUuid("p_thread_id"));
    if (thread.user_id === call.uid) raise("cannot_target_self");
    seatedIn(call, thread.room_id);
    const existing = store.find("reply_actions", (a) => a.kind === "on_it" && a.thread_id === thread.id && a.user_id === call.uid);
    if (existing) return existing.id;
    const msg = db.systemMessage(thread.room_id as string, call.uid, "on_it", db.displayName(thread.user_id));
    const action = store.insert("reply_actions", {
      kind: "on_it",
      room_id: thread.room_id,
      user_id: call.uid,
      target_user_id: thread.user_id,
      thread_id: thread.id,
      message_id: msg.id,
      created_at: db.now(),
    });
    return action.id;
  });

  r.define("reply_wave", "p_user", (call) => {
    const { db, store } = call.b;
    const target = call.requiredUuid("p_user");
    const room = activeRoom(call);
    if (target === call.uid) raise("cannot_target_self");
    if (!db.isMember(room.id, target)) raise("not_found");
    seatedIn(call, room.id);
    const msg = db.systemMessage(room.id as string, call.uid, "wave", db.displayName(target));
    return store.insert("reply_actions", {
      kind: "wave",
      room_id: room.id,
      user_id: call.uid,
      target_user_id: target,
      message_id: msg.id,
      created_at: db.now(),
    }).id;
  });

  r.define("reply_cheer", "p_post_id", (call) => {
    const { db, store } = call.b;
    const post = visiblePost(call, call.requiredUuid("p_post_id"));
    if (post.author_id === call.uid) raise("cannot_target_self");
    seatedIn(call, post.room_id);
    const cheer = store.find("status_cheers", (c) => c.post_id === post.id && c.user_id === call.uid);
    if (cheer) {
      store.remove("status_cheers", cheer);
      const action = store.find("reply_actions", (a) => a.kind === "cheer" && a.user_id === call.uid && a.thread_id === post.id);
      if (action) {
        const msg = store.find("messages", (m) => m.id === action.message_id);
        if (msg) store.remove("messages", msg);
        store.remove("reply_actions", action);
      }
      return false;
    }
    store.insert("status_cheers", { post_id: post.id, user_id: call.uid, created_at: db.now() });
    const msg = db.systemMessage(post.room_id as string, call.uid, "cheer", db.displayName(post.author_id));
    // The post id rides in thread_id so that turning the cheer off finds its line.
    store.insert("reply_actions", {
      kind: "cheer",
      room_id: post.room_id,
      user_id: call.uid,
      target_user_id: post.author_id,
      thread_id: post.id,
      message_id: msg.id,
      created_at: db.now(),
    });
    return true;
  });

  r.define("undo_reply_action", "p_action_id", (call) => {
    const { store } = call.b;
    const id = call.requiredUuid("p_action_id");
    const action = store.find("reply_actions", (a) => a.id === id && a.user_id === call.uid && (a.kind === "on_it" || a.kind === "wave"));
    if (!action) raise("not_found");
    const msg = store.find("messages", (m) => m.id === action.message_id);
    if (msg) store.remove("messages", msg);
    store.remove("reply_actions", action);
  });

  r.define("get_on_it", "p_thread_ids", (call) => {
    const { db, store } = call.b;
    const ids = new Set(call.uuidList("p_thread_ids"));
    return store
      .filter("reply_actions", (a) => a.kind === "on_it" && ids.has(a.thread_id as string) && db.isMember(a.room_id, call.uid))
      .sort((a, b) => String(a.created_at).localeCompare(String(b.created_at)))
      .map((a) => ({ thread_id: a.thread_id, user_id: a.user_id, name: db.displayName(a.user_id), created_at: a.created_at }));
  });

  r.define("get_status_discussions", "", (call) => {
    const { db, store, clock } = call.b;
    const since = clock.now() - DISCUSSION_WINDOW_MS;
    return store
      .filter("status_posts", (p) => db.isMember(p.room_id, call.uid) && Date.parse(p.created_at as string) >= since)
      .sort((a, b) => String(b.created_at).localeCompare(String(a.created_at)))
      .map((p) => {
        const replies = store.filter("status_replies", (x) => x.post_id === p.id);
        const seen = store.find("status_reads", (x) => x.post_id === p.id && x.user_id === call.uid);
        const seenAt = seen ? Date.parse(seen.seen_at as string) : -Infinity;
        const cheers = store.filter("status_cheers", (c) => c.post_id === p.id);
        const last = replies.map((x) => String(x.created_at)).sort().pop() ?? null;
        return {
          post_id: p.id,
          room_id: p.room_id,
          author_id: p.author_id,
          body: p.body,
          created_at: p.created_at,
          system_event: p.system_event,
          thread_id: p.thread_id,
          reply_count: replies.length,
          unread_count: replies.filter((x) => x.author_id !== call.uid && Date.parse(x.created_at as string) > seenAt).length,
          last_reply_at: last,
          closed: p.closed === true,
          cheer_names: cheers.map((c) => db.displayName(c.user_id)),
          cheered_by_me: cheers.some((c) => c.user_id === call.uid),
        };
      });
  });

  r.define("send_status_reply", "p_id, p_post_id, p_body", (call) => {
    const { db, store } = call.b;
    const id = call.requiredUuid("p_id");
    const post = visiblePost(call, call.requiredUuid("p_post_id"));
    const body = call.requiredText("p_body", { min: 1, max: MESSAGE_MAX });
    const existing = store.find("status_replies", (x) => x.id === id);
    if (existing) {
      if (existing.author_id === call.uid && existing.post_id === post.id) return;
      throw new PgError('duplicate key value violates unique constraint "status_replies_pkey"', "23505", 409);
    }
    store.insert("status_replies", { id, post_id: post.id, author_id: call.uid, body, created_at: db.now() });
    call.b.realtime.broadcast(`room:${post.room_id}`, "status_reply", { post_id: post.id, user_id: call.uid });
  });

  r.define("send_stuck_message", "p_id, p_thread_id, p_body", (call) => {
    const { db, store } = call.b;
    const id = call.requiredUuid("p_id");
    const threadId = call.requiredUuid("p_thread_id");
    const body = call.requiredText("p_body", { min: 1, max: MESSAGE_MAX });
    const existing = store.find("messages", (m) => m.id === id);
    if (existing) {
      if (existing.author_id === call.uid && existing.thread_id === threadId) return [threadMessageRow(existing)];
      throw new PgError('duplicate key value violates unique constraint "messages_pkey"', "23505", 409);
    }
    const thread = openThreadById(call, threadId);
    const msg = store.insert("messages", { id, room_id: null, thread_id: thread.id, author_id: call.uid, kind: "chat", body, created_at: db.now() });
    call.b.realtime.broadcast(`room:${thread.room_id}`, "stuck_thread_message", { thread_id: thread.id, user_id: call.uid });
    return [threadMessageRow(msg)];
  });
}
