import type { Backend } from "../context.js";
import { insertRows } from "../rest/handler.js";
import type { Sql } from "./database.js";

// A starting world given as data, for tests that build their own: accounts
// with their profiles, rooms with members, and any other rows. Times may be
// written relative to the moment of seeding ("now", "now-40m", "now+2h"),
// days as "today" (the person's own day).

export type Row = Record<string, unknown>;

export type Fixture = {
  users?: { id?: string; email: string; password?: string; profile?: Row }[];
  rooms?: (Row & { members?: Row[] })[];
  rows?: Record<string, Row[]>;
};

const UNITS: Record<string, number> = { s: 1000, m: 60_000, h: 3_600_000, d: 86_400_000 };

function resolveTime(value: unknown, nowMs: number): unknown {
  if (typeof value !== "string") return value;
  const m = /^now(?:([+-])(\d+)([smhd]))?$/.exec(value);
  if (!m) return value;
  const delta = m[1] ? (m[1] === "-" ? -1 : 1) * Number(m[2]) * UNITS[m[3]!]! : 0;
  return new Date(nowMs + delta).toISOString();
}

async function resolveRow(sql: Sql, row: Row, nowMs: number): Promise<Row> {
  const out: Row = {};
  for (const [k, v] of Object.entries(row)) out[k] = resolveTime(v, nowMs);
  if (out.day === "today" && typeof out.user_id === "string") {
    const [today] = await sql.query<{ day: string }>("select app.today($1)::text as day", [out.user_id]);
    out.day = today!.day;
  }
  return out;
}

export async function applyFixture(b: Backend, fixture: Fixture): Promise<void> {
  const nowMs = b.clock.now();
  const table = (name: string) => {
    const t = b.catalog.tables.get(name);
    if (!t) throw new Error(`fixture names an unknown table ${name}`);
    return t;
  };
  await b.sql.asOwner(async (sql) => {
    for (const u of fixture.users ?? []) {
      const [user] = await sql.query<{ id: string }>(
        `insert into auth.users (id, email, encrypted_password, email_confirmed_at, created_at, updated_at)
         values (coalesce($1::uuid, gen_random_uuid()), lower($2::text),
                 case when $3::text is null then null else extensions.crypt($3, extensions.gen_salt('bf')) end, app.now(), app.now(), app.now())
         returning id`,
        [u.id ?? null, u.email, u.password ?? null],
      );
      await sql.query(
        `insert into auth.identities (user_id, provider, provider_id, email, identity_data)
         values ($1::uuid, 'email', $1::uuid::text, lower($2::text), jsonb_build_object('sub', $1::uuid::text, 'email', lower($2::text), 'email_verified', true))`,
        [user!.id, u.email],
      );
      if (u.profile && Object.keys(u.profile).length > 0) {
        const profile = await resolveRow(sql, u.profile, nowMs);
        const profiles = table("profiles");
        const keys = Object.keys(profile);
        const types = keys.map((k) => `"${k}" ${profiles.columns.get(k)?.type ?? "text"}`).join(", ");
        for (const k of keys) if (!profiles.columns.has(k)) throw new Error(`fixture names an unknown column profiles.${k}`);
        await sql.query(
          `update public.profiles p set ${keys.map((k) => `"${k}" = x."${k}"`).join(", ")} from jsonb_to_record($1::jsonb) as x(${types}) where p.id = $2`,
          [JSON.stringify(profile), user!.id],
        );
      }
    }
    for (const room of fixture.rooms ?? []) {
      const { members, ...fields } = room;
      const [made] = (await insertRows(sql, table("rooms"), [
        { seat_count: 5, visibility: "invite_only", approve_requests: false, ...(await resolveRow(sql, fields, nowMs)) },
      ])) as Row[];
      for (const [seat, m] of (members ?? []).entries()) {
        await insertRows(sql, table("room_members"), [{ seat, chat_muted: false, ...(await resolveRow(sql, m, nowMs)), room_id: made!.id }]);
      }
    }
    // People and rooms come first, so rows may refer to anyone above.
    for (const [name, rows] of Object.entries(fixture.rows ?? {})) {
      for (const row of rows) await insertRows(sql, table(name), [await resolveRow(sql, row, nowMs)]);
    }
  });
}
