// The tray panel view under the real program, against the local backend: it
// shows the room from the main window's snapshot, its focus control reaches
// the main window's engine, and its Quit runs the two-phase quit.
import assert from "node:assert/strict";
import { once } from "node:events";
import { after, before, describe, test } from "node:test";

import { UI, demoSeat, followInPage, rpcAsDemo, sendFrom, signInWithCode, waitForSnapshot } from "./lib/backend.mjs";
import { backendForProgram } from "./lib/program.mjs";
import { Shell, SIGN_OFF_MISSED } from "./lib/shell.mjs";

// One backend for the file; each describe block starts the program itself.
let world;
before(async () => {
  world = await backendForProgram();
});
after(() => world?.close());

const panelText = "return document.querySelector('[data-testid=\"panel-view\"]')?.textContent ?? ''";
const names = "return [...document.querySelectorAll('.panel-person-name')].map((n) => n.textContent)";
const clickPanel = (name) => `${UI} const b = button(${JSON.stringify(name)}); if (!b || b.disabled) return false; b.click(); return true;`;

describe("the tray panel", () => {
  let shell;
  before(async () => {
    shell = await Shell.start();
    await signInWithCode(shell);
    await followInPage(shell, "panel");
    await shell.request({ op: "show", window: "panel" });
    await waitForSnapshot(shell, "panel", `s.auth === "signed_in" && s.room && s.buddies.length > 0`, { timeout: 20000 });
  });
  after(async () => {
    await shell?.stop();
  });

  test("shows the room's people from the snapshot, the user among them once seated", async () => {
    await sendFrom(shell, "panel", { type: "sit_down" });
    await waitForSnapshot(shell, "panel", `s.mySeat === "seated" && s.myVisitJoinedAt && s.buddies.some((b) => b.isMe)`, { timeout: 15000 });
    assert.equal(await demoSeat(), "seated");

    // The people the backend has at a desk are the ones the panel lists.
    const members = await rpcAsDemo("get_room_members");
    const here = members.filter((m) => m.status !== "out");
    const expected = here.map((m) => (m.is_me ? `${m.name} (you)` : m.name)).sort();
    assert.ok(expected.length >= 2 && expected.length <= 5, `fixture has ${expected.length} people here`);
    const shown = await shell.waitFor("panel", `const n = [...document.querySelectorAll('.panel-person-name')].map((e) => e.textContent); return n.length === ${expected.length} && n;`);
    assert.deepEqual([...shown].sort(), expected);

    const snapshot = await shell.eval("panel", "return window.__snaps.at(-1).s");
    assert.deepEqual(snapshot.buddies.map((b) => b.userId).sort(), here.map((m) => m.user_id).sort());
    const text = await shell.eval("panel", panelText);
    assert.ok(text.includes(snapshot.room.name), text);
    assert.ok(text.includes(`${snapshot.hereCount} here`), text);
    assert.ok(!(await shell.eval("panel", names)).some((n) => n === "Someone"));
  });

  test("Focus 25 starts a 25-minute focus session in the main window's engine", async () => {
    await waitForSnapshot(shell, "panel", `s.mySeat === "seated" && !s.myFocus`);
    const pressedAt = Date.now();
    await shell.waitFor("panel", clickPanel("Focus 25"));
    const focus = await waitForSnapshot(shell, "panel", `s.myFocus`, { timeout: 10000 }).then(() => shell.eval("panel", "return window.__snaps.at(-1).s"));
    const started = Date.parse(focus.myFocus.started);
    const until = Date.parse(focus.myFocus.until);
    assert.ok(Math.abs(started - pressedAt) < 10000, `started ${focus.myFocus.started}`);
    assert.equal(until - started, 25 * 60 * 1000);
    const me = focus.buddies.find((b) => b.isMe);
    assert.equal(me.focusing, true);
    // The panel's own block now counts the session down with its End control.
    await shell.waitFor("panel", `${UI} return document.querySelector('.panel-focus')?.textContent.includes("Focusing") && !!button("End")`);
  });

  test("Quit asks the main window first: the user is stood up, then the program ends with 0", async () => {
    assert.equal(await demoSeat(), "seated");
    await shell.waitFor("panel", `${UI} return !!button("Quit")`);
    const exited = once(shell.child, "close");
    // Clicked after the answer leaves: the program may be gone right after.
    await shell.eval("panel", `${UI} const b = button("Quit"); setTimeout(() => b.click(), 0); return true;`);
    const [code] = await exited;
    assert.equal(code, 0);
    // Before the shell's own 1.5 s deadline: the main window answered quit_ready.
    assert.ok(!shell.stderr.includes(SIGN_OFF_MISSED), "the main window signed off");
    assert.equal(await demoSeat(), "out", "the main window's engine closed the visit on system-quit");
  });
});
