import { createHash, randomBytes } from "node:crypto";
import { existsSync, mkdirSync, openAsBlob, readdirSync, readFileSync, renameSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { PACKAGE_ROOT } from "../settings.js";
import { NEW_CLUSTER_PARAMS, openPglite, type Database, type Sql } from "./database.js";

// Making a database the product's: the hosted service's own schemas
// (bootstrap/hosted.sql), the migrations in order, the local bookkeeping,
// and a seed. Ready data directories of the embedded database keep the
// result per seed, so a backend starts from one instead of from nothing.

export const SUPABASE_DIR = join(PACKAGE_ROOT, "..", "supabase");
export const MIGRATIONS_DIR = join(SUPABASE_DIR, "migrations");
const BOOTSTRAP = join(PACKAGE_ROOT, "bootstrap", "hosted.sql");
const LOCAL = join(PACKAGE_ROOT, "bootstrap", "local.sql");
const DATA_DIR = join(PACKAGE_ROOT, "dist", "data");

const DEMO_SEED = join(SUPABASE_DIR, "seed.sql");

/** The seeds a backend may start from: the demo data and the fixtures, applied in order. */
export const SEEDS: Record<string, readonly string[]> = {
  demo: [DEMO_SEED],
  empty: [join(PACKAGE_ROOT, "fixtures", "empty.sql")],
  "room-full": [join(PACKAGE_ROOT, "fixtures", "room-full.sql")],
  // The demo world with more listed rooms: a full one, drop-in tables, ideas and a session.
  explore: [DEMO_SEED, join(PACKAGE_ROOT, "fixtures", "explore.sql")],
  // The demo world with a photo character, a drawn pet, a drawn room picture and an avatar-only person.
  profile: [DEMO_SEED, join(PACKAGE_ROOT, "fixtures", "profile.sql")],
};

export function seedFiles(name: string): readonly string[] {
  const files = SEEDS[name];
  if (!files) throw new Error(`unknown seed ${name} (known: ${Object.keys(SEEDS).join(", ")})`);
  return files;
}

/** Migration files in the order the hosted tool applies them: by their timestamp prefix. */
export function migrationFiles(): string[] {
  return readdirSync(MIGRATIONS_DIR)
    .filter((f) => /^\d{14}_[a-z0-9_]+\.sql$/.test(f))
    .sort();
}

/** Sets the time and the site address the SQL reads, for this transaction. */
export async function setClock(sql: Sql, nowIso: string, siteUrl = ""): Promise<void> {
  await sql.query("select set_config('app.now', $1, true), set_config('app.site_url', $2, true), set_config('TimeZone', 'UTC', true)", [
    nowIso,
    siteUrl,
  ]);
}

/** Applies everything to an empty database: the hosted service's part, every migration, the local part. */
export async function migrate(db: Database): Promise<void> {
  await db.transaction((sql) => sql.exec(readFileSync(BOOTSTRAP, "utf8")));
  await db.transaction((sql) =>
    sql.exec(
      "create schema supabase_migrations; create table supabase_migrations.schema_migrations (version text primary key, name text not null, applied_at timestamptz not null default now())",
    ),
  );
  for (const file of migrationFiles()) {
    await db.transaction(async (sql) => {
      try {
        await sql.exec(readFileSync(join(MIGRATIONS_DIR, file), "utf8"));
      } catch (e) {
        throw new Error(`migration ${file} failed: ${(e as Error).message}`);
      }
      const [version, ...rest] = file.replace(/\.sql$/, "").split("_");
      await sql.query("insert into supabase_migrations.schema_migrations (version, name) values ($1, $2)", [version, rest.join("_")]);
    });
  }
  await db.transaction(async (sql) => {
    await sql.exec(readFileSync(LOCAL, "utf8"));
    await sql.exec("select realtime_local.follow_published()");
  });
}

/** Runs a seed file with the clock at `nowIso` and notes when, so a later start can bring it up to date. */
export async function seed(db: Database, name: string, nowIso: string): Promise<void> {
  await db.transaction(async (sql) => {
    await setClock(sql, nowIso);
    if (name !== "none") for (const file of seedFiles(name)) await sql.exec(readFileSync(file, "utf8"));
    await sql.query("insert into local_backend.seed_state (seed, seeded_at) values ($1, $2)", [name, nowIso]);
    await sql.query("select local_backend.plan_rebase()");
  });
}

function stampOf(name: string): string {
  const hash = createHash("sha256");
  // The embedded database's own version and how a cluster is made decide the
  // data directory's format too.
  hash.update(readFileSync(join(PACKAGE_ROOT, "node_modules", "@electric-sql", "pglite", "package.json")));
  hash.update(JSON.stringify({ cluster: NEW_CLUSTER_PARAMS, templates: "dropped" }));
  for (const file of [BOOTSTRAP, LOCAL, ...migrationFiles().map((f) => join(MIGRATIONS_DIR, f)), ...(name === "none" ? [] : seedFiles(name))]) {
    hash.update(file).update(readFileSync(file));
  }
  return hash.digest("hex");
}

/**
 * The ready data directory of a seed (a tar of the embedded database's
 * files), made now when it is missing or older than the SQL it holds.
 * Several processes may make one at once: each writes a file of its own
 * and renames it into place.
 */
export async function readyDataDir(name: string): Promise<Blob> {
  const stamp = stampOf(name);
  const tar = join(DATA_DIR, `${name}.tar`);
  const stampFile = join(DATA_DIR, `${name}.stamp`);
  if (existsSync(tar) && existsSync(stampFile) && readFileSync(stampFile, "utf8") === stamp) {
    return openAsBlob(tar);
  }
  const { db, pglite } = await openPglite();
  try {
    await migrate(db);
    await seed(db, name, new Date().toISOString());
    // Nothing makes databases in the embedded one, so its two template
    // databases would only be a third of what every start loads.
    for (const template of ["template0", "template1"]) {
      await pglite.exec(`alter database ${template} is_template false`);
      await pglite.exec(`drop database ${template}`);
    }
    // Written out now, a start has no log to replay.
    await pglite.exec("checkpoint");
    const dump = await pglite.dumpDataDir("none");
    const bytes = Buffer.from(await dump.arrayBuffer());
    mkdirSync(DATA_DIR, { recursive: true });
    const part = `.${randomBytes(6).toString("hex")}.part`;
    writeFileSync(tar + part, bytes);
    writeFileSync(stampFile + part, stamp);
    renameSync(tar + part, tar);
    renameSync(stampFile + part, stampFile);
    return new Blob([bytes]);
  } finally {
    await db.close();
  }
}
