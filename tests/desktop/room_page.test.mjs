// The room page under the real program and the local backend: a picture of
// the page with its scene, side column and chat; a real pointer drag on the
// column's splitter; and the chosen layout and column width still there
// after the program restarts.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { seemOnline } from "../../web/e2e/lib/network.mjs";
import { SIGNED_IN, openRoomPage } from "./lib/backend.mjs";
import { signedInProgram } from "./lib/program.mjs";
import { geometry, saveScreenOf } from "./lib/screens.mjs";

const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const SPLITTER = `document.querySelector('[role="separator"][aria-label="Resize the chat column"]')`;
const LAYOUT = `return document.querySelector(".room-page")?.dataset.layout ?? null;`;
const SIDE_READY = `return !!document.querySelector('[aria-label="Today and your rooms"] [aria-label^="Message"]');`;

const openRoom = (shell) => openRoomPage(shell, GREENHOUSE, "The Greenhouse");

/** Picks a layout from the column's "Chat layout" menu, opened from the keyboard as its trigger takes it. */
async function chooseLayout(shell, label) {
  await shell.waitFor(
    "main",
    `const item = [...document.querySelectorAll('[role="menuitemcheckbox"]')].find((i) => i.textContent.includes(${JSON.stringify(label)}));
     if (item) { item.click(); return true; }
     const trigger = [...document.querySelectorAll('[aria-label="Today and your rooms"] button')].find((b) => b.textContent.trim() === "Chat layout");
     trigger?.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
     return false;`,
    { timeout: 10000, interval: 200 },
  );
}

describe("the room page in the main window", () => {
  let shell;
  let program;

  before(async () => {
    seemOnline();
    program = await signedInProgram({ dataHome: "rdz-room-page-" });
    ({ shell } = program);
    await openRoom(shell);
  });
  after(() => program?.close());

  test("shows the scene, the side column and the chat", async () => {
    await shell.waitFor("main", SIDE_READY, { timeout: 20000 });
    assert.equal(await shell.eval("main", LAYOUT), "side");
    // Brought forward and painted before the picture is taken.
    const xid = await shell.xid("main");
    execFileSync("xdotool", ["windowactivate", "--sync", String(xid)]);
    await sleep(1000);
    saveScreenOf(xid, "room-page/desktop-room-page");
  });

  test("a real pointer drag on the column splitter widens the column", async () => {
    // The signed-in window leaves the column a little room to grow beside a stage of its least width.
    await shell.waitFor("main", `return Number(${SPLITTER}?.getAttribute("aria-valuemax")) >= 310;`, { timeout: 10000 });
    await sleep(300);
    const box = await shell.eval(
      "main",
      `const r = ${SPLITTER}.getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2 };`,
    );
    const xid = await shell.xid("main");
    const main = geometry(xid);
    const x = Math.round(main.x + box.x);
    const y = Math.round(main.y + box.y);
    execFileSync("xdotool", ["windowactivate", "--sync", String(xid)]);
    execFileSync("xdotool", [
      "mousemove",
      "--sync",
      String(x),
      String(y),
      "mousedown",
      "1",
    ]);
    for (let step = 1; step <= 5; step++) execFileSync("xdotool", ["mousemove", "--sync", String(x - step * 2), String(y)]);
    execFileSync("xdotool", ["mouseup", "1"]);
    // The width is stored once the button is let go.
    await shell.waitFor("main", `return localStorage.getItem("rarederuza.homeSideWidth") !== null;`, { timeout: 10000 });
    const width = await shell.eval("main", `return Number(${SPLITTER}.getAttribute("aria-valuenow"));`);
    const seen = await shell.eval("main", `return { innerWidth: window.innerWidth, max: ${SPLITTER}.getAttribute("aria-valuemax") };`);
    assert.equal(width, 310, `pressed at ${x},${y} in a window of ${JSON.stringify(main)}; the page saw ${JSON.stringify(seen)}`);
    assert.equal(
      await shell.eval(
        "main",
        `return localStorage.getItem("rarederuza.homeSideWidth")`,
      ),
      "310",
    );
    const drawn = await shell.eval(
      "main",
      `return document.querySelector('[aria-label="Today and your rooms"]').getBoundingClientRect().width;`,
    );
    assert.ok(Math.abs(drawn - 310) <= 1, `the column is ${drawn} px wide`);
  });

  test("the chosen layout and the column width survive a restart", async () => {
    await chooseLayout(shell, "Chat below the room");
    await shell.waitFor(
      "main",
      `return document.querySelector(".room-page")?.dataset.layout === "below";`,
      { timeout: 10000 },
    );

    shell = await program.restart();
    await shell.waitFor("main", SIGNED_IN, { timeout: 30000 });
    await openRoom(shell);
    await shell.waitFor(
      "main",
      `return document.querySelector(".room-page")?.dataset.layout === "below";`,
      { timeout: 20000 },
    );
    await sleep(600);
    saveScreenOf(
      await shell.xid("main"),
      "room-page/desktop-below-after-restart",
    );

    assert.equal(await shell.eval("main", `return localStorage.getItem("rarederuza.homeSideWidth")`), "310");
    await chooseLayout(shell, "Chat beside the room");
    const width = await shell.waitFor("main", `const s = ${SPLITTER}; return s ? Number(s.getAttribute("aria-valuenow")) : false;`, {
      timeout: 10000,
    });
    assert.equal(width, 310);
  });
});
