// A web process that dies (here: killed) takes its views' pages with it; the
// program loads each of them again in a new process, and the main page's
// engine starts afresh and answers the other windows. Both layouts: one web
// process per view, and the three views sharing one.
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { describe, test } from "node:test";

import { Shell } from "./lib/shell.mjs";

const VIEWS = {
  main: "main-view",
  overlay: "overlay-view",
  panel: "panel-view",
};

/** The program's WebKit web processes (its children by that name). */
function webProcesses(parent) {
  const found = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const name = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"));
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (ppid === parent && name.startsWith("WebKitWebProc"))
        found.push(Number(entry));
    } catch {
      // Gone while we looked.
    }
  }
  return found.sort((a, b) => a - b);
}

// Answers once the window's engine-fed state arrives: the main page's engine
// publishes it to every window that asks.
const STATE = `
  const I = window.__RDZ_INTERNALS__;
  let got = null;
  const stop = await I.listen("qm://state", (e) => (got = e.payload));
  await I.emit("qm://get-state", null);
  for (let i = 0; i < 100 && got === null; i++) await new Promise((r) => setTimeout(r, 50));
  stop();
  return got === null ? null : got.auth;`;

async function allShown(shell) {
  for (const [label, testId] of Object.entries(VIEWS)) {
    await shell.waitFor(
      label,
      `return document.querySelector('[data-testid="${testId}"]') !== null && !window.__beforeCrash`,
    );
  }
}

const layouts = [
  { name: "one web process per view", env: {}, processes: 3 },
  {
    name: "the three views in one web process",
    env: { RDZ_TEST_RELATED_VIEWS: "1" },
    processes: 1,
  },
];

for (const layout of layouts) {
  describe(`a web process ends, ${layout.name}`, () => {
    test("every window comes back with its page and the engine answers again", async () => {
      const shell = await Shell.start({ env: layout.env });
      try {
        await allShown(shell);
        const before = webProcesses(shell.child.pid);
        assert.equal(before.length, layout.processes);
        assert.ok(
          await shell.eval("overlay", STATE),
          "the engine answers before the crash",
        );
        for (const label of Object.keys(VIEWS))
          await shell.eval(label, "window.__beforeCrash = true; return true;");

        for (const pid of before) process.kill(pid, "SIGKILL");

        await allShown(shell);
        const after = webProcesses(shell.child.pid);
        assert.equal(after.length, layout.processes);
        assert.deepEqual(
          after.filter((pid) => before.includes(pid)),
          [],
        );
        assert.equal(shell.child.exitCode, null);
        assert.ok(
          await shell.eval("overlay", STATE),
          "the restarted engine answers the overlay",
        );
        assert.match(shell.stderr, /web process ended; reloading its page/);
      } finally {
        await shell.stop();
      }
    });
  });
}
