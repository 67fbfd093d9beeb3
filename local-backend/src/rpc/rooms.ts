import { randomInt } from "node:crypto";
import { raise } from "../pgerror.js";
import { ROOM_LIMIT } from "../store/db.js";
import type { Row } from "../store/store.js";
import { myProfile, ROOM_THEMES } from "./account.js";
import type { Call, Registry } from "./registry.js";

// Rooms (the service calls them crews), membership and invitations.

const CODE_ALPHABET = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
const INVISIBLE = /[\u0001-\u0008\u000b\u000c\u000e-\u001f\u007f-\u009f\u00ad\u061c\u180e\u200b-\u200f\u202a-\u202e\u2060-\u2064\u2066-\u206f\ufeff]/g;

export function cleanRoomName(name: string): string {
  return name.replace(INVISIBLE, "").replace(/\s+/g, " ").trim();
}

function newInviteCode(call: Call): string {
  for (;;) {
    let code = "";
    for (let i = 0; i < 6; i++) code += CODE_ALPHABET[randomInt(0, CODE_ALPHABET.length)];
    if (!call.b.store.find("rooms", (r) => r.invite_code === code)) return code;
  }
}

/** The caller's active room, or the error the engine maps to "not in a room". */
export function activeRoom(call: Call): Row {
  const id = call.b.db.activeRoomId(call.uid);
  const room = id ? call.b.db.room(id) : undefined;
  if (!room) raise("not_in_crew");
  return room;
}

export function requireMember(call: Call, roomId: string): Row {
  const room = call.b.db.room(roomId);
  if (!room || !call.b.db.isMember(roomId, call.uid)) raise("not_in_crew");
  return room;
}

function setActive(call: Call, roomId: string | null): void {
  const p = myProfile(call);
  if (p.active_room_id === roomId) return;
  // A person sits at one desk at a time: moving to another room gets up from the old one.
  for (const v of call.b.db.openVisitsOf(call.uid)) if (v.room_id !== roomId) call.b.db.endVisit(v);
  call.b.store.update("profiles", p, { active_room_id: roomId });
}

function addMember(call: Call, room: Row): void {
  const { db, store } = call.b;
  if (db.isMember(room.id, call.uid)) raise("already_in_crew");
  if (db.roomsOf(call.uid).length >= ROOM_LIMIT) raise("crew_limit");
  store.insert("room_members", {
    room_id: room.id,
    user_id: call.uid,
    seat: db.nextSeat(room.id),
    chat_muted: false,
    last_read_at: db.now(),
    joined_at: db.now(),
  });
  setActive(call, room.id as string);
  call.b.realtime.broadcast(`room:${room.id}`, "member_joined", { user_id: call.uid });
}

