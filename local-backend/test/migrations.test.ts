import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openPglite, type Database } from "../src/db/database.js";
import { createDatabase, openServer } from "../src/db/postgresServer.js";
import { migrate, migrationFiles } from "../src/db/setup.js";
import { TEST_DATABASE_URL } from "./helpers.js";

// The migrations apply, in order, to an empty database (the embedded one,
// or a new database on the PostgreSQL server the server tier runs), and
// hold to the rules every migration keeps.

let db: Database;
let drop: (() => Promise<void>) | undefined;

beforeAll(async () => {
  if (!TEST_DATABASE_URL) {
    db = (await openPglite()).db;
    return;
  }
  const made = await createDatabase(TEST_DATABASE_URL, `rdz_migrations_${process.pid}`);
  db = openServer(made.url);
  drop = made.drop;
}, 60_000);

afterAll(async () => {
  await db?.close();
  await drop?.();
});

const query = <T>(text: string) => db.transaction((sql) => sql.query<T>(text));

describe("the migrations", () => {
  it("apply cleanly, in the order of their timestamps, to an empty database", async () => {
    const files = migrationFiles();
    expect(files.length).toBeGreaterThan(0);
    const versions = files.map((f) => f.slice(0, 14));
    expect(new Set(versions).size).toBe(versions.length);
    await migrate(db);
    const applied = await query<{ version: string }>("select version from supabase_migrations.schema_migrations order by applied_at, version");
    expect(applied.map((r) => r.version)).toEqual(versions);
  }, 60_000);

  it("leave no public table without row-level security", async () => {
    const open = await query<{ name: string }>(
      "select c.relname as name from pg_class c join pg_namespace n on n.oid = c.relnamespace where n.nspname = 'public' and c.relkind = 'r' and not c.relrowsecurity",
    );
    expect(open).toEqual([]);
  });

  it("give every procedure a fixed search path", async () => {
    const loose = await query<{ name: string }>(
      `select n.nspname || '.' || p.proname as name from pg_proc p join pg_namespace n on n.oid = p.pronamespace
       where n.nspname in ('public', 'app') and not exists (select 1 from unnest(coalesce(p.proconfig, '{}')) c where c like 'search_path=%')`,
    );
    expect(loose).toEqual([]);
  });

  it("grant anonymous callers no table at all", async () => {
    const granted = await query<{ name: string }>(
      "select distinct table_name as name from information_schema.role_table_grants where grantee = 'anon' and table_schema = 'public'",
    );
    expect(granted).toEqual([]);
  });
});
