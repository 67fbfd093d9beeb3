// The two-phase quit and the main window's remembered place, in the real program.
import assert from "node:assert/strict";
import { once } from "node:events";
import { existsSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { Shell } from "./lib/shell.mjs";

const placeFile = path.join(process.env.XDG_DATA_HOME ?? "", "app.rarederuza.desktop", "main-window.json");

// The main window's engine answers "system-quit" as soon as its page runs,
// so the page is kept busy for busyMs: the answer comes when it is free again.
async function quitWhileMainIsBusy(shell, busyMs) {
  await shell.waitFor("main", `return !!document.querySelector('[data-testid="main-view"]')`);
  await sleep(500);
  shell.eval("main", `const end = Date.now() + ${busyMs}; while (Date.now() < end) {} return null;`).catch(() => {});
  await sleep(20);
  const started = Date.now();
  const exited = once(shell.child, "exit");
  // The program may be gone before this answer travels back.
  shell.eval("overlay", `return await window.__RDZ_INTERNALS__.invoke("quit_app")`).catch(() => {});
  const [code] = await exited;
  return { code, ms: Date.now() - started };
}

describe("quitting", () => {
  test("waits for the main window's answer, then ends and saves the place", async () => {
    rmSync(placeFile, { force: true });
    const shell = await Shell.start();
    const { code, ms } = await quitWhileMainIsBusy(shell, 300);
    assert.equal(code, 0);
    assert.ok(ms >= 200 && ms < 1200, `ended after ${ms} ms`);
    assert.ok(existsSync(placeFile), "the place was saved");
    const saved = JSON.parse(readFileSync(placeFile, "utf8"));
    assert.deepEqual(Object.keys(saved), ["x", "y", "width", "height"]);
    assert.ok(saved.width >= 420 && saved.height >= 640, JSON.stringify(saved));
  });

  test("ends after 1.5 s when the main window never answers", async () => {
    const shell = await Shell.start();
    const { code, ms } = await quitWhileMainIsBusy(shell, 3000);
    assert.equal(code, 0);
    assert.ok(ms >= 1400 && ms < 3500, `ended after ${ms} ms`);
  });

  test("a saved place comes back at the next start", async () => {
    // The page sizes the window for its screen; the position is the file's.
    writeFileSync(placeFile, JSON.stringify({ x: 200, y: 150, width: 1000, height: 700 }));
    const shell = await Shell.start();
    try {
      const at = await shell.waitFor("main", "return document.readyState !== 'loading' && [screenX, screenY]");
      assert.ok(Math.abs(at[0] - 200) <= 40 && Math.abs(at[1] - 150) <= 40, `main at ${at}`);
    } finally {
      await shell.stop();
    }
  });
});
