// The overlay window in the real program under Xvfb and openbox: placement,
// focus, drag settling, the layout file across restarts, hover and
// click-through.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { Shell } from "./lib/shell.mjs";

const IDENTIFIER = "app.rarederuza.desktop";
// with-desktop's screen, one display without a model name beyond "screen".
const SCREEN = { width: 1920, height: 1080 };
const DESK = { x: SCREEN.width - 380 - 12, y: SCREEN.height - 190 - 4 };

const run = (...args) => execFileSync(args[0], args.slice(1), { encoding: "utf8" }).trim();

function geometry(xid) {
  const info = run("xwininfo", "-id", String(xid));
  const read = (name) => Number(info.match(new RegExp(`${name}:\\s+(-?\\d+)`))[1]);
  return { x: read("Absolute upper-left X"), y: read("Absolute upper-left Y"), width: read("Width"), height: read("Height") };
}

const activeWindow = () => Number(run("xprop", "-root", "_NET_ACTIVE_WINDOW").match(/0x[0-9a-f]+/)[0]);

async function until(check, what, timeout = 5000) {
  const end = Date.now() + timeout;
  for (;;) {
    let value;
    try {
      value = await check();
    } catch (error) {
      // X tools can catch a window as it is unmapped or reparented.
      if (Date.now() > end) throw error;
    }
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

const invoke = (shell, command, args = {}) =>
  shell.eval(
    "overlay",
    `try { return { ok: await window.__RDZ_INTERNALS__.invoke(${JSON.stringify(command)}, ${JSON.stringify(args)}) }; }
     catch (e) { return { error: String(e) }; }`,
  );

async function layout(shell, args) {
  const answer = await invoke(shell, "overlay_layout", { width: 380, height: 190, rects: [], visible: true, ...args });
  assert.equal(answer.error, undefined, answer.error);
  return answer.ok;
}

// Starts the program on a data directory of its own, with the pages ready
// and the overlay page recording the events it receives.
async function start(dataHome) {
  const shell = await Shell.start({ env: { XDG_DATA_HOME: dataHome } });
  for (const label of ["main", "overlay"]) await shell.waitFor(label, "return !!window.__RDZ_INTERNALS__");
  await shell.waitFor("main", "return document.readyState === 'complete'");
  // The overlay view reports its own layout once when it mounts (signed out,
  // so not visible) and again only when that layout changes, which nothing
  // here does. Let that report land first so the tests' own calls come after it.
  await shell.waitFor("overlay", "return !!document.querySelector('[data-testid=overlay-view]')");
  await sleep(300);
  await shell.eval(
    "overlay",
    `window.__events = [];
     for (const name of ["qm://hover", "qm://overlay-anchor"])
       await window.__RDZ_INTERNALS__.listen(name, (e) => window.__events.push([e.event, e.payload, Date.now()]));
     return true;`,
  );
  return shell;
}

const events = (shell, name) =>
  shell.eval("overlay", `return window.__events.filter((e) => e[0] === ${JSON.stringify(name)}).map((e) => e[1]);`);

describe("the overlay window", () => {
  let dataHome;
  let shell;
  let overlay;
  let main;
  const layoutFile = () => path.join(dataHome, IDENTIFIER, "overlay-layout.json");

  before(async () => {
    dataHome = mkdtempSync(path.join(tmpdir(), "rdz-overlay-"));
    shell = await start(dataHome);
    overlay = await shell.xid("overlay");
    main = await shell.xid("main");
    await until(() => activeWindow() === main, "the main window to have focus");
  });
  after(async () => {
    await shell?.stop();
    rmSync(dataHome, { recursive: true, force: true });
  });

  test("the first layout puts a desk overlay at its default place without taking focus", async () => {
    assert.deepEqual(await layout(shell, {}), { corner: "bottom-right" });
    await until(() => geometry(overlay).x === DESK.x, "the overlay to move");
    assert.deepEqual(geometry(overlay), { ...DESK, width: 380, height: 190 });
    await sleep(300);
    assert.equal(activeWindow(), main, "the main window keeps focus");

    const props = shell.xprop(overlay, "_NET_WM_STATE", "_NET_WM_DESKTOP", "_NET_WM_WINDOW_TYPE", "WM_HINTS");
    assert.match(props, /_NET_WM_STATE_ABOVE/);
    assert.match(props, /_NET_WM_STATE_SKIP_TASKBAR/);
    // openbox shows "sticky" as the all-desktops number.
    assert.match(props, /_NET_WM_STATE_STICKY|_NET_WM_DESKTOP\(CARDINAL\) = 4294967295/);
    assert.match(props, /_NET_WM_WINDOW_TYPE_UTILITY/);
    assert.match(props, /accepts input or input focus: False/);

    // An ordinary layout records nothing, and its own move settles nothing.
    await sleep(500);
    // The view's own hidden report saves the (still empty) file on hiding.
    const recorded = existsSync(layoutFile()) ? JSON.parse(readFileSync(layoutFile(), "utf8")) : { displays: {} };
    assert.deepEqual(recorded, { displays: {} });
    assert.deepEqual(await events(shell, "qm://overlay-anchor"), []);
  });

  test("key focus on lets typing reach the overlay page; off stops it and moves focus nowhere", async () => {
    await layout(shell, {});
    await shell.eval(
      "overlay",
      `const field = document.createElement("input");
       field.id = "probe-field";
       field.style.cssText = "position:fixed;left:0;top:0;width:200px;z-index:99";
       document.body.appendChild(field);
       field.focus();
       return true;`,
    );
    const value = () => shell.eval("overlay", `return document.getElementById("probe-field").value`);

    run("xdotool", "type", "--delay", "30", "no");
    await sleep(300);
    assert.equal(await value(), "", "without key focus the overlay takes no keys");
    assert.equal(activeWindow(), main);

    assert.deepEqual(await invoke(shell, "overlay_set_key_focus", { on: true }), { ok: null });
    await until(() => activeWindow() === overlay, "the overlay to take focus");
    run("xdotool", "type", "--delay", "30", "hi");
    await until(async () => (await value()) === "hi", "the typing to arrive");

    assert.deepEqual(await invoke(shell, "overlay_set_key_focus", { on: false }), { ok: null });
    await sleep(200);
    run("xdotool", "type", "--delay", "30", "xyz");
    await sleep(300);
    assert.equal(await value(), "hi");
    assert.equal(activeWindow(), overlay, "no other window was activated");

    await shell.eval("overlay", `document.getElementById("probe-field").remove(); return true;`);
    run("xdotool", "windowactivate", "--sync", String(main));
    await until(() => activeWindow() === main, "the main window to have focus again");
  });

  test("a move by the window system settles after a pause and is recorded", async () => {
    await layout(shell, {});
    run("xdotool", "windowmove", String(overlay), "300", "200");
    const moved = Date.now();
    await sleep(100);
    assert.deepEqual(await events(shell, "qm://overlay-anchor"), [], "nothing before the pause");
    const anchors = await until(async () => {
      const list = await events(shell, "qm://overlay-anchor");
      return list.length ? list : null;
    }, "the settling");
    assert.ok(Date.now() - moved >= 300);
    assert.deepEqual(anchors, [{ corner: "top-left" }]);
    const file = JSON.parse(readFileSync(layoutFile(), "utf8"));
    assert.equal(file.last, "screen|1920x1080");
    assert.deepEqual(file.displays[file.last], { x: 300, y: 200 });
    assert.deepEqual(await layout(shell, {}), { corner: "top-left" });
  });

  test("hover is reported to the overlay and clicks outside the rectangles reach the window below", async () => {
    assert.deepEqual(await invoke(shell, "overlay_reset_position"), { ok: { corner: "bottom-right" } });
    await layout(shell, { rects: [[0, 0, 100, 100], { x: 150, y: 0, w: 50, h: 50 }] });
    await until(() => geometry(overlay).x === DESK.x, "the overlay to move back");
    // The main window under the overlay's empty corner, recording the clicks
    // it gets. Its size depends on the screen it shows (the sign-in screen is
    // narrow), so it is placed by its own size.
    const below = { x: DESK.x + 300, y: DESK.y + 150 };
    const { width, height } = geometry(main);
    run("xdotool", "windowmove", "--sync", String(main), String(below.x + 20 - width), String(below.y + 20 - height));
    await shell.eval("main", `window.__clicks = []; document.addEventListener("mousedown", (e) => window.__clicks.push([e.screenX, e.screenY])); return true;`);
    await shell.eval("overlay", `window.__clicks = 0; document.addEventListener("mousedown", () => window.__clicks++); return true;`);

    run("xdotool", "mousemove", String(DESK.x + 50), String(DESK.y + 50));
    await until(async () => (await events(shell, "qm://hover")).some((e) => e.index === 0), "hover over rectangle 0");
    run("xdotool", "mousemove", String(DESK.x + 170), String(DESK.y + 20));
    await until(async () => (await events(shell, "qm://hover")).at(-1)?.index === 1, "hover over rectangle 1");
    run("xdotool", "click", "1");
    await sleep(200);
    assert.equal(await shell.eval("overlay", "return window.__clicks"), 1, "a rectangle takes the click");
    assert.deepEqual(await shell.eval("main", "return window.__clicks"), []);

    run("xdotool", "mousemove", String(below.x), String(below.y));
    await until(async () => (await events(shell, "qm://hover")).at(-1)?.index === null, "hover over nothing");
    await sleep(200);
    run("xdotool", "click", "1");
    await until(async () => (await shell.eval("main", "return window.__clicks")).length === 1, "the click below");
    assert.equal(await shell.eval("overlay", "return window.__clicks"), 1);
  });

  test("after a restart the overlay comes back where it was recorded", async () => {
    await layout(shell, {});
    run("xdotool", "windowmove", String(overlay), "420", "260");
    await until(() => existsSync(layoutFile()) && JSON.parse(readFileSync(layoutFile(), "utf8")).displays["screen|1920x1080"]?.x === 420, "the record");
    await shell.stop();

    shell = await start(dataHome);
    overlay = await shell.xid("overlay");
    main = await shell.xid("main");
    assert.deepEqual(await layout(shell, {}), { corner: "top-left" });
    await until(() => geometry(overlay).x === 420, "the overlay to come back");
    assert.deepEqual(geometry(overlay), { x: 420, y: 260, width: 380, height: 190 });
  });
});
