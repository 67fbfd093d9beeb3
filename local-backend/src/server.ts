import { randomBytes } from "node:crypto";
import { createServer, type IncomingMessage, type Server, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";
import { handleAuth } from "./auth/routes.js";
import { AuthState } from "./auth/users.js";
import { Clock } from "./clock.js";
import type { Backend } from "./context.js";
import { handleControl } from "./control.js";
import { readCatalog } from "./db/catalog.js";
import { openPglite, type Database } from "./db/database.js";
import { applyFixture, type Fixture } from "./db/fixture.js";
import { runner } from "./db/session.js";
import { migrate, readyDataDir, seed, seedFiles } from "./db/setup.js";
import { handleFunctions } from "./functions.js";
import { BodyTooLarge, corsHeaders, headerText, sendEmpty, sendJson } from "./http.js";
import { Keys } from "./keys.js";
import { RealtimeHub } from "./realtime/hub.js";
import { handleRest } from "./rest/handler.js";
import { loadSettings, type Settings } from "./settings.js";
import { handleStorage } from "./storage.js";

export type StartOptions = {
  /** 0 picks a free port (tests); default is the settings' port. */
  port?: number;
  host?: string;
  testMode?: boolean;
  /** A seed by name (demo, empty, room-full, explore), or a fixture given directly. */
  seed?: string | Fixture;
  /**
   * A Postgres server instead of the embedded database. `fresh` makes a new
   * database on that server for this backend (dropped when it stops);
   * otherwise the database named by the address is used, and migrated and
   * seeded first if it is empty.
   */
  database?: { url: string; fresh?: boolean };
  settings?: Partial<Settings>;
  log?: (line: string) => void;
};

export type RunningBackend = {
  url: string;
  port: number;
  anonKey: string;
  serviceKey: string;
  backend: Backend;
  stop: () => Promise<void>;
};

type Opened = { db: Database; drop?: () => Promise<void> };

/** The embedded database, from the seed's ready data directory brought up to the clock's time. */
async function openEmbedded(seedName: string, clock: Clock): Promise<Opened> {
  const { db } = await openPglite(await readyDataDir(seedName));
  await db.transaction((sql) => sql.query("select local_backend.rebase($1)", [clock.iso()]));
  return { db };
}

async function openOnServer(url: string, fresh: boolean, seedName: string, clock: Clock, log: (line: string) => void): Promise<Opened> {
  const { createDatabase, openServer } = await import("./db/postgresServer.js");
  if (!fresh) {
    const db = openServer(url, log);
    const [row] = await db.transaction((sql) => sql.query<{ migrated: boolean }>("select to_regclass('supabase_migrations.schema_migrations') is not null as migrated"));
    if (row!.migrated) return { db };
    await migrate(db);
    await seed(db, seedName, clock.iso());
    return { db };
  }
  const made = await createDatabase(url, `rdz_${randomBytes(6).toString("hex")}`);
  const db = openServer(made.url, log);
  await migrate(db);
  await seed(db, seedName, clock.iso());
  const drop = made.drop;
  return { db, drop };
}

export async function createBackend(opts: StartOptions = {}): Promise<{ backend: Backend; drop?: () => Promise<void> }> {
  const settings: Settings = { ...loadSettings(), ...opts.settings };
  const clock = new Clock();
  const seedName = typeof opts.seed === "string" ? opts.seed : "none";
  if (typeof opts.seed === "string") seedFiles(opts.seed);
  const log = opts.log ?? ((line: string) => process.stdout.write(`${line}\n`));
  const opened = opts.database
    ? await openOnServer(opts.database.url, opts.database.fresh === true, seedName, clock, log)
    : await openEmbedded(seedName, clock);
  const sql = runner(opened.db, clock, () => settings.siteUrl);
  const catalog = await sql.asOwner(readCatalog);
  const keys = new Keys(settings, clock);
  const realtime = new RealtimeHub(keys, clock, opened.db, sql, () => catalog, log);
  const backend: Backend = {
    settings,
    clock,
    db: opened.db,
    sql,
    catalog,
    keys,
    auth: new AuthState(settings, clock, sql),
    realtime,
    testMode: opts.testMode === true,
    log,
    baseUrl: `http://${settings.host}:${settings.port}`,
    faults: new Map(),
    idpAnswers: new Map(),
    objects: new Map(),
  };
  if (opts.seed !== undefined && typeof opts.seed !== "string") await applyFixture(backend, opts.seed);
  await realtime.listen();
  return { backend, drop: opened.drop };
}

/** Routes that browsers reach by navigation or by image and audio loads, which carry no API key. */
function openRoute(method: string, path: string): boolean {
  if (path === "/auth/v1/authorize" || path === "/auth/v1/authorize/answer") return true;
  if (path === "/auth/v1/verify" && method === "GET") return true;
  if ((method === "GET" || method === "HEAD") && /^\/storage\/v1\/object\/(public|sign)\//.test(path)) return true;
  if (method === "PUT" && path.startsWith("/storage/v1/object/upload/sign/")) return true;
  return false;
}

async function route(b: Backend, req: IncomingMessage, res: ServerResponse): Promise<void> {
  const url = new URL(req.url ?? "/", "http://localhost");
  const path = url.pathname;
  const method = req.method ?? "GET";
  if (method === "OPTIONS") return sendEmpty(res, 204, corsHeaders());
  if (path === "/health" && (method === "GET" || method === "HEAD")) return sendJson(res, 200, { ok: true });
  if (path.startsWith("/__test/")) {
    if (!b.testMode) return sendJson(res, 404, { message: "no Route matched with those values" });
    return handleControl(b, req, res, path.slice("/__test".length), url);
  }
  let apikey = headerText(req, "apikey") ?? url.searchParams.get("apikey");
  if (!openRoute(method, path)) {
    if (!apikey) return sendJson(res, 401, { message: "No API key found in request", hint: "No `apikey` request header or url param was found." });
    if (b.keys.apiKeyRole(apikey) === null) return sendJson(res, 401, { message: "Invalid API key", hint: "Double check your `anon` or `service_role` API key." });
  }
  apikey ??= b.settings.anonKey;
  if (path.startsWith("/auth/v1/")) return handleAuth(b, req, res, path.slice("/auth/v1".length), url);
  if (path.startsWith("/rest/v1/")) return handleRest(b, req, res, path.slice("/rest/v1".length), url, apikey);
  if (path.startsWith("/storage/v1/")) return handleStorage(b, req, res, path.slice("/storage/v1".length), url);
  const fn = /^\/functions\/v1\/([A-Za-z0-9_-]+)$/.exec(path);
  if (fn) return handleFunctions(b, req, res, fn[1]!);
  sendJson(res, 404, { message: "no Route matched with those values" });
}

export async function startBackend(opts: StartOptions = {}): Promise<RunningBackend> {
  const { backend, drop } = await createBackend(opts);
  const server: Server = createServer((req, res) => {
    route(backend, req, res).catch((e: unknown) => {
      if (e instanceof BodyTooLarge) return sendJson(res, 413, { message: "Payload too large" });
      backend.log(`local backend: ${req.method} ${req.url?.split("?")[0]} failed: ${(e as Error).stack ?? String(e)}`);
      if (!res.headersSent) sendJson(res, 500, { message: "Internal server error" });
      else res.end();
    });
  });
  backend.realtime.attach(server);
  const host = opts.host ?? backend.settings.host;
  await new Promise<void>((resolve, reject) => {
    server.once("error", reject);
    server.listen(opts.port ?? backend.settings.port, host, () => {
      server.off("error", reject);
      resolve();
    });
  });
  const port = (server.address() as AddressInfo).port;
  backend.baseUrl = `http://${host}:${port}`;
  backend.auth.issuer = `${backend.baseUrl}/auth/v1`;
  let stopped: Promise<void> | null = null;
  return {
    url: backend.baseUrl,
    port,
    anonKey: backend.settings.anonKey,
    serviceKey: backend.settings.serviceKey,
    backend,
    stop: () =>
      (stopped ??= (async () => {
        backend.realtime.stop();
        await new Promise<void>((resolve) => {
          server.close(() => resolve());
          server.closeAllConnections();
        });
        await backend.db.close();
        await drop?.();
      })()),
  };
}
