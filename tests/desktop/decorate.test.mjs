// Decorate mode under the real program, with real pointer input: Maya, who
// started the Greenhouse, drags a base item from the catalogue rail onto the
// floor with the X pointer (press, moves, release), and turns the wheel over
// her selected drawn lamp, which saves one new scale.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { control, openRoomPage, rpcAs } from "./lib/backend.mjs";
import { signedInProgram } from "./lib/program.mjs";
import { geometry, saveScreenOf } from "./lib/screens.mjs";

const MAYA = "maya@rarederuza.test";
const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const LAMP = "30000000-0000-4000-8000-000000000001";
const xdotool = (...args) => execFileSync("xdotool", args.map(String));

/** The centre of the first element matching `selector`, in the window, once it is in view. */
const centreOf = (selector) => `
  const el = document.querySelector(${JSON.stringify(selector)});
  if (!el) return false;
  el.scrollIntoView({ block: "nearest" });
  const r = el.getBoundingClientRect();
  return JSON.stringify({ x: r.left + r.width / 2, y: r.top + r.height / 2 });`;

const things = async () =>
  rpcAs(MAYA, "list_room_decor_v2", { p_room: GREENHOUSE });

describe("decorating with the X pointer", () => {
  let program;
  let shell;
  let window;

  before(async () => {
    program = await signedInProgram({ seed: () => control("/auth", { emailCodeResendSeconds: 0 }), email: MAYA });
    ({ shell } = program);
    await openRoomPage(shell, GREENHOUSE, "The Greenhouse");
    window = geometry(await shell.xid("main"));
  });
  after(() => program?.close());

  /** Moves the X pointer to a point of the main window. */
  const pointTo = ({ x, y }) =>
    xdotool(
      "mousemove",
      "--sync",
      Math.round(window.x + x),
      Math.round(window.y + y),
    );
  const at = async (selector) =>
    JSON.parse(
      await shell.waitFor("main", centreOf(selector), { timeout: 20000 }),
    );

  test("a base item dragged from the rail onto the floor is placed there", async () => {
    pointTo(await at('button[aria-label="Room actions"]'));
    xdotool("click", "1");
    await shell.waitFor(
      "main",
      `const m = [...document.querySelectorAll('[role="menuitem"]')].find((i) => i.textContent.includes("Decorate room"));
       if (!m) return false; m.click(); return true;`,
      { timeout: 20000 },
    );
    await shell.waitFor(
      "main",
      `return document.querySelector('aside[aria-label="Decor catalog"]')?.innerText.includes("7/24")`,
      {
        timeout: 20000,
      },
    );
    const before = await things();
    const bonsai = await at(
      'aside[aria-label="Decor catalog"] .decor-rail-item img[src*="bonsai"]',
    );
    const stage = JSON.parse(
      await shell.eval(
        "main",
        `const r = document.querySelector(".room-scene-stage").getBoundingClientRect();
         return JSON.stringify({ left: r.left, top: r.top, width: r.width, height: r.height });`,
      ),
    );
    // Into the open floor in front of the back row, left of the front desk.
    const wallY = 0.45 * stage.height;
    const frontY = stage.height - 80;
    const target = {
      x: stage.left + 0.4 * stage.width,
      y: stage.top + wallY + 0.62 * (frontY - wallY),
    };
    pointTo(bonsai);
    xdotool("mousedown", "1");
    for (let i = 1; i <= 10; i++) {
      pointTo({
        x: bonsai.x + ((target.x - bonsai.x) * i) / 10,
        y: bonsai.y + ((target.y - bonsai.y) * i) / 10,
      });
      await sleep(30);
    }
    await shell.waitFor(
      "main",
      `return !!document.querySelector('[data-testid="decorate-ghost"]')`,
    );
    await sleep(300);
    saveScreenOf(await shell.xid("main"), "decorate/desktop-dragging");
    xdotool("mouseup", "1");
    await shell.waitFor(
      "main",
      `return document.querySelector('aside[aria-label="Decor catalog"]')?.innerText.includes("8/24")`,
      {
        timeout: 20000,
      },
    );
    // The count shows the placement at once; the backend has it a moment later.
    let placed = [];
    for (let i = 0; i < 100 && placed.length === 0; i++) {
      placed = (await things()).filter(
        (row) => !before.some((b) => b.id === row.id),
      );
      if (placed.length === 0) await sleep(100);
    }
    assert.equal(placed.length, 1);
    assert.equal(placed[0].item_key, "bonsai");
    assert.ok(Math.abs(placed[0].y - 0.62) < 0.05, `at depth ${placed[0].y}`);
  });

  test("wheel clicks over the selected drawn lamp save one scale", async () => {
    const lamp = (await things()).find((row) => row.custom_item_id === LAMP);
    const hit = await at(`[data-decor-hit="${lamp.id}"]`);
    pointTo(hit);
    xdotool("click", "1");
    await shell.waitFor(
      "main",
      `return document.querySelector('[role="toolbar"][aria-label="Decorate"]')?.innerText.includes("Cat lava lamp")`,
    );
    // Button 4 is the wheel turned up: bigger.
    for (let i = 0; i < 3; i++) xdotool("click", "4");
    let row;
    for (let i = 0; i < 100; i++) {
      row = (await things()).find((r) => r.id === lamp.id);
      if (row.scale > lamp.scale) break;
      await sleep(100);
    }
    assert.ok(row.scale > lamp.scale, `scale ${row.scale} after ${lamp.scale}`);
    await sleep(1000);
    const saves = await shell.eval(
      "main",
      `return performance.getEntriesByType("resource").filter((e) => e.name.includes("/rpc/update_custom_decor")).length`,
    );
    assert.equal(saves, 1);
    assert.equal(
      (await things()).find((r) => r.id === lamp.id).scale,
      row.scale,
    );
    saveScreenOf(await shell.xid("main"), "decorate/desktop-resized");
  });
});
