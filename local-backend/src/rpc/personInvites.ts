import { randomBytes, randomInt, randomUUID } from "node:crypto";
import type { Backend } from "../context.js";
import { raise } from "../pgerror.js";
import { ROOM_LIMIT } from "../store/db.js";
import type { Call, Registry } from "./registry.js";

// Friend invites: a link offering free time to one other person. The link's
// token is the only secret; a preview shows what the sender chose to share
// and nothing else. Invites live for this server's life only.

const CODE_ALPHABET = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
const LIFETIME_MS = 7 * 24 * 60 * 60 * 1000;
const MAX_RANGES = 20;

interface InviteRange {
  id: string;
  starts_at: string;
  ends_at: string;
}

interface Invite {
  id: string;
  token: string;
  code: string;
  sender_id: string;
  room_id: string | null;
  ranges: InviteRange[];
  minutes: number;
  note: string | null;
  tz: string | null;
  created_at: string;
  expires_at: string;
  revoked: boolean;
  picked_start: string | null;
  picked_name: string | null;
  claimed_by: string | null;
  claimed_at: string | null;
  claimed_start: string | null;
  room_status: string | null;
}

const invitesOf = new WeakMap<Backend, Invite[]>();

function invites(call: Call): Invite[] {
  let list = invitesOf.get(call.b);
  if (!list) invitesOf.set(call.b, (list = []));
  return list;
}

function nowMs(call: Call): number {
  return Date.parse(call.b.db.now());
}

function newCode(call: Call): string {
  for (;;) {
    let code = "";
    for (let i = 0; i < 6; i++) code += CODE_ALPHABET[randomInt(0, CODE_ALPHABET.length)];
    if (!invites(call).some((i) => i.code === code)) return code;
  }
}

function iso(call: Call, value: unknown, name: string): string {
  if (typeof value !== "string" || Number.isNaN(Date.parse(value))) raise("invalid_input", `${name} must be a time`);
  void call;
  return new Date(Date.parse(value)).toISOString();
}

function readRanges(call: Call, name: string): { starts_at: string; ends_at: string }[] {
  const v = call.args[name];
  if (!Array.isArray(v) || v.length > MAX_RANGES) raise("invalid_input", `${name} must be a list of at most ${MAX_RANGES}`);
  return v.map((item) => {
    if (!item || typeof item !== "object") raise("invalid_input", `${name} holds a bad range`);
    const r = item as Record<string, unknown>;
    const starts_at = iso(call, r.starts_at, "starts_at");
    const ends_at = iso(call, r.ends_at, "ends_at");
    if (Date.parse(ends_at) <= Date.parse(starts_at)) raise("invalid_input", "a range must end after it starts");
    return { starts_at, ends_at };
  });
}

function byToken(call: Call): Invite | undefined {
  const token = call.requiredText("p_token", { max: 64 });
  return invites(call).find((i) => i.token === token);
}

function stateOf(call: Call, invite: Invite): "open" | "picked" | "claimed" | "expired" | "revoked" {
  if (invite.revoked) return "revoked";
  if (invite.claimed_by) return "claimed";
  if (Date.parse(invite.expires_at) <= nowMs(call)) return "expired";
  return invite.picked_start ? "picked" : "open";
}

function firstName(name: unknown): string | null {
  const word = typeof name === "string" ? name.trim().split(/\s+/)[0] : "";
  return word ? word : null;
}

function rangeRows(call: Call, invite: Invite) {
  const now = nowMs(call);
  return invite.ranges.map((r) => ({ ...r, passed: Date.parse(r.ends_at) <= now }));
}

