import { raise } from "../pgerror.js";
import type { Row } from "../store/store.js";
import { activeRoom } from "./rooms.js";
import type { Call, Registry } from "./registry.js";

// Desks and visits: sitting down, stepping away, the heartbeat, statuses,
// check-ins and the done list, and plays thrown across the room.

const POSES = new Set(["working", "need_hand", "celebrating"]);
export const DONE_PER_DAY = 20;

/** The caller's open visit in their active room, or the error for "sit down first". */
export function myVisit(call: Call): { room: Row; visit: Row } {
  const room = activeRoom(call);
  const visit = call.b.db.openVisit(room.id, call.uid);
  if (!visit) raise("not_seated");
  return { room, visit };
}

function otherHolders(call: Call, roomId: unknown): number {
  return call.b.db.deskHolders(roomId).filter((v) => v.user_id !== call.uid).length;
}

function upsertCheckIn(call: Call, roomId: string, text: string): void {
  const { db, store } = call.b;
  const existing = db.todayCheckIn(roomId, call.uid);
  if (existing) store.update("check_ins", existing, { working_on: text, updated_at: db.now() });
  else store.insert("check_ins", { room_id: roomId, user_id: call.uid, day: db.today(call.uid), working_on: text, created_at: db.now(), updated_at: db.now() });
}

function statusPost(call: Call, roomId: string, event: string | null, body: string, threadId: string | null, id?: unknown): void {
  call.b.store.insert("status_posts", {
    ...(id ? { id } : {}),
    room_id: roomId,
    author_id: call.uid,
    body,
    system_event: event,
    thread_id: threadId,
    closed: false,
    created_at: call.b.db.now(),
  });
}

function closeOpenThread(call: Call, roomId: unknown): void {
  const { db, store } = call.b;
  const t = db.openThread(roomId, call.uid);
  if (!t) return;
  store.update("stuck_threads", t, { closed_at: db.now() });
  for (const post of store.filter("status_posts", (p) => p.thread_id === t.id && p.closed !== true)) {
    store.update("status_posts", post, { closed: true });
  }
}

