import { PgError, raise } from "../pgerror.js";
import type { Db } from "../store/db.js";
import type { Row } from "../store/store.js";
import { activeRoom, requireMember } from "./rooms.js";
import type { Call, Registry } from "./registry.js";

// Room chat: sending (idempotent on the client's id), reading and muting, and
// the mention notifications a message raises.

export const MESSAGE_MAX = 500;
const SNIPPET_MAX = 140;
const WORD = /[\p{L}\p{N}_]/u;

export function messageRow(m: Row): Row {
  return {
    id: m.id,
    room_id: m.room_id,
    author_id: m.author_id,
    kind: m.kind,
    system_event: m.system_event,
    body: m.body,
    created_at: m.created_at,
  };
}

/** "@Name", "@Name2", ... for the room's members, numbered by seat within equal names. */
export function mentionTokens(db: Db, roomId: unknown): { userId: string; token: string }[] {
  const groups = new Map<string, Row[]>();
  for (const m of db.members(roomId)) {
    const name = db.displayName(m.user_id);
    if (name === "") continue;
    const key = name.toLowerCase();
    groups.set(key, [...(groups.get(key) ?? []), m]);
  }
  const out: { userId: string; token: string }[] = [];
  for (const list of groups.values()) {
    list.sort((a, b) => (a.seat as number) - (b.seat as number) || String(a.user_id).localeCompare(String(b.user_id)));
    list.forEach((m, i) => out.push({ userId: m.user_id as string, token: `@${db.displayName(m.user_id)}${i === 0 ? "" : i + 1}` }));
  }
  return out;
}

/** The members a body names, taking the longest token at each "@" that is not inside a word. */
export function mentionedIn(body: string, tokens: { userId: string; token: string }[]): Set<string> {
  const found = new Set<string>();
  const chars = [...body];
  const lower = chars.map((c) => c.toLowerCase());
  for (let i = 0; i < chars.length; i++) {
    if (chars[i] !== "@" || (i > 0 && WORD.test(chars[i - 1]!))) continue;
    let best: { userId: string; len: number } | null = null;
    for (const t of tokens) {
      const tc = [...t.token.toLowerCase()];
      if (lower.slice(i, i + tc.length).join("") !== tc.join("")) continue;
      const after = chars[i + tc.length];
      if (after !== undefined && WORD.test(after)) continue;
      if (!best || tc.length > best.len) best = { userId: t.userId, len: tc.length };
    }
    if (best) found.add(best.userId);
  }
  return found;
}

export function registerChat(r: Registry): void {
  r.define("send_message", "p_id, p_body, p_room_id", (call) => {
    const { db, store } = call.b;
    const id = call.requiredUuid("p_id");
    const roomId = call.requiredUuid("p_room_id");
    const body = call.requiredText("p_body", { min: 1, max: MESSAGE_MAX });
    const room = requireMember(call, roomId);
    const existing = store.find("messages", (m) => m.id === id);
    if (existing) {
      // A retry of a message that already arrived gives back the stored one.
      if (existing.author_id === call.uid && existing.room_id === roomId) return [messageRow(existing)];
      throw new PgError('duplicate key value violates unique constraint "messages_pkey"', "23505", 409);
    }
    if (db.activeRoomId(call.uid) !== roomId) raise("crew_changed");
    if (!db.openVisit(roomId, call.uid)) raise("not_seated");
    const msg = store.insert("messages", { id, room_id: roomId, author_id: call.uid, kind: "chat", body, created_at: db.now() });
    const authorName = db.displayName(call.uid);
    for (const uid of mentionedIn(body, mentionTokens(db, roomId))) {
      if (uid === call.uid) continue;
      store.insert("notifications", {
        user_id: uid,
        actor_id: call.uid,
        room_id: roomId,
        kind: "mention",
        silent: false,
        payload: {
          room_id: roomId,
          message_id: id,
          room_name: room.name,
          thread_id: null,
          author_id: call.uid,
          author_name: authorName,
          snippet: [...body].slice(0, SNIPPET_MAX).join(""),
        },
        created_at: db.now(),
      });
    }
    return [messageRow(msg)];
  });

  r.define("mark_chat_read", "", (call) => {
    const room = activeRoom(call);
    const m = call.b.db.membership(room.id, call.uid)!;
    call.b.store.update("room_members", m, { last_read_at: call.b.db.now() });
  });

  r.define("set_chat_muted", "p_muted", (call) => {
    const muted = call.bool("p_muted");
    const room = activeRoom(call);
    call.b.store.update("room_members", call.b.db.membership(room.id, call.uid)!, { chat_muted: muted });
  });
}
