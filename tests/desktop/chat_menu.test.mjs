// A right-click in the main window under the real program: where the page
// takes the press (as the room chat does on another's message, to open its
// own menu), the web view shows no menu of its own; elsewhere it still does.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { Shell } from "./lib/shell.mjs";
import { geometry, popups } from "./lib/screens.mjs";

let shell;

/** Puts a box at the page's top left that takes the right-click or leaves it, and counts the presses it saw. */
async function placeBox(takesPress) {
  await shell.eval(
    "main",
    `document.getElementById("rdz-press-box")?.remove();
     const box = document.createElement("div");
     box.id = "rdz-press-box";
     box.style.cssText = "position:fixed;left:20px;top:20px;width:120px;height:60px;z-index:99999;background:#ddd";
     window.__rdzPresses = 0;
     box.addEventListener("contextmenu", (event) => {
       window.__rdzPresses += 1;
       if (${takesPress}) event.preventDefault();
     });
     document.body.append(box);
     return null;`,
  );
}

async function rightClickBox() {
  const main = geometry(await shell.xid("main"));
  execFileSync("xdotool", ["mousemove", "--sync", String(main.x + 60), String(main.y + 50)]);
  execFileSync("xdotool", ["click", "3"]);
  await shell.waitFor("main", "return window.__rdzPresses === 1");
  await sleep(500);
}

function closeMenus() {
  execFileSync("xdotool", ["key", "Escape"]);
}

describe("a right-click in the main window", () => {
  test("shows the web view's menu where the page leaves the press, and none where the page takes it", async () => {
    shell = await Shell.start();
    try {
      await shell.waitFor("main", `return !!document.querySelector('[data-testid="main-view"]')`, { timeout: 30000 });
      const before = popups().length;
      await placeBox(false);
      await rightClickBox();
      assert.ok(popups().length > before, "the web view's own menu opens where the page does not take the press");
      closeMenus();
      await sleep(300);
      assert.equal(popups().length, before);

      await placeBox(true);
      await rightClickBox();
      assert.equal(popups().length, before, "no menu of the web view where the page takes the press");
    } finally {
      await shell.stop();
    }
  });
});