/** Reads an invite code from what people paste: the code itself or a link that ends with it. */
function codeFrom(token: string): string {
  const last = token.trim().split(/[/?#=]/).filter((s) => s !== "").pop() ?? "";
  return last.toUpperCase().replace(/[\s-]/g, "");
}

export function registerRooms(r: Registry): void {
  r.define("get_my_room", "", (call) => {
    const { db } = call.b;
    const id = db.activeRoomId(call.uid);
    const room = id ? db.room(id) : undefined;
    if (!room) return [];
    return [{ room_id: room.id, name: room.name, seat_count: db.seatCount(room.id), chat_muted: db.membership(room.id, call.uid)?.chat_muted === true }];
  });

  r.define("get_room_members", "", (call) => {
    const { db } = call.b;
    const roomId = db.activeRoomId(call.uid);
    if (!roomId) return [];
    return db
      .members(roomId)
      .map((m) => {
        const uid = m.user_id as string;
        const p = db.profile(uid);
        const visit = db.openVisit(roomId, uid);
        const checkIn = db.todayCheckIn(roomId, uid);
        return {
          user_id: uid,
          name: p?.name ?? null,
          avatar_id: p?.avatar_id ?? null,
          seat: m.seat,
          is_me: uid === call.uid,
          status: visit ? visit.status : "out",
          visit_id: visit?.id ?? null,
          away_since: visit?.status === "away" ? visit.away_since : null,
          hidden_scope: null,
          pose: visit?.pose ?? null,
          working_on: checkIn?.working_on ?? null,
          stuck_with: visit?.stuck_with ?? null,
          celebrating: visit?.celebrating ?? null,
          visit_joined_at: visit?.joined_at ?? null,
          profession: p?.profession ?? null,
          time_zone: p?.time_zone ?? null,
          pet: p?.pet ?? null,
          pet_name: p?.pet_name ?? null,
        };
      })
      .sort((a, b) => (a.seat as number) - (b.seat as number));
  });

  r.define("get_my_crews", "", (call) => {
    const { db, store } = call.b;
    const active = db.activeRoomId(call.uid);
    return db.roomsOf(call.uid).map((m) => {
      const room = db.room(m.room_id)!;
      const lastRead = typeof m.last_read_at === "string" ? Date.parse(m.last_read_at) : -Infinity;
      const unread = store.filter(
        "messages",
        (msg) => msg.room_id === room.id && msg.author_id !== call.uid && Date.parse(msg.created_at as string) > lastRead,
      ).length;
      return {
        room_id: room.id,
        name: room.name,
        theme: room.theme,
        here_count: db.deskHolders(room.id).length,
        member_count: db.members(room.id).length,
        is_active: room.id === active,
        started_by_me: room.started_by === call.uid,
        unread_count: unread,
        chat_muted: m.chat_muted === true,
      };
    });
  });

  r.define("set_active_crew", "p_room_id", (call) => {
    const roomId = call.requiredUuid("p_room_id");
    requireMember(call, roomId);
    setActive(call, roomId);
  });

  r.define("leave_crew", "p_room_id", (call) => {
    const { db, store } = call.b;
    const roomId = call.requiredUuid("p_room_id");
    requireMember(call, roomId);
    const visit = db.openVisit(roomId, call.uid);
    if (visit) db.endVisit(visit);
    store.remove("room_members", db.membership(roomId, call.uid)!);
    call.b.realtime.broadcast(`room:${roomId}`, "member_left", { user_id: call.uid });
    const p = myProfile(call);
    if (p.active_room_id !== roomId && db.activeRoomId(call.uid)) return db.activeRoomId(call.uid);
    const next = db
      .roomsOf(call.uid)
      .sort((a, b) => String(b.joined_at).localeCompare(String(a.joined_at)))[0];
    const nextId = (next?.room_id as string | undefined) ?? null;
    store.update("profiles", p, { active_room_id: nextId });
    return nextId;
  });

  r.define("create_my_crew", "p_name, p_theme", (call) => {
    const raw = call.requiredText("p_name", { max: 60 });
    const name = cleanRoomName(raw);
    if (name === "" || [...name].length > 40) raise("invalid_input", "room names have 1 to 40 characters");
    const theme = call.requiredText("p_theme");
    if (!ROOM_THEMES.has(theme)) raise("invalid_input", "unknown room theme");
    if (call.b.db.roomsOf(call.uid).length >= ROOM_LIMIT) raise("crew_limit");
    const room = call.b.store.insert("rooms", {
      name,
      theme,
      seat_count: 5,
      started_by: call.uid,
      invite_code: newInviteCode(call),
      visibility: "invite_only",
      approve_requests: false,
      created_at: call.b.db.now(),
    });
    addMember(call, room);
    return [{ room_id: room.id }];
  });

  r.define("join_crew", "p_token", (call) => {
    const code = codeFrom(call.requiredText("p_token", { max: 200 }));
    const room = code === "" ? undefined : call.b.store.find("rooms", (x) => x.invite_code === code);
    if (!room) raise("invite_not_found");
    addMember(call, room);
    return [{ room_id: room.id }];
  });

  r.define("request_to_join", "p_room, p_note", (call) => {
    const { store, db } = call.b;
    const roomId = call.requiredUuid("p_room");
    const note = call.text("p_note", { optional: true, max: 120 });
    const room = db.room(roomId);
    if (!room || room.visibility !== "public") raise("not_public");
    if (db.isMember(roomId, call.uid)) raise("already_in_crew");
    if (room.approve_requests !== true) {
      addMember(call, room);
      return "joined";
    }
    if (store.find("join_requests", (j) => j.room_id === roomId && j.user_id === call.uid && j.status === "pending")) raise("request_pending");
    store.insert("join_requests", { room_id: roomId, user_id: call.uid, note: note || null, status: "pending", created_at: db.now() });
    return "requested";
  });

  // Starter-only changes to the room itself.
  r.define("set_room_theme", "p_theme", (call) => {
    const room = activeRoom(call);
    if (room.started_by !== call.uid) raise("not_room_starter");
    const theme = call.requiredText("p_theme");
    if (!ROOM_THEMES.has(theme)) raise("invalid_input", "unknown room theme");
    call.b.store.update("rooms", room, { theme });
    call.b.realtime.broadcast(`room:${room.id}`, "room_updated", { theme });
  });

  r.define("remove_room_member", "p_room, p_user", (call) => {
    const { db, store } = call.b;
    const roomId = call.requiredUuid("p_room");
    const user = call.requiredUuid("p_user");
    const room = requireMember(call, roomId);
    if (room.started_by !== call.uid) raise("not_room_starter");
    if (user === call.uid) raise("cannot_target_self");
    const membership = db.membership(roomId, user);
    if (!membership) raise("not_found");
    const visit = db.openVisit(roomId, user);
    if (visit) db.endVisit(visit);
    store.remove("room_members", membership);
    const p = db.profile(user);
    if (p && p.active_room_id === roomId) store.update("profiles", p, { active_room_id: null });
    call.b.realtime.broadcast(`room:${roomId}`, "member_removed", { user_id: user });
  });

  r.define("share_invite", "", (call) => {
    const room = activeRoom(call);
    return [{ invite_url: `${call.b.settings.siteUrl}/join/${room.invite_code}`, invite_code: room.invite_code }];
  });

  r.define("my_invite_code", "", (call) => {
    const id = call.b.db.activeRoomId(call.uid);
    return id ? (call.b.db.room(id)?.invite_code ?? null) : null;
  });
}
