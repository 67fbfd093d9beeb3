import type { Clock } from "../clock.js";
import type { Row, Store } from "./store.js";

/** A desk stays held this long after its owner steps away. */
export const AWAY_HOLD_MS = 30 * 60 * 1000;
/**
 * A seated visit whose client stopped beating for this long is closed (its app quit without
 * saying so). Visits that no client ever beat for (fixture people) are left alone.
 */
export const VISIT_STALE_MS = 10 * 60 * 1000;
export const DEFAULT_SEAT_COUNT = 5;
export const ROOM_LIMIT = 20;

/** The day a time falls on in a person's zone, as "YYYY-MM-DD" (UTC when the zone is missing or unknown). */
export function localDay(ms: number, timeZone: unknown): string {
  const zone = typeof timeZone === "string" && isTimeZone(timeZone) ? timeZone : "UTC";
  return new Intl.DateTimeFormat("en-CA", { timeZone: zone, year: "numeric", month: "2-digit", day: "2-digit" }).format(
    new Date(ms),
  );
}

export function isTimeZone(zone: string): boolean {
  if (zone.trim() === "") return false;
  try {
    new Intl.DateTimeFormat("en-US", { timeZone: zone });
    return true;
  } catch {
    return false;
  }
}

function ms(value: unknown): number {
  return typeof value === "string" ? Date.parse(value) : NaN;
}

/** Questions about people, rooms and desks that several areas ask of the store. */
export class Db {
  constructor(
    readonly store: Store,
    readonly clock: Clock,
  ) {}

  now(): string {
    return this.clock.iso();
  }

  profile(userId: string): Row | undefined {
    return this.store.find("profiles", (p) => p.id === userId);
  }

  room(roomId: unknown): Row | undefined {
    return this.store.find("rooms", (r) => r.id === roomId);
  }

  membership(roomId: unknown, userId: string): Row | undefined {
    return this.store.find("room_members", (m) => m.room_id === roomId && m.user_id === userId);
  }

  isMember(roomId: unknown, userId: string | null): boolean {
    return userId !== null && this.membership(roomId, userId) !== undefined;
  }

  members(roomId: unknown): Row[] {
    return this.store.filter("room_members", (m) => m.room_id === roomId);
  }

  roomsOf(userId: string): Row[] {
    return this.store.filter("room_members", (m) => m.user_id === userId);
  }

  sharesRoom(a: string, b: string): boolean {
    if (a === b) return true;
    return this.roomsOf(a).some((m) => this.isMember(m.room_id, b));
  }

  /** The room the person is working in: the chosen one while they still belong to it. */
  activeRoomId(userId: string): string | null {
    const p = this.profile(userId);
    const id = p?.active_room_id;
    return typeof id === "string" && this.isMember(id, userId) ? id : null;
  }

  today(userId: string): string {
    return localDay(this.clock.now(), this.profile(userId)?.time_zone);
  }

  /** Closes seated visits whose app went quiet; the rest are left as they are. */
  sweepVisits(roomId: unknown): void {
    const now = this.clock.now();
    for (const v of this.store.filter("visits", (v) => v.room_id === roomId && v.ended_at === null)) {
      if (v.status !== "seated" || v.last_beat_at === null) continue;
      const beat = ms(v.last_beat_at);
      if (Number.isFinite(beat) && now - beat >= VISIT_STALE_MS) {
        this.store.update("visits", v, { status: "left", ended_at: this.now() });
      }
    }
  }

  openVisit(roomId: unknown, userId: string): Row | undefined {
    this.sweepVisits(roomId);
    return this.store.find("visits", (v) => v.room_id === roomId && v.user_id === userId && v.ended_at === null);
  }

  openVisitsOf(userId: string): Row[] {
    return this.store.filter("visits", (v) => v.user_id === userId && v.ended_at === null);
  }

  holdsDesk(visit: Row): boolean {
    if (visit.ended_at !== null) return false;
    if (visit.status === "seated") return true;
    if (visit.status !== "away") return false;
    const since = ms(visit.away_since);
    return Number.isFinite(since) && this.clock.now() - since < AWAY_HOLD_MS;
  }

  deskHolders(roomId: unknown): Row[] {
    this.sweepVisits(roomId);
    return this.store.filter("visits", (v) => v.room_id === roomId && this.holdsDesk(v));
  }

  seatCount(roomId: unknown): number {
    const n = this.room(roomId)?.seat_count;
    return typeof n === "number" && n > 0 ? n : DEFAULT_SEAT_COUNT;
  }

  endVisit(visit: Row): void {
    if (visit.ended_at === null) this.store.update("visits", visit, { status: "left", ended_at: this.now() });
  }

  todayCheckIn(roomId: unknown, userId: string): Row | undefined {
    const day = this.today(userId);
    return this.store.find("check_ins", (c) => c.room_id === roomId && c.user_id === userId && c.day === day);
  }

  openThread(roomId: unknown, userId: string): Row | undefined {
    return this.store.find(
      "stuck_threads",
      (t) => t.room_id === roomId && t.user_id === userId && t.solved_at === null && t.closed_at === null,
    );
  }

  displayName(userId: unknown): string {
    const name = typeof userId === "string" ? this.profile(userId)?.name : null;
    return typeof name === "string" ? name : "";
  }

  systemMessage(roomId: string, authorId: string, event: string, body: string, threadId: string | null = null): Row {
    return this.store.insert("messages", {
      room_id: roomId,
      thread_id: threadId,
      author_id: authorId,
      kind: "system",
      system_event: event,
      body,
      created_at: this.now(),
    });
  }

  nextSeat(roomId: unknown): number {
    const taken = new Set(this.members(roomId).map((m) => m.seat));
    let seat = 0;
    while (taken.has(seat)) seat++;
    return seat;
  }
}
