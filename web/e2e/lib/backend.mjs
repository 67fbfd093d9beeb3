// The local backend for a browser test: compiled, started in test mode with
// the demo data on a free port, and a front-end built to talk to it.

import { spawn, spawnSync } from "node:child_process";
import { readFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { createClient } from "@supabase/supabase-js";

const here = dirname(fileURLToPath(import.meta.url));
const web = join(here, "..", "..");
const backendDir = join(web, "..", "local-backend");

/**
 * `seed` names the data it starts from (the demo data unless told).
 * Resolves with {url, key, serviceKey, log, control(path, body?), client(), stop()} once the backend is
 * ready. In test mode it answers its control API; otherwise it prints every e-mail code in its log (kept in
 * `log.text`), as it does for people.
 */
export async function startLocalBackend({ testMode = true, seed = "demo" } = {}) {
  const built = spawnSync(process.execPath, [join(backendDir, "node_modules/typescript/bin/tsc"), "-p", "."], {
    cwd: backendDir,
    stdio: "inherit",
  });
  if (built.status !== 0) throw new Error("local backend build failed");
  const args = ["dist/main.js", "--port", "0", "--seed", seed, ...(testMode ? ["--test-mode"] : [])];
  const child = spawn(process.execPath, args, { cwd: backendDir, stdio: ["ignore", "pipe", "inherit"] });
  const log = { text: "" };
  const url = await new Promise((resolve, reject) => {
    child.on("exit", (code) => reject(new Error(`local backend ended (${code})`)));
    child.stdout.on("data", (chunk) => {
      log.text += chunk;
      const match = /local backend ready on (\S+)/.exec(log.text);
      if (match) resolve(match[1]);
    });
  });
  const { anonKey: key, serviceKey } = JSON.parse(await readFile(join(backendDir, "settings.json"), "utf8"));
  const control = (path, body) =>
    fetch(
      `${url}/__test${path}`,
      body === undefined
        ? {}
        : { method: "POST", headers: { "content-type": "application/json" }, body: JSON.stringify(body) },
    );
  // Node 20 has no WebSocket of its own; the backend's package brings one.
  const { default: transport } = await import(join(backendDir, "node_modules/ws/wrapper.mjs"));
  const client = () =>
    createClient(url, key, { auth: { persistSession: false, autoRefreshToken: false }, realtime: { transport } });
  return { url, key, serviceKey, log, control, client, stop: () => child.kill("SIGTERM") };
}

/** Builds the front-end (or the harness page under `root`) as a test build talking to the backend. */
export function buildFor(backend, outDir, { root, env = {} } = {}) {
  const args = [join(web, "node_modules/vite/bin/vite.js"), "build"];
  if (root) args.push(root, "--config", join(web, "vite.config.ts"));
  args.push("--outDir", outDir, "--emptyOutDir", "--logLevel", "error");
  const vite = spawnSync(process.execPath, args, {
    cwd: web,
    stdio: "inherit",
    env: {
      ...process.env,
      VITE_BUILD_ENV: "test",
      VITE_BACKEND_URL: backend.url,
      VITE_BACKEND_KEY: backend.key,
      ...env,
    },
  });
  if (vite.status !== 0) throw new Error("front-end build failed");
}

/**
 * Signs a seeded person in with the official client: the demo account with
 * its password, anyone else with the e-mail code the control API hands out.
 * Resolves with {client, session}.
 */
export async function signInAs(backend, email) {
  const client = backend.client();
  if (email === "demo@rarederuza.test") {
    const { error } = await client.auth.signInWithPassword({ email, password: "demo-password" });
    if (error) throw error;
  } else {
    const sent = await client.auth.signInWithOtp({ email });
    if (sent.error) throw sent.error;
    const { code } = await (await backend.control(`/email-code?email=${encodeURIComponent(email)}`)).json();
    const { error } = await client.auth.verifyOtp({ email, token: code, type: "email" });
    if (error) throw error;
  }
  const { session } = (await client.auth.getSession()).data;
  return { client, session };
}

/** A seeded person's client and the tokens a page's session takes. */
export async function signedIn(backend, email) {
  const { client, session } = await signInAs(backend, email);
  return { client, session: { access_token: session.access_token, refresh_token: session.refresh_token } };
}
