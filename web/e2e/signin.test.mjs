// Signing in through the main window against the local backend, in Chromium
// with a stand-in shell that records window sizes and keeps the keychain in
// memory. The front-end is built here, pointed at this run's backend.

import assert from "node:assert/strict";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";
import { buildFor, startLocalBackend } from "./lib/backend.mjs";
import { launch } from "./lib/browser.mjs";
import { serve } from "./lib/server.mjs";

const TOKEN = "Q".repeat(20) + "r_-7" + "s".repeat(19);

let backend;
let outDir;
let server;
let browser;

const control = (path, body) => backend.control(path, body);

before(async () => {
  backend = await startLocalBackend();
  outDir = await mkdtemp(join(tmpdir(), "rdz-signin-"));
  buildFor(backend, outDir, {
    env: {
      VITE_LEGAL_URL: "https://rarederuza.example/legal",
      VITE_DOWNLOAD_URL: "https://rarederuza.example/download",
      VITE_APP_VERSION: "0.1.7",
    },
  });
  server = await serve(outDir);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
  backend?.stop();
  if (outDir) await rm(outDir, { recursive: true, force: true });
});

// The shell's side: events reach every listener of the page, the keychain
// is a map, and every invoke is recorded.
const fakeShell = `
  window.__rdzInvoked = [];
  const listeners = new Map();
  const keyring = new Map();
  const deliver = (event, payload) => { for (const h of listeners.get(event) ?? []) setTimeout(() => h({ event, payload })); };
  window.__RDZ_INTERNALS__ = {
    label: "main",
    invoke: async (command, args) => {
      window.__rdzInvoked.push([command, args]);
      if (command === "secure_get") return keyring.get(args.key) ?? null;
      if (command === "secure_set") { keyring.set(args.key, args.value); return null; }
      if (command === "secure_remove") { keyring.delete(args.key); return null; }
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

async function openMain() {
  const context = await browser.newContext();
  await context.addInitScript(fakeShell);
  const page = await context.newPage();
  await page.goto(`${server.url}/index.html`);
  return { page, context };
}

const sizes = (page) =>
  page.evaluate(() =>
    window.__rdzInvoked.filter(([c]) => c === "plugin:window|set_size").map(([, a]) => `${a.width}x${a.height}`),
  );

async function signInWithCode(page, email) {
  await page.getByLabel("Email").fill(email);
  await page.getByRole("button", { name: "Send code" }).click();
  await page.getByLabel("6-digit code").waitFor();
  const { code } = await (await control(`/email-code?email=${encodeURIComponent(email)}`)).json();
  await page.getByLabel("6-digit code").fill(code);
  await page.getByRole("button", { name: "Sign in" }).click();
}

describe("main window sign-in", () => {
  it("signs a seeded user in with the e-mail code and grows the window to the app size", async () => {
    const { page, context } = await openMain();
    await page.getByRole("heading", { name: "Rarederuza" }).waitFor();
    await page.getByText("Sign in, or create your account.").waitFor();
    assert.deepEqual([...new Set(await sizes(page))], ["420x640"]);
    await signInWithCode(page, "demo@rarederuza.test");
    await page.getByTestId("app-frame").waitFor({ state: "attached" });
    assert.deepEqual((await sizes(page)).slice(-1), ["1120x720"]);
    assert.ok(
      (await page.evaluate(() => window.__rdzInvoked.map(([c]) => c))).includes("secure_set"),
      "the session is kept in the keychain",
    );
    await context.close();
  });

  it("keeps an invite code typed before sign-in and asks a brand-new user for consent first", async () => {
    const { page, context } = await openMain();
    await page.getByLabel("Invite link or code").fill("ab1-234");
    await page.getByRole("button", { name: "Continue", exact: true }).click();
    await page.getByText("That is not an invite link or code.").waitFor();
    await page.getByLabel("Invite link or code").fill("abc-234");
    await page.getByRole("button", { name: "Continue", exact: true }).click();
    await page.getByText("Code saved. We check it once you are signed in.").waitFor();

    await signInWithCode(page, `new-${Date.now()}@rarederuza.test`);
    const dialog = page.getByRole("dialog", { name: "Before you come in" });
    await dialog.waitFor();
    await page.keyboard.press("Escape");
    assert.equal(await dialog.isVisible(), true, "Escape does not close the consent");
    assert.equal(
      await page.evaluate(() => localStorage.getItem("rarederuza.pendingInvite")),
      JSON.stringify({ kind: "code", value: "ABC234" }),
    );
    await dialog.getByRole("button", { name: "Agree and continue" }).click();
    await dialog.waitFor({ state: "detached" });
    assert.equal(
      await page.evaluate(() => localStorage.getItem("rarederuza.pendingInvite")),
      JSON.stringify({ kind: "code", value: "ABC234" }),
    );
    await context.close();
  });

  it("refuses a friend link the backend does not know and keeps nothing", async () => {
    const { page, context } = await openMain();
    await page.getByLabel("Invite link or code").fill(`rarederuza.example/d/${TOKEN}`);
    await page.getByRole("button", { name: "Continue", exact: true }).click();
    await page.getByText("This invite is no longer available. Ask the sender for a new link.").waitFor();
    assert.equal(await page.evaluate(() => localStorage.getItem("rarederuza.pendingInvite")), null);
    await context.close();
  });

  it("blocks the window with the update-required dialog when the minimum is above this version", async () => {
    const res = await control("/rows", {
      table: "app_versions",
      rows: [
        {
          platform: "desktop",
          min_version: "0.1.10",
          latest_version: "0.1.10",
          store_url: "https://rarederuza.example/get",
        },
      ],
    });
    assert.equal(res.status < 300, true);
    const { page, context } = await openMain();
    const gate = page.getByRole("alertdialog", { name: "Update required" });
    await gate.waitFor();
    await page.keyboard.press("Escape");
    assert.equal(await gate.isVisible(), true);
    await gate.getByRole("button", { name: "Install and restart" }).click();
    await gate.getByRole("button", { name: "Open the download page" }).click();
    const opened = await page.evaluate(() =>
      window.__rdzInvoked.filter(([c]) => c === "open_external").map(([, a]) => a.url),
    );
    assert.deepEqual(opened, ["https://rarederuza.example/get"]);
    await context.close();
  });
});
