// The main window against the local backend, in Chromium: the backend with
// the demo data (its log is kept), the front-end built for this run's
// backend, and a stand-in shell that records window sizes, keeps the keychain
// and carries the bus.

import assert from "node:assert/strict";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { buildFor, startLocalBackend } from "./backend.mjs";
import { launch } from "./browser.mjs";
import { serve } from "./server.mjs";

// The shell's side: events reach every listener of the page, the keychain
// lives as long as the browser context (a reload keeps it, as the desktop
// keyring would), every invoke is recorded, and the snapshots the engine
// published since the page loaded are kept for the test to read.
export const FAKE_SHELL = `
  window.__rdzInvoked = [];
  window.__rdzState = null;
  window.__rdzAuths = [];
  const listeners = new Map();
  const KEYRING = "__rdzKeyring:";
  const deliver = (event, payload) => {
    if (event === "qm://state") {
      window.__rdzState = payload;
      if (window.__rdzAuths.at(-1) !== payload.auth) window.__rdzAuths.push(payload.auth);
    }
    // Each way of a trip over the bus takes this long (set before the page loads).
    const delay = window.__rdzBusDelayMs ?? 0;
    for (const h of listeners.get(event) ?? []) setTimeout(() => h({ event, payload }), delay);
  };
  window.__RDZ_INTERNALS__ = {
    label: "main",
    invoke: async (command, args) => {
      window.__rdzInvoked.push([command, args]);
      if (command === "secure_get") return localStorage.getItem(KEYRING + args.key);
      if (command === "secure_set") { localStorage.setItem(KEYRING + args.key, args.value); return null; }
      if (command === "secure_remove") { localStorage.removeItem(KEYRING + args.key); return null; }
      return null;
    },
    channel: () => 0, dropChannel: () => {},
    listen: async (event, handler) => {
      if (!listeners.has(event)) listeners.set(event, new Set());
      listeners.get(event).add(handler);
      return () => listeners.get(event).delete(handler);
    },
    emit: async (event, payload) => deliver(event, payload),
    emitTo: async (label, event, payload) => { if (label === "main") deliver(event, payload); },
  };`;

/**
 * Starts the backend, builds the front-end for it and serves it; `close` ends
 * all of it. In test mode the backend answers its control API; otherwise it
 * prints every e-mail code in its log, as it does for people.
 */
export async function startLocalApp({ testMode = true, seed } = {}) {
  const backend = await startLocalBackend({ testMode, seed });
  const { key, serviceKey } = backend;
  const outDir = await mkdtemp(join(tmpdir(), "rdz-app-"));
  buildFor(backend, outDir, {
    env: {
      VITE_LEGAL_URL: "https://rarederuza.example/legal",
      VITE_DOWNLOAD_URL: "https://rarederuza.example/download",
      VITE_APP_VERSION: "0.1.7",
    },
  });
  const server = await serve(outDir);
  const browser = await launch();

  return {
    /** The backend itself, for the shared helpers (`signInAs`, `signedIn`). */
    backend,
    backendUrl: backend.url,
    /** A fresh browser context (its own storage), e.g. in another time zone. */
    newContext: (options) => browser.newContext(options),
    /** The browser, for tests that set up their own contexts. */
    browser,
    /** The backend's test control API. */
    control: backend.control,
    /** Reads a table over REST with the service's key, past the policies (`query` as PostgREST takes it). */
    async serviceRead(table, query) {
      const res = await fetch(`${backend.url}/rest/v1/${table}?${query}`, {
        headers: { apikey: serviceKey, authorization: `Bearer ${serviceKey}` },
      });
      assert.equal(res.status, 200, `${table}: ${res.status}`);
      return res.json();
    },
    /** Calls a procedure as the signed-in user of a page (the session the page keeps in its keychain). */
    async rpcAs(page, name, args = {}) {
      const stored = await page.evaluate(() =>
        Object.keys(localStorage)
          .filter((k) => k.startsWith("__rdzKeyring:") && k.endsWith("-auth-token"))
          .map((k) => localStorage.getItem(k))
          .at(0),
      );
      const token = JSON.parse(stored).access_token;
      const res = await fetch(`${backend.url}/rest/v1/rpc/${name}`, {
        method: "POST",
        headers: { apikey: key, authorization: `Bearer ${token}`, "content-type": "application/json" },
        body: JSON.stringify(args),
      });
      assert.equal(res.status, 200, `${name}: ${res.status}`);
      return res.json();
    },
    /** The newest e-mail code the backend printed in its log for `email`. */
    printedCode(email) {
      const lines = [...backend.log.text.matchAll(/^e-mail code for (\S+): (\d{6})$/gm)];
      return lines.filter((m) => m[1] === email.toLowerCase()).at(-1)?.[2] ?? null;
    },
    /**
     * A main window in a fresh browser context (its own storage and keychain);
     * `busDelayMs` makes each way of a trip over the bus that slow.
     */
    async openMain(context, { busDelayMs = 0 } = {}) {
      context ??= await browser.newContext();
      if (busDelayMs > 0) await context.addInitScript(`window.__rdzBusDelayMs = ${Number(busDelayMs)};`);
      await context.addInitScript(FAKE_SHELL);
      const page = await context.newPage();
      await page.goto(`${server.url}/index.html`);
      return { page, context };
    },
    async close() {
      await browser.close();
      await server.close();
      backend.stop();
      await rm(outDir, { recursive: true, force: true });
    },
  };
}