/** Puts the claimer into the sender's room when there is one and it has space. */
function joinRoom(call: Call, invite: Invite, userId: string): string {
  const { db, store } = call.b;
  if (!invite.room_id) return "joined";
  const room = db.room(invite.room_id);
  if (!room) return "room_full";
  if (db.isMember(invite.room_id, userId)) return "already_member";
  if (db.roomsOf(userId).length >= ROOM_LIMIT) return "crew_limit";
  store.insert("room_members", {
    room_id: room.id,
    user_id: userId,
    seat: db.nextSeat(room.id as string),
    chat_muted: false,
    last_read_at: db.now(),
    joined_at: db.now(),
  });
  call.b.realtime.broadcast(`room:${room.id}`, "member_joined", { user_id: userId });
  return "joined";
}

export function registerPersonInvites(r: Registry): void {
  r.define("person_invites_enabled", "", () => true);

  r.define("create_person_invite", "p_room, p_ranges, p_minutes, p_note, p_tz", (call) => {
    const sender = call.uid;
    const room = call.uuid("p_room", { optional: true });
    if (room && !call.b.db.isMember(room, sender)) raise("not_in_crew");
    const ranges = readRanges(call, "p_ranges");
    const minutes = call.int("p_minutes", { min: 15, max: 480 })!;
    const note = call.text("p_note", { max: 140, optional: true });
    const tz = call.text("p_tz", { max: 64, optional: true });
    const now = nowMs(call);
    const invite: Invite = {
      id: randomUUID(),
      token: randomBytes(32).toString("base64url"),
      code: newCode(call),
      sender_id: sender,
      room_id: room,
      ranges: ranges.map((x) => ({ id: randomUUID(), ...x })),
      minutes,
      note: note || null,
      tz: tz || null,
      created_at: new Date(now).toISOString(),
      expires_at: new Date(now + LIFETIME_MS).toISOString(),
      revoked: false,
      picked_start: null,
      picked_name: null,
      claimed_by: null,
      claimed_at: null,
      claimed_start: null,
      room_status: null,
    };
    invites(call).push(invite);
    return [
      {
        invite_id: invite.id,
        invite_url: `${call.b.settings.siteUrl}/d/${invite.token}`,
        invite_code: invite.code,
        range_ids: invite.ranges.map((x) => x.id),
        expires_at: invite.expires_at,
      },
    ];
  });

  // Open to anyone holding the link, signed in or not.
  r.define("preview_person_invite", "p_token", (call) => {
    const invite = byToken(call);
    if (!invite) return [{ status: "not_found" }];
    const state = stateOf(call, invite);
    const status = state === "revoked" ? "not_found" : state === "expired" ? "expired" : state === "claimed" ? "used_up" : "ok";
    if (status !== "ok") return [{ status }];
    const { db } = call.b;
    const sender = db.profile(invite.sender_id);
    const room = invite.room_id ? db.room(invite.room_id) : undefined;
    const viewer = call.caller.userId;
    return [
      {
        status,
        sender_first_name: firstName(sender?.name),
        sender_avatar_key: sender?.avatar_id != null ? String(sender.avatar_id) : null,
        sender_profession: sender?.profession ?? null,
        sender_tz: invite.tz,
        room_name: room?.name ?? null,
        room_theme: room?.theme ?? null,
        note: invite.note,
        minutes: invite.minutes,
        ranges: rangeRows(call, invite),
        picked_start: invite.picked_start,
        is_self: viewer === invite.sender_id,
        already_in_room: viewer !== null && invite.room_id !== null && db.isMember(invite.room_id, viewer),
        invite_code: invite.code,
      },
    ];
  });

  r.define("pick_person_invite_start", "p_token, p_start, p_name, p_free", (call) => {
    const invite = byToken(call);
    if (!invite) raise("invite_not_found");
    const state = stateOf(call, invite);
    if (state === "expired") raise("invite_expired");
    if (state === "claimed") raise("invite_used_up");
    if (state === "revoked") raise("invite_not_found");
    if (call.caller.userId === invite.sender_id) raise("own_invite");
    const start = iso(call, call.args.p_start, "p_start");
    const fits = invite.ranges.some((x) => Date.parse(x.starts_at) <= Date.parse(start) && Date.parse(start) + invite.minutes * 60_000 <= Date.parse(x.ends_at));
    if (!fits) raise("invalid_input", "the start is outside the offered times");
    if (call.has("p_free")) readRanges(call, "p_free");
    invite.picked_start = start;
    invite.picked_name = call.text("p_name", { max: 60, optional: true }) || null;
    return [{ status: "ok", picked_start: start }];
  });

  r.define("claim_person_invite", "p_token, p_start", (call) => {
    const uid = call.uid;
    const invite = byToken(call);
    if (!invite || invite.revoked) raise("invite_not_found");
    if (invite.sender_id === uid) raise("own_invite");
    const sender = call.b.db.profile(invite.sender_id);
    const room = invite.room_id ? call.b.db.room(invite.room_id) : undefined;
    const answer = (result: string) => [
      {
        result,
        sender_id: invite.sender_id,
        sender_name: sender?.name ?? "",
        room_id: invite.room_id ?? "",
        room_name: room?.name ?? "",
        starts_at: invite.claimed_start,
        room_status: invite.room_status,
        minutes: invite.minutes,
        slot_status: invite.claimed_start ? (Date.parse(invite.claimed_start) <= nowMs(call) ? "passed" : "planned") : "none",
      },
    ];
    if (invite.claimed_by === uid) return answer("already_claimed");
    if (invite.claimed_by) raise("invite_used_up");
    if (stateOf(call, invite) === "expired") raise("invite_expired");
    const start = call.has("p_start") ? iso(call, call.args.p_start, "p_start") : invite.picked_start;
    invite.claimed_by = uid;
    invite.claimed_at = call.b.db.now();
    invite.claimed_start = start;
    invite.room_status = joinRoom(call, invite, uid);
    return answer("claimed");
  });

  r.define("revoke_person_invite", "p_invite", (call) => {
    const id = call.requiredUuid("p_invite");
    const invite = invites(call).find((i) => i.id === id && i.sender_id === call.uid);
    if (!invite) raise("not_found");
    invite.revoked = true;
  });

  r.define("retry_person_invite_room", "p_invite", (call) => {
    const id = call.requiredUuid("p_invite");
    const invite = invites(call).find((i) => i.id === id && i.sender_id === call.uid);
    if (!invite || !invite.claimed_by) raise("not_found");
    invite.room_status = joinRoom(call, invite, invite.claimed_by);
    return [{ room_status: invite.room_status, session_id: null, slot_status: invite.claimed_start ? "planned" : "none" }];
  });

  r.define("my_person_invites", "", (call) => {
    const uid = call.uid;
    return invites(call)
      .filter((i) => i.sender_id === uid)
      .map((i) => ({
        invite_id: i.id,
        state: stateOf(call, i),
        code: i.code,
        note: i.note,
        picked_start: i.picked_start,
        picked_name: i.picked_name,
        claimed_name: i.claimed_by ? (call.b.db.profile(i.claimed_by)?.name ?? null) : null,
        claimed_start: i.claimed_start,
        claimed_at: i.claimed_at,
        session_id: null,
        expires_at: i.expires_at,
        room_id: i.room_id ?? "",
        room_name: i.room_id ? (call.b.db.room(i.room_id)?.name ?? "") : "",
        created_at: i.created_at,
        minutes: i.minutes,
        ranges: rangeRows(call, i),
        room_status: i.room_status,
      }));
  });

  // A pasted token or code: a friend invite ("person") or a room's code ("room").
  r.define("resolve_invite", "p_value", (call) => {
    const value = call.requiredText("p_value", { max: 64 });
    const upper = value.replace(/[\s-]/g, "").toUpperCase();
    if (invites(call).some((i) => i.token === value || i.code === upper)) return [{ kind: "person" }];
    if (call.b.store.find("rooms", (x) => x.invite_code === upper)) return [{ kind: "room" }];
    return [{ kind: null }];
  });
}
