import { spawn } from "node:child_process";
import { once } from "node:events";
import { createInterface } from "node:readline";
import { afterEach, describe, expect, it } from "vitest";
import { createClient } from "@supabase/supabase-js";
import WebSocket from "ws";
import { verifyJwt } from "../src/jwt.js";
import { loadSettings, PACKAGE_ROOT } from "../src/settings.js";
import type { RunningBackend } from "../src/server.js";
import { control, roomFixture, signInWithPassword, start, ANA } from "./helpers.js";

let server: RunningBackend | undefined;
afterEach(async () => {
  await server?.stop();
  server = undefined;
});

describe("settings", () => {
  it("holds keys that are tokens of their roles signed by the secret", () => {
    const s = loadSettings();
    const now = Math.floor(Date.now() / 1000);
    const anon = verifyJwt(s.anonKey, s.jwtSecret, now);
    const service = verifyJwt(s.serviceKey, s.jwtSecret, now);
    expect(anon.ok && anon.claims.role).toBe("anon");
    expect(service.ok && service.claims.role).toBe("service_role");
  });

  it("takes overrides from the environment and refuses a key the secret did not sign", () => {
    const file = `${PACKAGE_ROOT}/settings.json`;
    expect(loadSettings(file, { LOCAL_BACKEND_ACCESS_TOKEN_SECONDS: "5" }).accessTokenSeconds).toBe(5);
    expect(() => loadSettings(file, { LOCAL_BACKEND_JWT_SECRET: "another-secret-that-is-long-enough-to-pass" })).toThrow(/anonKey/);
  });
});

describe("storage", () => {
  it("serves public objects and refuses private buckets and paths that climb out", async () => {
    server = await start();
    const ok = await fetch(`${server.url}/storage/v1/object/public/characters/catalog.json`);
    expect(ok.status).toBe(200);
    expect(await ok.json()).toMatchObject({ version: "v2" });
    expect((await fetch(`${server.url}/storage/v1/object/public/characters/nope.png`)).status).toBe(400);
    expect((await fetch(`${server.url}/storage/v1/object/public/gen-work/x.png`)).status).toBe(400);
    expect((await fetch(`${server.url}/storage/v1/object/public/characters/..%2F..%2Fsettings.json`)).status).toBe(400);
  });

  it("uploads through a signed upload address and reads back through a signed address", async () => {
    server = await start(roomFixture());
    const ana = await signInWithPassword(server, "ana@example.test", "secret-pw");
    const bucket = ana.storage.from("gen-work");
    const path = `${ANA}/photo.png`;
    const signed = await bucket.createSignedUploadUrl(path);
    expect(signed.error).toBeNull();
    const up = await bucket.uploadToSignedUrl(path, signed.data!.token, new Blob([Buffer.from("png-bytes")], { type: "image/png" }));
    expect(up.error).toBeNull();
    const read = await bucket.createSignedUrl(path, 900);
    expect(read.error).toBeNull();
    const got = await fetch(read.data!.signedUrl);
    expect(got.status).toBe(200);
    expect(Buffer.from(await got.arrayBuffer()).toString()).toBe("png-bytes");
    expect((await fetch(read.data!.signedUrl.replace("photo.png", "other.png"))).status).toBe(400);
    // Someone else's folder is not theirs to sign.
    expect((await bucket.createSignedUploadUrl("someone-else/photo.png")).error).not.toBeNull();
    expect((await ana.storage.from("characters").createSignedUploadUrl(`${ANA}/catalog.json`)).error).not.toBeNull();
  });
});

describe("functions and the control API", () => {
  it("answers a function it does not run with a JSON not-found", async () => {
    server = await start(roomFixture());
    const ana = await signInWithPassword(server, "ana@example.test", "secret-pw");
    const { error } = await ana.functions.invoke("no-such-function", { body: {} });
    expect(error?.name).toBe("FunctionsHttpError");
    expect(await (error as { context: Response }).context.json()).toEqual({ code: "NOT_FOUND", message: "Requested function was not found" });
  });

  it("exists only in test mode", async () => {
    server = await start(undefined, { testMode: false });
    expect((await fetch(`${server.url}/__test/email-code?email=a@example.test`)).status).toBe(404);
    expect((await fetch(`${server.url}/__test/clock`, { method: "POST", body: '{"advanceMs":1}' })).status).toBe(404);
  });
});

describe("the server process", () => {
  it("starts seeded, prints the ready line and the demo code, signs the demo in and stops on SIGTERM", async () => {
    const proc = spawn(process.execPath, ["dist/main.js", "--seed", "demo", "--port", "0"], { cwd: PACKAGE_ROOT, stdio: ["ignore", "pipe", "inherit"] });
    const lines = createInterface({ input: proc.stdout! });
    const seen: string[] = [];
    const next = (pattern: RegExp) =>
      new Promise<RegExpMatchArray>((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`no line matching ${pattern}; saw ${seen.join(" | ")}`)), 15000);
        const onLine = (line: string) => {
          seen.push(line);
          const m = pattern.exec(line);
          if (m) {
            clearTimeout(timer);
            lines.off("line", onLine);
            resolve(m);
          }
        };
        lines.on("line", onLine);
      });
    try {
      const [, url] = await next(/^local backend ready on (http:\/\/127\.0\.0\.1:\d+)$/);
      expect((await fetch(`${url}/health`)).status).toBe(200);
      const c = createClient(url!, loadSettings().anonKey, { auth: { persistSession: false, autoRefreshToken: false }, realtime: { transport: WebSocket as never } });
      const codeLine = next(/^e-mail code for demo@rarederuza\.test: (\d{6})$/);
      expect((await c.auth.signInWithOtp({ email: "demo@rarederuza.test" })).error).toBeNull();
      const [, code] = await codeLine;
      const { data, error } = await c.auth.verifyOtp({ email: "demo@rarederuza.test", token: code!, type: "email" });
      expect(error).toBeNull();
      const me = await c.rpc("get_me");
      expect(me.data).toEqual([expect.objectContaining({ name: "Dana", room_name: "The Greenhouse" })]);
      expect(data.user?.email).toBe("demo@rarederuza.test");
    } finally {
      proc.kill("SIGTERM");
    }
    const [exitCode] = await once(proc, "exit");
    expect(exitCode).toBe(0);
  });
});

describe("fixture files", () => {
  it.each(["demo", "empty", "room-full"])("seeds %s and keeps its people at their desks without a client", async (name) => {
    server = await start(name);
    await control(server, "/clock", { advanceMs: 60 * 60_000 });
    const [counts] = await server.backend.sql.asOwner(async (sql) => {
      await sql.query("select app.close_stale_visits(id) from public.rooms");
      return sql.query<{ open: number; all: number }>("select (count(*) filter (where ended_at is null))::int as open, count(*)::int as all from public.visits");
    });
    expect(counts!.open).toBe(counts!.all);
  });

  it("gives the full room no free desk", async () => {
    server = await start("room-full");
    const tess = await signInWithPassword(server, "tester@rarederuza.test", "demo-password");
    const { error } = await tess.rpc("sit_down");
    expect(error?.message).toBe("desks_full");
  });
});