/** The sizes the page asked the shell for, in order, as "WxH". */
export const windowSizes = (page) =>
  page.evaluate(() =>
    window.__rdzInvoked.filter(([c]) => c === "plugin:window|set_size").map(([, a]) => `${a.width}x${a.height}`),
  );

/** Waits until the page's last size request is `size` ("WxH"). */
export const waitForWindowSize = (page, size) =>
  page.waitForFunction((want) => {
    const sizes = window.__rdzInvoked.filter(([c]) => c === "plugin:window|set_size");
    const last = sizes.at(-1)?.[1];
    return last && `${last.width}x${last.height}` === want;
  }, size);

/** Waits until the newest snapshot passes `test` (a function of the snapshot, run in the page); returns it. */
export async function waitForSnapshot(page, test, arg = null) {
  const handle = await page.waitForFunction(
    `(() => { const s = window.__rdzState; return s && (${test})(s, ${JSON.stringify(arg)}) ? s : null; })()`,
  );
  return handle.jsonValue();
}

/** The seeded people's room. */
export const GREENHOUSE = "10000000-0000-4000-8000-000000000001";

/** Opens the Greenhouse's room page from the rail once the signed-in window has the room, and waits for its scene. */
export async function openGreenhouse(page) {
  await waitForSnapshot(page, (s, id) => s.room?.id === id && !s.busy, GREENHOUSE);
  await page
    .getByRole("navigation", { name: "Rarederuza" })
    .getByRole("button", { name: /^The Greenhouse/ })
    .click();
  await page.getByTestId("room-scene").waitFor();
}

/** Sends a command over the bus, as the main window's screens do. */
export const sendCommand = (page, command) =>
  page.evaluate((c) => window.__RDZ_INTERNALS__.emit("qm://command", c), command);

/** Leaves the welcome step a fresh start opens on for the sign-in screen, as a person does. */
export async function leaveWelcome(page) {
  await waitForSnapshot(page, (s) => s.auth === "signed_out" && s.onboarding?.step === "welcome");
  await page.getByRole("button", { name: "I already have an account" }).click();
  await waitForSnapshot(page, (s) => s.auth === "signed_out" && s.onboarding === null);
}

/** Signs a seeded person in on the sign-in form with the e-mail code the control API hands out. */
export async function signInWithCode(page, control, email) {
  await page.getByLabel("Email").fill(email);
  await page.getByRole("button", { name: "Send code" }).click();
  await page.getByLabel("6-digit code").waitFor();
  const { code } = await (await control(`/email-code?email=${encodeURIComponent(email)}`)).json();
  await page.getByLabel("6-digit code").fill(code);
  await page.getByRole("button", { name: "Sign in" }).click();
}
