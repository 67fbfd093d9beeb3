// The tray panel in Chromium, following a main tab's engine over the
// broadcast channel: it lists the room's people, and its cheer and "Focus 25"
// reach the engine and come back in the next snapshot.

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
// The panel's rows fall back to letter discs without the drawn pictures,
// which this page does not need; drawing them all would only slow the build.
const noPictures = {
  name: "no-pictures",
  resolveId: (id) => (id === "virtual:rarederuza-art" ? "\0no-pictures" : null),
  load: (id) => (id === "\0no-pictures" ? "export default {};" : null),
};

let outDir;
let server;
let browser;

before(async () => {
  outDir = await mkdtemp(join(tmpdir(), "rdz-panel-"));
  await build({
    configFile: false,
    logLevel: "error",
    root: join(here, "panel-harness"),
    base: "./",
    plugins: [react(), noPictures],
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

describe("panel view in the browser", () => {
  it("shows the room from the host's snapshot and sends its cheer and focus", async () => {
    const context = await browser.newContext();
    const main = await context.newPage();
    await main.goto(`${server.url}/index.html?window=main`);
    const panel = await context.newPage();
    await panel.goto(`${server.url}/index.html?window=panel`);

    await panel.getByRole("heading", { name: "Night Owls" }).waitFor({ timeout: 5000 });
    assert.equal(await panel.locator(".panel-counts").textContent(), "3 here · 1 stuck · 1 celebrating");
    assert.deepEqual(await panel.locator(".panel-person-name").allTextContents(), ["Cy", "Bo", "Ana (you)"]);

    await panel.getByRole("button", { name: "Cheer", exact: true }).click();
    await panel.getByText("Undo · 5").or(panel.getByText("Undo · 4")).waitFor({ timeout: 5000 });
    // Undo is offered once the engine has answered the cheer.
    await panel.waitForFunction(() =>
      [...document.querySelectorAll("button")].some((b) => /^Undo · \d$/.test(b.textContent ?? "") && !b.disabled),
    );
    const [cheer] = await main.evaluate(() => window.dispatched);
    assert.equal(cheer.type, "cheer");
    assert.equal(cheer.userId, "bo");
    assert.match(cheer.requestId, /^panel-\d+-1$/);

    await panel.getByRole("button", { name: "Focus 25" }).click();
    await panel.getByText(/^Focusing · (25:00|24:5\d)$/).waitFor({ timeout: 5000 });
    const focus = await main.evaluate(() => window.engineSnapshot().myFocus);
    assert.ok(focus && focus.until, "the engine holds a focus session");
    await context.close();
  });
});
