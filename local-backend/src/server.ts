import { createServer, type IncomingMessage, type Server, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";
import { handleAuth } from "./auth/routes.js";
import { AuthState } from "./auth/users.js";
import { Clock } from "./clock.js";
import type { Backend } from "./context.js";
import { handleControl } from "./control.js";
import { handleFunctions } from "./functions.js";
import { BodyTooLarge, corsHeaders, headerText, sendEmpty, sendJson } from "./http.js";
import { Keys } from "./keys.js";
import { RealtimeHub } from "./realtime/hub.js";
import { handleRest } from "./rest/handler.js";
import { buildRegistry } from "./rpc/index.js";
import type { Registry } from "./rpc/registry.js";
import { loadSettings, type Settings } from "./settings.js";
import { Db } from "./store/db.js";
import { loadFixtureFile, seed, type Fixture } from "./store/seed.js";
import { Store } from "./store/store.js";
import { handleStorage } from "./storage.js";

export type StartOptions = {
  /** 0 picks a free port (tests); default is the settings' port. */
  port?: number;
  host?: string;
  testMode?: boolean;
  /** A fixture file name under fixtures/, or a fixture given directly. */
  seed?: string | Fixture;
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

export function createBackend(opts: StartOptions = {}): { backend: Backend; registry: Registry } {
  const settings: Settings = { ...loadSettings(), ...opts.settings };
  const clock = new Clock();
  const store = new Store(() => clock.iso());
  const db = new Db(store, clock);
  const keys = new Keys(settings, clock);
  const auth = new AuthState(settings, clock);
  // The hosted database makes a profile row for every new account.
  auth.onUserCreated = (user) => store.insert("profiles", { id: user.id, created_at: user.created_at });
  const realtime = new RealtimeHub(keys, db, store, clock);
  const backend: Backend = {
    settings,
    clock,
    store,
    db,
    keys,
    auth,
    realtime,
    testMode: opts.testMode === true,
    log: opts.log ?? ((line) => process.stdout.write(`${line}\n`)),
    baseUrl: `http://${settings.host}:${settings.port}`,
    faults: new Map(),
    idpAnswers: new Map(),
    objects: new Map(),
  };
  if (opts.seed !== undefined) seed(db, auth, typeof opts.seed === "string" ? loadFixtureFile(opts.seed) : opts.seed);
  return { backend, registry: buildRegistry() };
}

/** Routes that browsers reach by navigation or by image and audio loads, which carry no API key. */
function openRoute(method: string, path: string): boolean {
  if (path === "/auth/v1/authorize" || path === "/auth/v1/authorize/answer") return true;
  if (path === "/auth/v1/verify" && method === "GET") return true;
  if ((method === "GET" || method === "HEAD") && /^\/storage\/v1\/object\/(public|sign)\//.test(path)) return true;
  if (method === "PUT" && path.startsWith("/storage/v1/object/upload/sign/")) return true;
  return false;
}

async function route(b: Backend, registry: Registry, req: IncomingMessage, res: ServerResponse): Promise<void> {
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
  if (path.startsWith("/rest/v1/")) return handleRest(b, registry, req, res, path.slice("/rest/v1".length), url, apikey);
  if (path.startsWith("/storage/v1/")) return handleStorage(b, req, res, path.slice("/storage/v1".length), url);
  const fn = /^\/functions\/v1\/([A-Za-z0-9_-]+)$/.exec(path);
  if (fn) return handleFunctions(b, req, res, fn[1]!);
  sendJson(res, 404, { message: "no Route matched with those values" });
}

export async function startBackend(opts: StartOptions = {}): Promise<RunningBackend> {
  const { backend, registry } = createBackend(opts);
  const server: Server = createServer((req, res) => {
    route(backend, registry, req, res).catch((e: unknown) => {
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
      (stopped ??= new Promise<void>((resolve) => {
        backend.realtime.stop();
        server.close(() => resolve());
        server.closeAllConnections();
      })),
  };
}
