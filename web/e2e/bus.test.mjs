// The snapshot bus across two browser tabs over the broadcast channel: a
// command sent from the panel tab reaches the main tab's engine, and the
// panel's follower receives the snapshot that follows.
//
// The views do not host or send anything yet, so the tabs run a small page
// of their own on the real bus modules, built here into a scratch folder.

import assert from "node:assert/strict";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { after, before, describe, it } from "node:test";
import { fileURLToPath } from "node:url";
import react from "@vitejs/plugin-react";
import { build } from "vite";
import { launch } from "./lib/browser.mjs";
import { serve } from "./lib/server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
let outDir;
let server;
let browser;

before(async () => {
  outDir = await mkdtemp(join(tmpdir(), "rdz-bus-"));
  await build({
    configFile: false,
    logLevel: "error",
    root: join(here, "harness"),
    base: "./",
    plugins: [react()],
    build: { outDir, emptyOutDir: true },
  });
  server = await serve(outDir);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
  if (outDir) await rm(outDir, { recursive: true, force: true });
});

const follower = (page) => page.getByTestId("follower");

async function rev(page, value) {
  await page.waitForFunction(
    (expected) => document.querySelector("[data-testid=follower]")?.getAttribute("data-rev") === expected,
    String(value),
    { timeout: 5000 },
  );
}

describe("snapshot bus between tabs", () => {
  it("carries a panel command to the main tab's engine and the next snapshot back", async () => {
    const context = await browser.newContext();
    const main = await context.newPage();
    await main.goto(`${server.url}/index.html?window=main`);
    await rev(main, 0);
    const panel = await context.newPage();
    await panel.goto(`${server.url}/index.html?window=panel`);
    await rev(panel, 0);

    const requestId = await panel.evaluate(() => window.sendCheer("u-2"));
    assert.match(requestId, /^panel-\d+-1$/);
    await main.waitForFunction(() => window.dispatched.length === 1);
    assert.deepEqual(await main.evaluate(() => window.dispatched), [{ type: "cheer", userId: "u-2", requestId }]);
    await rev(panel, 1);
    assert.equal(await follower(panel).getAttribute("data-notice"), "cheer");
    await rev(main, 1);
    await context.close();
  });

  it("reaches a follower that started before the host", async () => {
    const context = await browser.newContext();
    const panel = await context.newPage();
    await panel.goto(`${server.url}/index.html?window=panel`);
    await panel.waitForTimeout(200);
    assert.equal(await follower(panel).getAttribute("data-rev"), "none");
    const main = await context.newPage();
    await main.goto(`${server.url}/index.html?window=main`);
    await rev(panel, 0);
    await context.close();
  });
});
