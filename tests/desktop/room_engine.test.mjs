// The main window's engine under the real program, against the local backend:
// a quit stands the user up before the program ends, and a hidden main window
// keeps serving the other views.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { once } from "node:events";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { control, demoSeat, followInPage, sendFrom, signInWithCode, signedInOrOut, waitForSnapshot } from "./lib/backend.mjs";
import { backendForProgram } from "./lib/program.mjs";
import { Shell, SIGN_OFF_MISSED } from "./lib/shell.mjs";

// One backend for the file; each describe block starts the program itself.
let world;
before(async () => {
  world = await backendForProgram();
});
after(() => world?.close());

/** Starts the program signed in as the demo user (a code the first time, the keyring after). */
async function startSignedIn() {
  const shell = await Shell.start();
  const state = await signedInOrOut(shell);
  if (state === "out") await signInWithCode(shell);
  return shell;
}

/** Signed in, with the overlay following the bus, seated through a command from the overlay. */
async function seated() {
  const shell = await startSignedIn();
  await followInPage(shell, "overlay");
  await waitForSnapshot(shell, "overlay", `s.auth === "signed_in" && s.room`, { timeout: 20000 });
  await sendFrom(shell, "overlay", { type: "sit_down" });
  // Seated in the engine's confirmed picture (the visit's start comes from the backend), not just optimistically.
  await waitForSnapshot(shell, "overlay", `s.mySeat === "seated" && s.myVisitJoinedAt`, { timeout: 15000 });
  assert.equal(await demoSeat(), "seated");
  return shell;
}

describe("quitting while seated", () => {
  const cases = [
    { name: "quit_app from the overlay", quit: (shell) => shell.eval("overlay", `return await window.__RDZ_INTERNALS__.invoke("quit_app")`).catch(() => {}) },
    // The stand-up is waited for: a slow answer still comes before the program ends.
    { name: "quit_app with a slow backend", leaveDelayMs: 400, quit: (shell) => shell.eval("overlay", `return await window.__RDZ_INTERNALS__.invoke("quit_app")`).catch(() => {}) },
    { name: "SIGTERM", quit: (shell) => shell.child.kill("SIGTERM") },
  ];
  for (const c of cases) {
    test(`${c.name}: the user is stood up on the backend and the program ends within 1.5 s`, async () => {
      const shell = await seated();
      try {
        if (c.leaveDelayMs) await control("/faults", { procedure: "leave_room", delayMs: c.leaveDelayMs });
        const exited = once(shell.child, "close");
        const started = Date.now();
        // Not awaited: the program may be gone before the command's answer travels back.
        c.quit(shell);
        const [code] = await exited;
        const ms = Date.now() - started;
        assert.equal(code, 0);
        // Ending before the shell's own 1.5 s deadline means quit_ready came.
        assert.ok(!shell.stderr.includes(SIGN_OFF_MISSED), `ended after ${ms} ms by the deadline`);
        if (c.leaveDelayMs) assert.ok(ms >= c.leaveDelayMs, `ended after ${ms} ms, before the stand-up was answered`);
        assert.equal(await demoSeat(), "out", "the visit is closed");
      } finally {
        await fetch("http://127.0.0.1:54321/__test/faults", { method: "DELETE" });
        await shell.stop();
      }
    });
  }

  test("a backend that never answers the stand-up still lets the program end within 1.5 s", async () => {
    const shell = await seated();
    try {
      await control("/faults", { procedure: "leave_room", delayMs: 10000 });
      const exited = once(shell.child, "close");
      const started = Date.now();
      shell.eval("overlay", `return await window.__RDZ_INTERNALS__.invoke("quit_app")`).catch(() => {});
      const [code] = await exited;
      const ms = Date.now() - started;
      assert.equal(code, 0);
      assert.ok(ms >= 900, `ended after ${ms} ms`);
      // The page gives up on the stand-up after its own second and signs off, before the shell's deadline.
      assert.ok(!shell.stderr.includes(SIGN_OFF_MISSED), `ended after ${ms} ms by the deadline`);
    } finally {
      await fetch("http://127.0.0.1:54321/__test/faults", { method: "DELETE" });
      await shell.stop();
    }
  });
});

test("with the main window closed the engine still answers the overlay's commands at once", async () => {
  const shell = await seated();
  try {
    // Closed the way a user closes it: the window manager asks, the program hides it.
    const xid = await shell.xid("main");
    execFileSync("xdotool", ["windowactivate", "--sync", String(xid)]);
    execFileSync("xdotool", ["key", "--clearmodifiers", "alt+F4"]);
    await shell.waitFor("main", "return document.hidden");
    const main = (await shell.windows()).find((w) => w.label === "main");
    assert.equal(main.visible, false);
    // A closed main window is a reason to step away; the engine says so while hidden.
    await waitForSnapshot(shell, "overlay", `s.mySeat === "away"`, { timeout: 10000 });
    assert.equal(await demoSeat(), "away");
    // Long enough for a hidden page's timers to be slowed, were they.
    await sleep(3000);

    const delays = [];
    for (const size of ["large", "medium", "small", "large", "medium"]) {
      await shell.eval("overlay", `window.__sentAt = performance.now(); await window.__RDZ_INTERNALS__.emit("qm://command", ${JSON.stringify({ type: "set_overlay_size", size })}); return null;`);
      const delay = await shell.waitFor(
        "overlay",
        `const hit = window.__snaps.find((x) => x.at >= window.__sentAt && x.s.overlaySize === ${JSON.stringify(size)}); return hit ? Math.max(1, hit.at - window.__sentAt) : false;`,
        { timeout: 5000, interval: 20 },
      );
      delays.push(Math.round(delay));
    }
    // A hidden page's throttled timers fire about once a second; an engine
    // that is not held back answers well before that, even on a busy machine.
    assert.ok(Math.max(...delays) < 900, `snapshots reached the overlay after ${delays.join(", ")} ms`);
  } finally {
    await shell.stop();
  }
});