export function registerDesk(r: Registry): void {
  r.define("sit_down", "", (call) => {
    const { db, store } = call.b;
    const room = activeRoom(call);
    let visit = db.openVisit(room.id, call.uid);
    if (visit && !db.holdsDesk(visit)) {
      // Away for longer than a desk is held: the old visit is over.
      db.endVisit(visit);
      visit = undefined;
    }
    if (visit) {
      if (visit.status !== "seated") store.update("visits", visit, { status: "seated", away_since: null, last_beat_at: db.now() });
    } else {
      if (otherHolders(call, room.id) >= db.seatCount(room.id)) raise("desks_full");
      visit = store.insert("visits", {
        room_id: room.id,
        user_id: call.uid,
        status: "seated",
        pose: "working",
        joined_at: db.now(),
        last_beat_at: db.now(),
      });
    }
    return [{ visit_id: visit.id, needs_check_in: db.todayCheckIn(room.id, call.uid) === undefined }];
  });

  r.define("set_away", "p_away", (call) => {
    const { db, store } = call.b;
    const away = call.bool("p_away");
    const { room, visit } = myVisit(call);
    if (away) {
      if (visit.status !== "away") store.update("visits", visit, { status: "away", away_since: db.now() });
      return;
    }
    if (visit.status === "seated") return;
    if (!db.holdsDesk(visit) && otherHolders(call, room.id) >= db.seatCount(room.id)) {
      db.endVisit(visit);
      raise("desks_full");
    }
    store.update("visits", visit, { status: "seated", away_since: null, last_beat_at: db.now() });
  });

  r.define("heartbeat", "", (call) => {
    const { db } = call.b;
    const roomId = db.activeRoomId(call.uid);
    const visit = roomId ? db.openVisit(roomId, call.uid) : undefined;
    // A beat is not a change anyone follows, so it is written without a row event.
    if (visit) visit.last_beat_at = db.now();
    return [{ visit_open: visit !== undefined }];
  });

  r.define("leave_room", "", (call) => {
    for (const v of call.b.db.openVisitsOf(call.uid)) call.b.db.endVisit(v);
  });

  r.define("check_in", "p_working_on", (call) => {
    const room = activeRoom(call);
    const text = call.requiredText("p_working_on", { min: 1, max: 80 });
    upsertCheckIn(call, room.id as string, text);
    const visit = call.b.db.openVisit(room.id, call.uid);
    if (visit && visit.pose !== "working") closeOpenThread(call, room.id);
    if (visit) call.b.store.update("visits", visit, { pose: "working", stuck_with: null, celebrating: null });
    statusPost(call, room.id as string, null, text, null);
  });

  r.define("set_pose", "p_pose, p_text?", (call) => {
    const { db, store } = call.b;
    const pose = call.requiredText("p_pose");
    if (!POSES.has(pose)) raise("invalid_input", "unknown pose");
    const text = call.text("p_text", { optional: true, max: 80 }) ?? "";
    const { room, visit } = myVisit(call);
    const roomId = room.id as string;
    if (pose === "working") {
      if (visit.pose === "need_hand") closeOpenThread(call, roomId);
      store.update("visits", visit, { pose, stuck_with: null, celebrating: null });
      if (text !== "") upsertCheckIn(call, roomId, text);
      return;
    }
    if (pose === "need_hand") {
      let thread = db.openThread(roomId, call.uid);
      thread ??= store.insert("stuck_threads", { room_id: roomId, user_id: call.uid, stuck_since: db.now() });
      store.update("visits", visit, { pose, stuck_with: text || null, celebrating: null });
      const msg = db.systemMessage(roomId, call.uid, "need_hand", text, thread.id as string);
      statusPost(call, roomId, "need_hand", text, thread.id as string, msg.id);
      return;
    }
    if (visit.pose === "need_hand") closeOpenThread(call, roomId);
    store.update("visits", visit, { pose, celebrating: text || null, stuck_with: null });
    const msg = db.systemMessage(roomId, call.uid, "celebrating", text);
    statusPost(call, roomId, "celebrating", text, null, msg.id);
  });

  r.define("get_done_today", "p_user", (call) => {
    const { db, store } = call.b;
    const user = call.requiredUuid("p_user");
    if (!db.sharesRoom(call.uid, user)) return [];
    const day = db.today(user);
    return store
      .filter("done_items", (d) => d.user_id === user && d.day === day)
      .sort((a, b) => String(a.done_at).localeCompare(String(b.done_at)))
      .map((d) => ({ id: d.id, text: d.text, done_at: d.done_at }));
  });

  r.define("mark_done", "p_text", (call) => {
    const { db, store } = call.b;
    const text = call.requiredText("p_text", { min: 1, max: 80 });
    const day = db.today(call.uid);
    if (store.filter("done_items", (d) => d.user_id === call.uid && d.day === day).length >= DONE_PER_DAY) raise("rate_limited");
    const roomId = db.activeRoomId(call.uid);
    const item = store.insert("done_items", { room_id: roomId, user_id: call.uid, day, text, done_at: db.now() });
    if (roomId) db.systemMessage(roomId, call.uid, "finished", text);
    return [{ id: item.id, text: item.text, done_at: item.done_at }];
  });

  r.define("send_play", "p_kind, p_to, p_outcome, p_land_x?, p_land_y?", (call) => {
    const { db } = call.b;
    const kind = call.requiredText("p_kind");
    const to = call.uuid("p_to", { optional: true });
    const outcome = call.text("p_outcome", { optional: true });
    if (kind === "poke") {
      if (!to || outcome) raise("invalid_input", "a poke needs a target and no outcome");
    } else if (kind === "ball") {
      if (!outcome || !["hit", "bin", "miss"].includes(outcome)) raise("invalid_input", "unknown ball outcome");
      if ((outcome === "hit") !== (to !== null)) raise("invalid_input", "only a hit has a target");
    } else {
      raise("invalid_input", "unknown play");
    }
    const { room } = myVisit(call);
    if (to === call.uid) raise("cannot_target_self");
    if (to !== null && !db.isMember(room.id, to)) raise("not_found", "the target is not in this room");
    const clamp = (n: number | null) => (n === null ? null : Math.min(1, Math.max(0, n)));
    const x = clamp(call.num("p_land_x", { optional: true }));
    const y = clamp(call.num("p_land_y", { optional: true }));
    const play: Record<string, unknown> = { kind, from: call.uid, to, at: db.now() };
    if (kind === "ball") play.outcome = outcome;
    if (kind === "ball" && outcome === "miss" && x !== null && y !== null) play.land = { x, y };
    call.b.realtime.broadcast(`play:${room.id}`, "play", play);
  });
}
