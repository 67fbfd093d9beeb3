// The two-phase quit and the main window's remembered place, in the real program.
import assert from "node:assert/strict";
import { once } from "node:events";
import { existsSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";

import { Shell } from "./lib/shell.mjs";

const placeFile = path.join(process.env.XDG_DATA_HOME ?? "", "app.rarederuza.desktop", "main-window.json");

async function quitFromPage(shell, answerAfterMs) {
  await shell.waitFor("main", "return !!window.__RDZ_INTERNALS__");
  await shell.eval(
    "main",
    `const i = window.__RDZ_INTERNALS__;
     await i.listen("system-quit", () => {
       window.__quitAt = performance.now();
       ${answerAfterMs === null ? "" : `setTimeout(() => i.invoke("quit_ready"), ${answerAfterMs});`}
     });
     return null;`,
  );
  const started = Date.now();
  const exited = once(shell.child, "exit");
  // The program may be gone before this answer travels back.
  shell.eval("main", `return await window.__RDZ_INTERNALS__.invoke("quit_app")`).catch(() => {});
  const [code] = await exited;
  return { code, ms: Date.now() - started };
}

describe("quitting", () => {
  test("waits for the main window's answer, then ends and saves the place", async () => {
    rmSync(placeFile, { force: true });
    const shell = await Shell.start();
    const { code, ms } = await quitFromPage(shell, 200);
    assert.equal(code, 0);
    assert.ok(ms >= 150 && ms < 1200, `ended after ${ms} ms`);
    assert.ok(existsSync(placeFile), "the place was saved");
    const saved = JSON.parse(readFileSync(placeFile, "utf8"));
    assert.deepEqual(Object.keys(saved), ["x", "y", "width", "height"]);
    assert.ok(saved.width >= 420 && saved.height >= 640, JSON.stringify(saved));
  });

  test("ends after 1.5 s when the main window never answers", async () => {
    const shell = await Shell.start();
    const { code, ms } = await quitFromPage(shell, null);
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
