import { randomInt } from "node:crypto";
import { raise } from "../pgerror.js";
import { localDay } from "../store/db.js";
import type { Row } from "../store/store.js";
import { requireMember } from "./rooms.js";
import type { Call, Registry } from "./registry.js";

// Today lists: each person's short list for their day, edited by its owner
// only, read by everyone who shares a room with them, and cheered by room
// mates. Also the finished-task views built on the same rows, the profile
// numbers and the device register.

export const TODAY_TEXT_MAX = 80;
export const OPEN_ITEMS_MAX = 5;
const HISTORY_DAYS_MAX = 60;
const DAY_MS = 24 * 60 * 60 * 1000;
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;
const DEVICE_ID = /^[A-Za-z0-9-]{16,64}$/;
const REFERRAL_ALPHABET = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";

const isOpen = (item: Row) => item.state !== "done" && item.state !== "dropped";

function itemRow(item: Row): Row {
  return {
    id: item.id,
    text: item.text,
    state: item.state,
    is_now: item.is_now === true,
    help_note: item.help_note,
    cheers: item.cheers,
    done_at: item.done_at,
    celebrating_until: item.celebrating_until,
  };
}

/**
 * A person's list: today's items, and the open ones carried over from earlier
 * days (an unfinished task does not vanish at midnight). Dropped items stay
 * in the table for history but are not part of the list.
 */
function listOf(call: Call, userId: string): Row[] {
  const day = call.b.db.today(userId);
  return call.b.store
    .filter("today_items", (i) => i.user_id === userId && i.state !== "dropped" && (i.day === day || isOpen(i)))
    .sort((a, b) => (a.position as number) - (b.position as number) || String(a.created_at).localeCompare(String(b.created_at)));
}

/** Keeps positions dense and marks the first open item as "now" unless it is stuck. */
function settle(call: Call, userId: string): Row[] {
  const { store } = call.b;
  const list = listOf(call, userId);
  const current = list.find(isOpen);
  list.forEach((item, position) => {
    const isNow = item === current && item.state !== "stuck";
    const state = item.state === "now" || item.state === "todo" ? (isNow ? "now" : "todo") : item.state;
    if (item.position !== position || item.is_now !== isNow || item.state !== state) {
      store.update("today_items", item, { position, is_now: isNow, state });
    }
  });
  return list;
}

function idList(call: Call, name: string): string[] {
  const v = call.args[name];
  if (v === null || v === undefined) return [];
  if (!Array.isArray(v)) raise("invalid_input", `${name} must be a list`);
  return v.map((id) => {
    if (typeof id !== "string" || !UUID.test(id)) raise("invalid_input", `${name} must hold ids`);
    return id.toLowerCase();
  });
}

/** One of the caller's own items; anyone else's item is as good as missing. */
function ownItem(call: Call, id: string): Row {
  const item = call.b.store.find("today_items", (i) => i.id === id && i.user_id === call.uid && i.state !== "dropped");
  if (!item) raise("not_found");
  return item;
}

function cleanText(call: Call, value: unknown, name: string): string {
  if (typeof value !== "string") raise("invalid_input", `${name} must hold texts`);
  const t = value.trim();
  if (/[\u0000-\u0008\u000b\u000c\u000e-\u001f\u007f]/.test(t)) raise("invalid_input", `${name} holds control characters`);
  if (t.length > TODAY_TEXT_MAX) raise("invalid_input", `${name} is too long`);
  return t;
}

function touch(call: Call, item: Row, patch: Row): void {
  call.b.store.update("today_items", item, { ...patch, updated_at: call.b.db.now() });
}

function weekStart(day: string): string {
  const d = new Date(`${day}T00:00:00Z`);
  const back = (d.getUTCDay() + 6) % 7; // weeks start on Monday
  return new Date(d.getTime() - back * DAY_MS).toISOString().slice(0, 10);
}

function statusChangedAt(call: Call, roomId: unknown, userId: unknown): string | null {
  const posts = call.b.store.filter("status_posts", (p) => p.room_id === roomId && p.author_id === userId);
  return posts.map((p) => String(p.created_at)).sort().pop() ?? null;
}

