import { raise } from "../pgerror.js";
import type { Row } from "../store/store.js";
import type { Call, Registry } from "./registry.js";

// The rest of stuck threads and status discussions: who congratulated, the
// helpers the stuck person credits, the replies to a status post with their
// read mark, and the cheer on a post.

const REPLY_PAGE = 50;

function visibleThread(call: Call, threadId: string): Row {
  const t = call.b.store.find("stuck_threads", (x) => x.id === threadId);
  if (!t || !call.b.db.isMember(t.room_id, call.uid)) raise("thread_not_found");
  return t;
}

function visiblePost(call: Call, postId: string): Row {
  const p = call.b.store.find("status_posts", (x) => x.id === postId);
  if (!p || !call.b.db.isMember(p.room_id, call.uid)) raise("not_found");
  return p;
}

const byTimeThenId = (a: Row, b: Row) => String(a.created_at).localeCompare(String(b.created_at)) || String(a.id).localeCompare(String(b.id));

export function registerDiscussions(r: Registry): void {
  r.define("cheered_by", "p_thread_id", (call) => {
    const { db, store } = call.b;
    const thread = visibleThread(call, call.requiredUuid("p_thread_id"));
    const seen = new Set<unknown>();
    const names: string[] = [];
    for (const m of store.filter("messages", (x) => x.thread_id === thread.id && x.system_event === "congrats").sort(byTimeThenId)) {
      if (seen.has(m.author_id)) continue;
      seen.add(m.author_id);
      const name = db.displayName(m.author_id);
      if (name !== "") names.push(name);
    }
    return names;
  });

  r.define("stuck_helper_options", "p_thread_id", (call) => {
    const { db, store } = call.b;
    const thread = visibleThread(call, call.requiredUuid("p_thread_id"));
    if (thread.user_id !== call.uid) raise("not_found", "only the person who was stuck names helpers");
    // Those who spoke in the thread come first, then the rest of the room.
    const spoke = store
      .filter("messages", (m) => m.thread_id === thread.id && m.author_id !== call.uid)
      .sort(byTimeThenId)
      .map((m) => m.author_id);
    const onIt = store.filter("reply_actions", (a) => a.kind === "on_it" && a.thread_id === thread.id).map((a) => a.user_id);
    const others = db.members(thread.room_id).map((m) => m.user_id);
    const order = [...new Set([...onIt, ...spoke, ...others])].filter((id) => id !== call.uid && db.isMember(thread.room_id, id as string));
    return order.map((id) => ({ user_id: id, name: db.displayName(id), avatar_id: db.profile(id as string)?.avatar_id ?? null }));
  });

  r.define("record_stuck_helpers", "p_thread_id, p_helper_ids", (call) => {
    const { db, store } = call.b;
    const thread = visibleThread(call, call.requiredUuid("p_thread_id"));
    if (thread.user_id !== call.uid) raise("not_found", "only the person who was stuck names helpers");
    const ids = call.args.p_helper_ids === null ? [] : [...new Set(call.uuidList("p_helper_ids"))];
    for (const id of ids) if (id === call.uid) raise("cannot_target_self");
    for (const id of ids) if (!db.isMember(thread.room_id, id)) raise("not_found", "a helper is not in this room");
    let added = 0;
    for (const id of ids) {
      if (store.find("stuck_helpers", (h) => h.thread_id === thread.id && h.helper_id === id)) continue;
      store.insert("stuck_helpers", { thread_id: thread.id, helper_id: id, created_at: db.now() });
      added++;
    }
    return added;
  });

  r.define("get_status_replies", "p_post_id, p_before?, p_before_id?", (call) => {
    const post = visiblePost(call, call.requiredUuid("p_post_id"));
    const before = call.text("p_before", { optional: true });
    const beforeId = call.uuid("p_before_id", { optional: true });
    if (before !== null && !Number.isFinite(Date.parse(before))) raise("invalid_input", "p_before must be a time");
    const all = call.b.store.filter("status_replies", (x) => x.post_id === post.id).sort(byTimeThenId);
    const earlier =
      before === null
        ? all
        : all.filter((x) => {
            const t = Date.parse(String(x.created_at));
            const b = Date.parse(before);
            return t < b || (t === b && beforeId !== null && String(x.id) < beforeId);
          });
    return earlier.slice(-REPLY_PAGE).map((x) => ({ id: x.id, author_id: x.author_id, kind: "chat", system_event: null, body: x.body, created_at: x.created_at }));
  });

  r.define("toggle_status_cheer", "p_post_id", (call) => {
    const { db, store } = call.b;
    const post = visiblePost(call, call.requiredUuid("p_post_id"));
    if (post.author_id === call.uid) raise("cannot_target_self");
    const cheer = store.find("status_cheers", (c) => c.post_id === post.id && c.user_id === call.uid);
    if (cheer) {
      store.remove("status_cheers", cheer);
      return false;
    }
    store.insert("status_cheers", { post_id: post.id, user_id: call.uid, created_at: db.now() });
    return true;
  });

  r.define("mark_status_replies_read", "p_post_id, p_seen_at", (call) => {
    const { store, clock } = call.b;
    const post = visiblePost(call, call.requiredUuid("p_post_id"));
    const given = Date.parse(call.requiredText("p_seen_at"));
    if (!Number.isFinite(given)) raise("invalid_input", "p_seen_at must be a time");
    // A mark in the future would hide replies not written yet.
    const at = new Date(Math.min(given, clock.now())).toISOString();
    const read = store.find("status_reads", (x) => x.post_id === post.id && x.user_id === call.uid);
    if (!read) store.insert("status_reads", { post_id: post.id, user_id: call.uid, seen_at: at });
    else if (Date.parse(String(read.seen_at)) < Date.parse(at)) store.update("status_reads", read, { seen_at: at });
  });
}
