// Start-up, the single running copy, deep links, the ways to quit, restart
// and idle time, in the real program.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { once } from "node:events";
import { existsSync, rmSync } from "node:fs";
import net from "node:net";
import path from "node:path";
import { describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { binary, Shell, SIGN_OFF_MISSED } from "./lib/shell.mjs";

const placeFile = path.join(process.env.XDG_DATA_HOME ?? "", "app.rarederuza.desktop", "main-window.json");

function secondLaunch(...args) {
  return spawnSync(binary, args, { env: { ...process.env, RDZ_TEST_CONTROL: "" }, timeout: 10000 });
}

// The main window's engine answers "system-quit" as soon as its page runs;
// a busy page answers only when free, so an exit that waits for it shows the
// two-phase road was taken.
async function busyMain(shell, busyMs) {
  await shell.waitFor("main", `return !!document.querySelector('[data-testid="main-view"]')`);
  await sleep(500);
  shell.eval("main", `const end = Date.now() + ${busyMs}; while (Date.now() < end) {} return null;`).catch(() => {});
  await sleep(20);
}

// The main window keeps every link a later launch hands over in window.__links.
async function collectLinks(shell) {
  await shell.waitFor("main", "return !!window.__RDZ_INTERNALS__");
  await shell.eval(
    "main",
    `window.__links = [];
     await window.__RDZ_INTERNALS__.listen("deep-link://new-url", (e) => window.__links.push(e.payload));
     return null;`,
  );
}

describe("the program's life", () => {
  test("a second launch brings the hidden main window back and hands over its links", async () => {
    const shell = await Shell.start();
    try {
      await collectLinks(shell);
      await shell.request({ op: "hide", window: "main" });
      const second = secondLaunch("--not-a-link", "rarederuza://room/42?x=1");
      assert.equal(second.status, 0, String(second.stderr));
      const links = await shell.waitFor("main", "return window.__links.length && window.__links");
      assert.deepEqual(links, [["rarederuza://room/42?x=1"]]);
      const visible = Object.fromEntries((await shell.windows()).map((w) => [w.label, w.visible]));
      assert.equal(visible.main, true);
      assert.equal(shell.child.exitCode, null, "the first copy keeps running");
    } finally {
      await shell.stop();
    }
  });

  test("a client trickling bytes into the hand-over makes no second copy; the launch's link reaches the first", async () => {
    const shell = await Shell.start();
    let trickler;
    let timer;
    try {
      await collectLinks(shell);
      trickler = net.createConnection(path.join(process.env.XDG_RUNTIME_DIR, "app.rarederuza.desktop.instance"));
      trickler.on("error", () => {});
      await once(trickler, "connect");
      // Never a whole line: a byte now and then, each well within any per-read limit.
      trickler.write("{");
      timer = setInterval(() => trickler.write(" "), 1500);
      await sleep(1600);
      const started = Date.now();
      const second = secondLaunch("rarederuza://room/7");
      assert.equal(second.status, 0, `the second launch handed over and ended: ${second.stderr}`);
      assert.ok(Date.now() - started < 5000, `handed over after ${Date.now() - started} ms`);
      const links = await shell.waitFor("main", "return window.__links.length && window.__links");
      assert.deepEqual(links, [["rarederuza://room/7"]]);
      assert.equal(shell.child.exitCode, null, "the first copy keeps running");
      assert.equal(secondLaunch().status, 0, "and is still the one later launches find");
    } finally {
      clearInterval(timer);
      trickler?.destroy();
      await shell.stop();
    }
  });

  test("a first launch carrying a link offers it to the main window", async () => {
    const shell = await Shell.start({ args: ["rarederuza://invite/abc"] });
    try {
      await shell.waitFor("main", "return !!window.__RDZ_INTERNALS__");
      const current = await shell.eval(
        "main",
        `return await window.__RDZ_INTERNALS__.invoke("plugin:deep-link|get_current")`,
      );
      assert.deepEqual(current, ["rarederuza://invite/abc"]);
    } finally {
      await shell.stop();
    }
  });

  test("SIGTERM takes the two-phase road and saves the place", async () => {
    rmSync(placeFile, { force: true });
    const shell = await Shell.start();
    await busyMain(shell, 400);
    const started = Date.now();
    const exited = once(shell.child, "close");
    shell.child.kill("SIGTERM");
    const [code] = await exited;
    const ms = Date.now() - started;
    assert.equal(code, 0);
    // It waited for the busy page's answer, not for the deadline.
    assert.ok(ms >= 300, `ended ${ms} ms after the signal`);
    assert.ok(!shell.stderr.includes(SIGN_OFF_MISSED), "the main window signed off");
    assert.ok(existsSync(placeFile));
  });

  test("Ctrl+Q in the main window takes the two-phase road", async () => {
    const shell = await Shell.start();
    try {
      await shell.waitFor("main", `return !!document.querySelector('[data-testid="main-view"]')`);
      const xid = await shell.xid("main");
      execFileSync("xdotool", ["windowactivate", "--sync", String(xid)]);
      await busyMain(shell, 400);
      const started = Date.now();
      const exited = once(shell.child, "close");
      execFileSync("xdotool", ["key", "--clearmodifiers", "ctrl+q"]);
      const [code] = await exited;
      const ms = Date.now() - started;
      assert.equal(code, 0);
      assert.ok(ms >= 300, `ended ${ms} ms after the key`);
      assert.ok(!shell.stderr.includes(SIGN_OFF_MISSED), "the main window signed off");
    } finally {
      await shell.stop();
    }
  });

  test("restart_app starts the program again as one copy, with its storage", async () => {
    const shell = await Shell.start();
    await shell.waitFor("main", "return !!window.__RDZ_INTERNALS__");
    await shell.eval("main", `localStorage.setItem("rarederuza.restartCheck", "kept"); return null;`);
    const firstPid = shell.child.pid;
    shell.eval("main", `return await window.__RDZ_INTERNALS__.invoke("restart_app")`).catch(() => {});
    // Same process id (the program replaces itself), a fresh control socket:
    // the old one closes as the program replaces itself.
    try {
      await Promise.race([shell.closed, sleep(15000)]);
      // A connection can still land on the old copy's socket as it goes away: connect again until one answers.
      let kept = null;
      for (const end = Date.now() + 20000; kept === null && Date.now() < end; ) {
        await shell.connect({ timeout: 15000 });
        kept = await shell
          .waitFor("main", `return localStorage.getItem("rarederuza.restartCheck")`, { timeout: 5000 })
          .catch(() => null);
      }
      assert.equal(kept, "kept");
      assert.equal(shell.child.pid, firstPid);
      assert.equal(secondLaunch().status, 0, "a later launch hands over to the restarted copy");
    } finally {
      await shell.stop();
    }
  });

  test("idle_seconds is small after input and grows while idle", async () => {
    const shell = await Shell.start();
    try {
      await shell.waitFor("main", "return !!window.__RDZ_INTERNALS__");
      execFileSync("xdotool", ["mousemove", "--sync", "200", "200"]);
      const fresh = await shell.eval("main", `return await window.__RDZ_INTERNALS__.invoke("idle_seconds")`);
      assert.ok(fresh < 1, `idle ${fresh} s right after input`);
      await sleep(1500);
      const later = await shell.eval("main", `return await window.__RDZ_INTERNALS__.invoke("idle_seconds")`);
      assert.ok(later >= 1.2 && later > fresh, `idle ${later} s after 1.5 s`);
    } finally {
      await shell.stop();
    }
  });
});
