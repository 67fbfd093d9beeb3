// The rail's room menu under the real program: a right-click on a room row
// (xdotool's button 3 through the X server) opens the page's own menu and
// no menu of the web view; on a row near the window's bottom edge the menu
// moves up to stay inside the window.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { DEMO, control } from "./lib/backend.mjs";
import { signedInProgram } from "./lib/program.mjs";
import { geometry, popups, saveScreenOf } from "./lib/screens.mjs";

const ROOMS = ["Atlas", "Birch", "Cedar", "Dune", "Ember"].map((name, i) => ({
  id: `10000000-0000-4000-8000-0000000000e${i}`,
  name: `${name} room`,
  theme: "tatami",
  seat_count: 5,
  started_by: DEMO.id,
  invite_code: `RLM${"23456"[i]}QP`,
}));

const ROW_BOX = (name) => `
  const row = [...document.querySelectorAll('nav[aria-label="Rarederuza"] .frame-room')]
    .find((li) => li.querySelector(".frame-room-name")?.textContent === ${JSON.stringify(name)});
  if (!row) return null;
  const b = row.querySelector("button").getBoundingClientRect();
  return { left: b.left, top: b.top, width: b.width, height: b.height, innerWidth, innerHeight };`;

const MENU_BOX = (name) => `
  const menu = document.querySelector('[role="menu"][aria-label=${JSON.stringify(`${name} room menu`)}]');
  if (!menu) return null;
  const b = menu.getBoundingClientRect();
  if (b.height === 0) return null;
  return { left: b.left, top: b.top, right: b.right, bottom: b.bottom, items: [...menu.querySelectorAll('[role="menuitem"]')].map((i) => i.textContent) };`;

describe("the rail's room menu under the real program", () => {
  let program;
  let shell;

  before(async () => {
    program = await signedInProgram({
      seed: async () => {
        await control("/rows", { table: "rooms", rows: ROOMS });
        await control("/rows", { table: "room_members", rows: ROOMS.map((r) => ({ room_id: r.id, user_id: DEMO.id, seat: 0 })) });
      },
    });
    ({ shell } = program);
    await shell.waitFor("main", `return document.querySelectorAll('nav[aria-label="Rarederuza"] .frame-room').length === 6`, { timeout: 20000 });
  });
  after(() => program?.close());

  async function rightClick(name, { nearBottom = false } = {}) {
    const box = await shell.waitFor("main", ROW_BOX(name));
    const main = geometry(await shell.xid("main"));
    const x = Math.round(box.left + box.width / 2);
    const y = Math.round(nearBottom ? box.top + box.height - 4 : box.top + box.height / 2);
    execFileSync("xdotool", ["mousemove", "--sync", String(main.x + x), String(main.y + y)]);
    execFileSync("xdotool", ["click", "3"]);
    return { x, y, innerWidth: box.innerWidth, innerHeight: box.innerHeight };
  }

  test("a right-click on a room row opens the room menu and not the web view's own", async () => {
    const before = popups().length;
    await rightClick("The Greenhouse");
    const menu = await shell.waitFor("main", MENU_BOX("The Greenhouse"));
    assert.deepEqual(menu.items.slice(-2), ["Mute chat", "Leave room"]);
    await sleep(500);
    assert.equal(popups().length, before, "no menu of the web view beside the page's");
    saveScreenOf(await shell.xid("main"), "rail/desktop-menu");
    execFileSync("xdotool", ["key", "Escape"]);
    await shell.waitFor("main", `return !document.querySelector('[role="menu"]')`);
  });

  test("near the window's bottom edge the menu moves up and stays inside the window", async () => {
    // The lowest row the window shows whole.
    let low = null;
    for (const room of ROOMS) {
      const box = await shell.eval("main", ROW_BOX(room.name));
      if (box && box.top + box.height <= box.innerHeight - 4) low = room.name;
    }
    assert.ok(low, "a row near the bottom");
    const at = await rightClick(low, { nearBottom: true });
    const menu = await shell.waitFor("main", MENU_BOX(low));
    const height = menu.bottom - menu.top;
    assert.ok(at.y + height > at.innerHeight, "opened below the pointer the menu would leave the window");
    assert.ok(menu.top >= 0 && menu.left >= 0, JSON.stringify(menu));
    assert.ok(menu.bottom <= at.innerHeight && menu.right <= at.innerWidth, JSON.stringify({ menu, at }));
    saveScreenOf(await shell.xid("main"), "rail/desktop-menu-edge");
    execFileSync("xdotool", ["key", "Escape"]);
  });
});
