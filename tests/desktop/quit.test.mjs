// The two-phase quit and the main window's remembered place, in the real program.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { once } from "node:events";
import { existsSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { leaveWelcome } from "./lib/backend.mjs";
import { Shell, SIGN_OFF_MISSED } from "./lib/shell.mjs";

const placeFile = path.join(process.env.XDG_DATA_HOME ?? "", "app.rarederuza.desktop", "main-window.json");

// The main window's engine answers "system-quit" as soon as its page runs,
// so the page is kept busy for busyMs: the answer comes when it is free again.
async function quitWhileMainIsBusy(shell, busyMs) {
  await shell.waitFor("main", `return !!document.querySelector('[data-testid="main-view"]')`);
  await sleep(500);
  shell.eval("main", `const end = Date.now() + ${busyMs}; while (Date.now() < end) {} return null;`).catch(() => {});
  await sleep(20);
  const started = Date.now();
  const exited = once(shell.child, "close");
  // The program may be gone before this answer travels back.
  shell.eval("overlay", `return await window.__RDZ_INTERNALS__.invoke("quit_app")`).catch(() => {});
  const [code] = await exited;
  return { code, ms: Date.now() - started, signedOff: !shell.stderr.includes(SIGN_OFF_MISSED) };
}

describe("quitting", () => {
  test("waits for the main window's answer, then ends and saves the place", async () => {
    rmSync(placeFile, { force: true });
    const shell = await Shell.start();
    // The sign-in card: the window at its smallest.
    await leaveWelcome(shell);
    await shell.waitFor("main", "return window.innerWidth === 420 && window.innerHeight === 640");
    const { code, ms, signedOff } = await quitWhileMainIsBusy(shell, 300);
    assert.equal(code, 0);
    assert.ok(ms >= 200, `ended after ${ms} ms, before the busy page could answer`);
    assert.ok(signedOff, "the main window's answer ended the wait");
    assert.ok(existsSync(placeFile), "the place was saved");
    const saved = JSON.parse(readFileSync(placeFile, "utf8"));
    assert.deepEqual(Object.keys(saved), ["x", "y", "width", "height"]);
    assert.ok(saved.width >= 420 && saved.height >= 640, JSON.stringify(saved));
  });

  test("ends after 1.5 s when the main window never answers", async () => {
    const shell = await Shell.start();
    const { code, ms, signedOff } = await quitWhileMainIsBusy(shell, 3000);
    assert.equal(code, 0);
    assert.ok(ms >= 1400, `ended after ${ms} ms, before the deadline`);
    assert.ok(!signedOff, "the deadline ended the wait");
  });

  test("a main window made fullscreen by the window manager keeps its previous place when closed or quit", async () => {
    rmSync(placeFile, { force: true });
    const shell = await Shell.start();
    try {
      await shell.waitFor("main", `return !!document.querySelector('[data-testid="main-view"]')`);
      const xid = String(await shell.xid("main"));
      const closeWithTheWindowManager = async () => {
        execFileSync("xdotool", ["windowactivate", "--sync", xid]);
        execFileSync("xdotool", ["key", "--clearmodifiers", "alt+F4"]);
        await shell.waitFor("main", "return document.hidden");
      };
      execFileSync("xdotool", ["windowmove", "--sync", xid, "150", "120"]);
      await sleep(300);
      await closeWithTheWindowManager();
      assert.ok(existsSync(placeFile), "a normal close saves the place");
      const before = readFileSync(placeFile, "utf8");
      const normal = JSON.parse(before);
      assert.ok(normal.width < 1920 && normal.height < 1080, before);

      const fullscreen = async () => {
        await shell.request({ op: "show", window: "main" });
        await shell.waitFor("main", "return !document.hidden");
        execFileSync("wmctrl", ["-i", "-r", xid, "-b", "add,fullscreen"]);
        await shell.waitFor("main", "return screenX === 0 && screenY === 0 && innerWidth === screen.width && innerHeight === screen.height");
        assert.match(shell.xprop(xid, "_NET_WM_STATE"), /_NET_WM_STATE_FULLSCREEN/);
      };
      await fullscreen();
      await closeWithTheWindowManager();
      assert.equal(readFileSync(placeFile, "utf8"), before, "closed while fullscreen: the file is as it was");

      await fullscreen();
      const exited = once(shell.child, "exit");
      shell.eval("overlay", `return await window.__RDZ_INTERNALS__.invoke("quit_app")`).catch(() => {});
      const [code] = await exited;
      assert.equal(code, 0);
      assert.equal(readFileSync(placeFile, "utf8"), before, "quit while fullscreen: the file is as it was");
    } finally {
      await shell.stop();
    }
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
