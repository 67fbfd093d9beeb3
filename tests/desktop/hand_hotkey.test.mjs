// The system-wide raise-hand hotkey under the real program: with another
// program's window in front, Ctrl+Alt+H brings the main window forward on the
// status editor at the stuck pose; with the hand up it lowers it on the
// backend without coming forward; once the key is let go a press does
// nothing; and a key another program holds cannot be registered.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { seemOnline } from "../../web/e2e/lib/network.mjs";
import { followInPage, rpcAsDemo, sendFrom, waitForSnapshot } from "./lib/backend.mjs";
import { activeWindow, otherWindow } from "./lib/otherWindow.mjs";
import { probeStream } from "./lib/probe.mjs";
import { signedInProgram } from "./lib/program.mjs";
import { saveScreenOf } from "./lib/screens.mjs";
import { until } from "./lib/until.mjs";

const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const HOTKEY = "Ctrl+Alt+H";

const STUCK_EDITOR = `
  const editor = document.querySelector('[role="dialog"][aria-label="Update your status"]');
  return editor?.querySelector('[role="radio"][aria-checked="true"]')?.textContent ?? false;`;

/** The demo user's pose as the backend has it. */
async function demoPose() {
  const members = await rpcAsDemo("get_room_members");
  return members.find((m) => m.is_me)?.pose ?? null;
}

describe("the raise-hand hotkey", () => {
  let program;
  let shell;
  let other;
  let otherXid;

  /** Puts the other program's window in front, then presses the hotkey there. */
  async function pressFromElsewhere() {
    await other.press("ctrl+alt+h");
  }

  const registered = () =>
    shell.eval("main", `return await window.__RDZ_INTERNALS__.invoke("plugin:global-shortcut|is_registered", { shortcut: "${HOTKEY}" });`);

  before(async () => {
    // The room page reads the web view's online state; the tests' own namespace has no network.
    seemOnline();
    program = await signedInProgram({ dataHome: "rdz-hotkey-" });
    ({ shell } = program);
    await followInPage(shell, "main");
    await waitForSnapshot(shell, "main", `s.auth === "signed_in" && s.room?.id === ${JSON.stringify(GREENHOUSE)}`, { timeout: 20000 });
    await sendFrom(shell, "main", { type: "sit_down" });
    await waitForSnapshot(shell, "main", `s.mySeat === "seated" && s.myPose === "working"`, { timeout: 15000 });
    // The frame registers the key once it is up.
    await shell.waitFor("main", `return await window.__RDZ_INTERNALS__.invoke("plugin:global-shortcut|is_registered", { shortcut: "${HOTKEY}" });`, { timeout: 15000 });
    // Another program's window, to hold the keyboard.
    other = await otherWindow("rdz-other-window");
    otherXid = other.xid;
  });
  after(async () => {
    other?.close();
    await program?.close();
  });

  test("working at a desk, the hotkey brings the main window forward on the stuck pose's status editor", async () => {
    await shell.request({ op: "hide", window: "main" });
    await pressFromElsewhere();
    const pose = await shell.waitFor("main", STUCK_EDITOR, { timeout: 15000 });
    assert.equal(pose, "Stuck");
    const main = await shell.xid("main");
    await until(() => activeWindow() === main, "the main window to take the keyboard");
    assert.equal(await shell.eval("main", `return document.querySelector(".frame-page")?.dataset.page ?? null;`), "room");
    // Painted before the picture is taken.
    await shell.eval("main", "await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))); return null;");
    await sleep(1500);
    saveScreenOf(main, "shortcuts/hotkey-status-editor");
  });

  test("with the hand up, the hotkey lowers it on the backend from behind another window", async () => {
    // The editor the hotkey opened raises the hand with what the user types.
    await shell.eval("main", `document.querySelector('[aria-label="Update your status"] textarea').select(); return null;`);
    execFileSync("xdotool", ["type", "--delay", "20", "The ending of chapter three"]);
    await shell.waitFor("main", `return document.querySelector('[aria-label="Update your status"] textarea').value === "The ending of chapter three";`);
    await shell.eval("main", `[...document.querySelectorAll('[aria-label="Update your status"] button')].find((b) => b.classList.contains("ui-button--primary")).click(); return null;`);
    await waitForSnapshot(shell, "main", `s.myPose === "need_hand" && !s.needsCheckIn`, { timeout: 15000 });
    await until(async () => (await demoPose()) === "need_hand", "the backend to have the hand up");
    await pressFromElsewhere();
    await waitForSnapshot(shell, "main", `s.myPose === "working"`, { timeout: 15000 });
    await until(async () => (await demoPose()) !== "need_hand", "the backend to have the hand down");
    assert.equal(activeWindow(), otherXid, "lowering the hand leaves the other window in front");
  });

  test("once the key is let go, a press does nothing", async () => {
    await shell.eval("main", `await window.__RDZ_INTERNALS__.invoke("plugin:global-shortcut|unregister", { shortcuts: ["${HOTKEY}"] }); return null;`);
    assert.equal(await registered(), false);
    await shell.request({ op: "hide", window: "main" });
    await pressFromElsewhere();
    await sleep(1500);
    assert.equal(await shell.eval("main", "return document.hidden"), true, "the main window stays hidden");
    assert.equal(activeWindow(), otherXid);
  });

  test("a key another program holds cannot be registered", async () => {
    const holder = probeStream(["grab-key", "<Ctrl><Alt>H"]);
    try {
      await until(() => holder.lines.some((l) => l.grabbed), "the probe to hold the key");
      const answer = await shell.eval(
        "main",
        `try {
           await window.__RDZ_INTERNALS__.invoke("plugin:global-shortcut|register", { shortcuts: ["${HOTKEY}"], handler: 99 });
           return "registered";
         } catch (error) {
           return String(error);
         }`,
      );
      assert.match(answer, /another program holds it/);
      assert.equal(await registered(), false);
      // The holder, not the program, gets the press.
      await pressFromElsewhere();
      await until(() => holder.lines.some((l) => l.pressed), "the holder to see the press");
    } finally {
      holder.child.kill("SIGTERM");
    }
  });
});