export function registerToday(r: Registry): void {
  r.define("today_get", "p_user", (call) => {
    const user = call.uuid("p_user", { optional: true }) ?? call.uid;
    if (!call.b.db.sharesRoom(call.uid, user)) return [];
    return (user === call.uid ? settle(call, user) : listOf(call, user)).map(itemRow);
  });

  r.define("today_save", "p_done, p_add, p_order, p_drop, p_edit", (call) => {
    const { db, store } = call.b;
    const done = idList(call, "p_done").map((id) => ownItem(call, id));
    const drop = idList(call, "p_drop").map((id) => ownItem(call, id));
    const adds = (Array.isArray(call.args.p_add) ? call.args.p_add : call.args.p_add == null ? [] : raise("invalid_input", "p_add must be a list"))
      .map((t: unknown) => cleanText(call, t, "p_add"))
      .filter((t: string) => t !== "");
    const editsIn = call.args.p_edit == null ? [] : call.args.p_edit;
    if (!Array.isArray(editsIn)) raise("invalid_input", "p_edit must be a list");
    const edits = editsIn.map((e: unknown) => {
      const { id, text } = (e ?? {}) as { id?: unknown; text?: unknown };
      if (typeof id !== "string" || !UUID.test(id)) raise("invalid_input", "p_edit must hold ids");
      const t = cleanText(call, text, "p_edit");
      if (t === "") raise("invalid_input", "p_edit text is empty");
      return { item: ownItem(call, id.toLowerCase()), text: t };
    });
    const order = call.args.p_order == null ? null : idList(call, "p_order").map((id) => ownItem(call, id));

    for (const { item, text } of edits) touch(call, item, { text });
    for (const item of done) if (item.state !== "done") touch(call, item, { state: "done", is_now: false, help_note: null, done_at: db.now() });
    for (const item of drop) touch(call, item, { state: "dropped", is_now: false });
    if (order) {
      // The given items take the places of the open items in the order given; others keep theirs.
      const list = listOf(call, call.uid);
      const slots = list.filter((i) => order.includes(i)).map((i) => i.position as number);
      order.forEach((item, k) => touch(call, item, { position: slots[k] ?? item.position }));
    }
    let open = listOf(call, call.uid).filter(isOpen).length;
    let position = listOf(call, call.uid).length;
    for (const text of adds) {
      // The list is short on purpose: beyond the open limit an addition is not kept.
      if (open >= OPEN_ITEMS_MAX) break;
      store.insert("today_items", {
        user_id: call.uid,
        day: db.today(call.uid),
        text,
        state: "todo",
        is_now: false,
        cheers: 0,
        position: position++,
        created_at: db.now(),
        updated_at: db.now(),
      });
      open++;
    }
    return settle(call, call.uid).map(itemRow);
  });

  r.define("today_undo_done", "p_id", (call) => {
    const item = ownItem(call, call.requiredUuid("p_id"));
    if (item.state !== "done") return;
    if (listOf(call, call.uid).filter(isOpen).length >= OPEN_ITEMS_MAX) raise("rate_limited", "the list has no room for another open item");
    touch(call, item, { state: "todo", done_at: null, celebrating_until: null });
    settle(call, call.uid);
  });

  r.define("today_stuck", "p_id, p_note", (call) => {
    const item = ownItem(call, call.requiredUuid("p_id"));
    if (!isOpen(item)) raise("invalid_input", "only an open item can be stuck");
    const note = call.text("p_note", { optional: true, max: TODAY_TEXT_MAX });
    touch(call, item, { state: "stuck", is_now: false, help_note: note === "" ? null : note, stuck_at: call.b.db.now() });
    settle(call, call.uid);
  });

  r.define("today_unstuck", "p_id, p_helper_ids, p_thanks", (call) => {
    const item = ownItem(call, call.requiredUuid("p_id"));
    const helpers = idList(call, "p_helper_ids");
    for (const h of helpers) if (h === call.uid || !call.b.db.sharesRoom(call.uid, h)) raise("not_found", "a helper is not a room mate");
    call.text("p_thanks", { optional: true, max: TODAY_TEXT_MAX });
    if (item.state !== "stuck") return;
    touch(call, item, { state: "todo", help_note: null });
    settle(call, call.uid);
  });

  r.define("today_cheer", "p_id, p_room", (call) => {
    const { db, store } = call.b;
    const id = call.requiredUuid("p_id");
    const room = requireMember(call, call.requiredUuid("p_room"));
    const item = store.find("today_items", (i) => i.id === id && i.state !== "dropped");
    if (!item || !db.isMember(room.id, item.user_id as string)) raise("not_found");
    if (item.user_id === call.uid) raise("cannot_target_self");
    if (store.find("today_item_cheers", (c) => c.item_id === id && c.user_id === call.uid)) return;
    store.insert("today_item_cheers", { item_id: id, item_user_id: item.user_id, user_id: call.uid, room_id: room.id, created_at: db.now() });
    touch(call, item, { cheers: (typeof item.cheers === "number" ? item.cheers : 0) + 1 });
  });

  r.define("today_uncheer", "p_id", (call) => {
    const { store } = call.b;
    const id = call.requiredUuid("p_id");
    const cheer = store.find("today_item_cheers", (c) => c.item_id === id && c.user_id === call.uid);
    if (!cheer) return;
    store.remove("today_item_cheers", cheer);
    const item = store.find("today_items", (i) => i.id === id);
    if (item) touch(call, item, { cheers: Math.max(0, (typeof item.cheers === "number" ? item.cheers : 0) - 1) });
  });

  r.define("today_room", "p_room", (call) => {
    const room = requireMember(call, call.requiredUuid("p_room"));
    return call.b.db.members(room.id).map((m) => {
      const list = listOf(call, m.user_id as string);
      const current = list.find(isOpen);
      return {
        user_id: m.user_id,
        now_text: current?.text ?? null,
        open_count: list.filter(isOpen).length,
        done_count: list.filter((i) => i.state === "done").length,
        status_changed_at: statusChangedAt(call, room.id, m.user_id),
      };
    });
  });

  r.define("today_room_history", "p_room, p_days", (call) => {
    const room = requireMember(call, call.requiredUuid("p_room"));
    const days = call.int("p_days", { min: 1, max: HISTORY_DAYS_MAX }) as number;
    const since = call.b.clock.now() - days * DAY_MS;
    const members = new Set(call.b.db.members(room.id).map((m) => m.user_id));
    return call.b.store
      .filter("today_items", (i) => members.has(i.user_id) && i.state === "done" && Date.parse(String(i.done_at)) >= since)
      .sort((a, b) => String(b.done_at).localeCompare(String(a.done_at)))
      .map((i) => ({ id: i.id, user_id: i.user_id, text: i.text, day: i.day, done_at: i.done_at, cheers: i.cheers }));
  });

  r.define("tasks_week", "p_week_start", (call) => {
    const given = call.text("p_week_start", { optional: true });
    if (given !== null && !/^\d{4}-\d{2}-\d{2}$/.test(given)) raise("invalid_input", "p_week_start must be a date");
    const start = weekStart(given ?? call.b.db.today(call.uid));
    const end = new Date(Date.parse(`${start}T00:00:00Z`) + 7 * DAY_MS).toISOString().slice(0, 10);
    return call.b.store
      .filter("today_items", (i) => i.user_id === call.uid && i.state === "done" && String(i.day) >= start && String(i.day) < end)
      .sort((a, b) => String(a.done_at).localeCompare(String(b.done_at)))
      .map((i) => ({ id: i.id, text: i.text, day: i.day, done_at: i.done_at, cheers: i.cheers }));
  });

  r.define("task_timeline", "p_item", (call) => {
    const id = call.requiredUuid("p_item");
    const item = call.b.store.find("today_items", (i) => i.id === id);
    if (!item || !call.b.db.sharesRoom(call.uid, item.user_id as string)) raise("not_found");
    const events: Row[] = [{ event: "added", at: item.created_at, note: null }];
    if (item.stuck_at !== null) events.push({ event: "stuck", at: item.stuck_at, note: item.help_note });
    for (const c of call.b.store.filter("today_item_cheers", (x) => x.item_id === id)) {
      events.push({ event: "cheer", at: c.created_at, note: call.b.db.displayName(c.user_id) });
    }
    if (item.state === "done") events.push({ event: "done", at: item.done_at, note: null });
    return events.sort((a, b) => String(a.at).localeCompare(String(b.at)));
  });

  r.define("profile_stats", "", (call) => {
    const { db, store } = call.b;
    const mine = store.filter("today_items", (i) => i.user_id === call.uid && i.state === "done");
    const today = db.today(call.uid);
    const week = weekStart(today);
    const days = new Set(mine.map((i) => localDay(Date.parse(String(i.done_at)), db.profile(call.uid)?.time_zone)));
    return [
      {
        done_today: mine.filter((i) => i.day === today).length,
        done_week: mine.filter((i) => String(i.day) >= week).length,
        done_total: mine.length,
        days_active: days.size,
        cheers_received: store.filter("today_item_cheers", (c) => c.item_user_id === call.uid).length,
      },
    ];
  });

  r.define("my_referral", "", (call) => {
    const { db, store } = call.b;
    let row = store.find("referrals", (x) => x.user_id === call.uid);
    while (!row) {
      let code = "";
      for (let i = 0; i < 8; i++) code += REFERRAL_ALPHABET[randomInt(0, REFERRAL_ALPHABET.length)];
      if (!store.find("referrals", (x) => x.code === code)) row = store.insert("referrals", { user_id: call.uid, code, created_at: db.now() });
    }
    return [{ code: row.code, invite_url: `${call.b.settings.siteUrl.replace(/\/+$/, "")}/r/${row.code}`, joined_count: 0 }];
  });

  r.define("register_device", "p_device", (call) => {
    const { db, store } = call.b;
    const device = call.args.p_device;
    if (typeof device !== "string" || !DEVICE_ID.test(device)) raise("invalid_input", "p_device is not a device id");
    const known = store.find("devices", (d) => d.user_id === call.uid && d.device_id === device);
    if (known) store.update("devices", known, { last_seen_at: db.now() });
    else store.insert("devices", { user_id: call.uid, device_id: device, first_seen_at: db.now(), last_seen_at: db.now() });
  });
}
