// Starts the local backend (a real server speaking the hosted service's
// protocols) for a test file, in test mode with the demo data on a free port.
// vitest.globalSetup.ts compiles it once before any test file runs.

import { spawn } from "node:child_process";
import { createClient, type SupabaseClient } from "@supabase/supabase-js";
import { readFileSync } from "node:fs";
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll } from "vitest";

export const LOCAL_BACKEND_DIR = resolve(dirname(fileURLToPath(import.meta.url)), "../../../local-backend") + "/";

/** The local backend's public key, from its settings. */
export const LOCAL_ANON_KEY = (
  JSON.parse(readFileSync(`${LOCAL_BACKEND_DIR}settings.json`, "utf8")) as { anonKey: string }
).anonKey;

export interface LocalBackend {
  url: string;
  stop(): void;
}

export async function startLocalBackend(): Promise<LocalBackend> {
  // Started as node itself, so that stopping it stops the server.
  const server = spawn(process.execPath, ["dist/main.js", "--seed", "demo", "--test-mode", "--port", "0"], {
    cwd: LOCAL_BACKEND_DIR,
    stdio: ["ignore", "pipe", "pipe"],
  });
  const url = await new Promise<string>((resolve, reject) => {
    let output = "";
    const onData = (chunk: Buffer) => {
      output += chunk.toString();
      const ready = /local backend ready on (\S+)/.exec(output);
      if (ready?.[1]) resolve(ready[1]);
    };
    server.stdout.on("data", onData);
    server.stderr.on("data", onData);
    server.on("exit", (code) => reject(new Error(`local backend exited (${code}): ${output}`)));
  });
  return { url, stop: () => server.kill("SIGTERM") };
}

/** Node 20 has no WebSocket of its own; the local backend's package brings one. */
export async function nodeWebSocket(): Promise<never> {
  return ((await import(`${LOCAL_BACKEND_DIR}node_modules/ws/wrapper.mjs`)) as { default: never }).default;
}

/**
 * A backend client signed in as one of the demo people: the demo address by
 * its password, anyone else by an e-mail code read from the test API (the
 * clock moved past the pause between two codes first).
 */
export async function signedInClient(url: string, email: string): Promise<SupabaseClient> {
  const client = createClient(url, LOCAL_ANON_KEY, {
    auth: { persistSession: false, autoRefreshToken: false },
    realtime: { transport: await nodeWebSocket() },
  });
  if (email === "demo@rarederuza.test") {
    const { error } = await client.auth.signInWithPassword({ email, password: "demo-password" });
    if (error) throw error;
  } else {
    await fetch(`${url}/__test/clock`, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ advanceMs: 61_000 }),
    });
    const sent = await client.auth.signInWithOtp({ email });
    if (sent.error) throw sent.error;
    const answer = await fetch(`${url}/__test/email-code?email=${encodeURIComponent(email)}`);
    const { code } = (await answer.json()) as { code: string };
    const { error } = await client.auth.verifyOtp({ email, token: code, type: "email" });
    if (error) throw error;
  }
  await client.realtime.setAuth((await client.auth.getSession()).data.session!.access_token);
  return client;
}

/** One local backend for a test file: started before its first test, stopped after its last. */
export function localBackendPerFile(): { readonly url: string; signedIn(email: string): Promise<SupabaseClient> } {
  let backend: LocalBackend | undefined;
  beforeAll(async () => {
    backend = await startLocalBackend();
  }, 120_000);
  afterAll(() => {
    backend?.stop();
  });
  const url = () => {
    if (!backend) throw new Error("the local backend has not started");
    return backend.url;
  };
  return {
    get url() {
      return url();
    },
    signedIn: (email) => signedInClient(url(), email),
  };
}

/** Reads until the answer is a value (not undefined, null or false), every 20 ms for up to `ms`. */
export async function until<T>(
  read: () => T | undefined | null | false | Promise<T | undefined | null | false>,
  what: string,
  ms = 5_000,
): Promise<T> {
  const end = Date.now() + ms;
  for (;;) {
    const value = await read();
    if (value !== undefined && value !== null && value !== false) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}
