import { readFileSync } from "node:fs";
import { join } from "node:path";
import type { AuthState } from "../auth/users.js";
import { PACKAGE_ROOT } from "../settings.js";
import type { Db } from "./db.js";
import { SCHEMA } from "./schema.js";
import type { Row } from "./store.js";

// Fixture files describe a starting world: accounts with their profiles,
// rooms with members, and any other rows. Times may be written relative to
// the moment of seeding ("now", "now-40m", "now+2h"), days as "today".

export type Fixture = {
  users?: { id?: string; email: string; password?: string; profile?: Row }[];
  rooms?: (Row & { members?: Row[] })[];
  rows?: Record<string, Row[]>;
};

const UNITS: Record<string, number> = { s: 1000, m: 60_000, h: 3_600_000, d: 86_400_000 };

function resolve(value: unknown, nowMs: number): unknown {
  if (typeof value !== "string") return value;
  const m = /^now(?:([+-])(\d+)([smhd]))?$/.exec(value);
  if (!m) return value;
  const delta = m[1] ? (m[1] === "-" ? -1 : 1) * Number(m[2]) * UNITS[m[3]!]! : 0;
  return new Date(nowMs + delta).toISOString();
}

function resolveRow(db: Db, table: string, row: Row): Row {
  const out: Row = {};
  for (const [k, v] of Object.entries(row)) out[k] = resolve(v, db.clock.now());
  if (SCHEMA[table]?.day === "date" && out.day === "today" && typeof out.user_id === "string") out.day = db.today(out.user_id);
  return out;
}

export function loadFixtureFile(name: string): Fixture {
  if (!/^[a-z0-9-]+$/.test(name)) throw new Error(`bad fixture name ${name}`);
  return JSON.parse(readFileSync(join(PACKAGE_ROOT, "fixtures", `${name}.json`), "utf8")) as Fixture;
}

export function seed(db: Db, auth: AuthState, fixture: Fixture): void {
  for (const u of fixture.users ?? []) {
    const user = auth.createUser(u.email.toLowerCase(), { id: u.id, password: u.password, confirmed: true });
    const profile = db.profile(user.id)!;
    if (u.profile) db.store.update("profiles", profile, resolveRow(db, "profiles", u.profile));
  }
  for (const room of fixture.rooms ?? []) {
    const { members, ...fields } = room;
    const r = db.store.insert("rooms", { seat_count: 5, visibility: "invite_only", approve_requests: false, created_at: db.now(), ...resolveRow(db, "rooms", fields) });
    for (const [i, m] of (members ?? []).entries()) {
      db.store.insert("room_members", { seat: i, chat_muted: false, joined_at: db.now(), last_read_at: db.now(), ...resolveRow(db, "room_members", m), room_id: r.id });
    }
  }
  // Profiles come first (their users), so rows may refer to anyone above.
  for (const [table, rows] of Object.entries(fixture.rows ?? {})) {
    for (const row of rows) db.store.insert(table, resolveRow(db, table, row));
  }
}
