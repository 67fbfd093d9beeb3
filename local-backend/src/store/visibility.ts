import type { Caller } from "../keys.js";
import type { Db } from "./db.js";
import type { Row } from "./store.js";

// Row-level rules: which rows a caller may read through REST or receive as
// row changes. Tables without a rule here are not readable at all.

type Rule = (db: Db, row: Row, userId: string) => boolean;

const memberOfRow: Rule = (db, row, uid) => db.isMember(row.room_id, uid);

const RULES: Record<string, Rule> = {
  profiles: (db, row, uid) => typeof row.id === "string" && db.sharesRoom(uid, row.id),
  rooms: (db, row, uid) => db.isMember(row.id, uid),
  room_members: memberOfRow,
  visits: memberOfRow,
  check_ins: memberOfRow,
  messages: (db, row, uid) => {
    if (row.room_id !== null) return db.isMember(row.room_id, uid);
    const thread = db.store.find("stuck_threads", (t) => t.id === row.thread_id);
    return thread !== undefined && db.isMember(thread.room_id, uid);
  },
  stuck_threads: memberOfRow,
  notifications: (_db, row, uid) => row.user_id === uid,
  // A today list is seen by everyone who shares a room with its owner.
  today_items: (db, row, uid) => typeof row.user_id === "string" && db.sharesRoom(uid, row.user_id),
  today_item_cheers: (db, row, uid) => typeof row.item_user_id === "string" && db.sharesRoom(uid, row.item_user_id),
};

/** Tables that answer REST reads; the others exist only behind procedures and channels. */
export const REST_TABLES = new Set(["messages", "stuck_threads", "profiles", "rooms"]);

export function canSee(db: Db, table: string, row: Row, caller: Caller): boolean {
  if (caller.role === "service_role") return true;
  if (caller.userId === null) return false;
  const rule = RULES[table];
  return rule !== undefined && rule(db, row, caller.userId);
}
