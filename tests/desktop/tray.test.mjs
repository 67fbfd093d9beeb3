// The tray item in a real XEmbed tray (run with scripts/with-desktop --tray):
// its click opens the panel under it, losing focus closes the panel, and its
// menu's Quit goes through the two-phase quit.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { once } from "node:events";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { Shell } from "./lib/shell.mjs";

const x = (cmd, ...args) => execFileSync(cmd, args, { encoding: "utf8" });

// Absolute geometry and map state of a window, from xwininfo.
function geometry(xid) {
  const info = x("xwininfo", "-id", String(xid));
  const num = (label) => Number(info.match(new RegExp(`${label}:\\s+(-?\\d+)`))[1]);
  return {
    x: num("Absolute upper-left X"),
    y: num("Absolute upper-left Y"),
    width: num("Width"),
    height: num("Height"),
    mapped: /Map State:\s+IsViewable/.test(info),
  };
}

// The status icon's own window: GTK names its class after the icon's id.
async function trayIconWindow() {
  for (let i = 0; i < 100; i++) {
    try {
      const ids = x("xdotool", "search", "--classname", "^tray$").trim().split("\n").filter(Boolean);
      for (const id of ids) {
        const g = geometry(id);
        if (g.mapped && g.width > 1) return { id, ...g };
      }
    } catch {}
    await sleep(50);
  }
  throw new Error("the tray icon never appeared in the tray");
}

// A real pointer click (XTEST), as the user makes it.
function clickAt(windowId, button) {
  x("xdotool", "mousemove", "--window", String(windowId), "6", "6");
  x("xdotool", "click", String(button));
}

async function until(check, { timeout = 5000 } = {}) {
  const end = Date.now() + timeout;
  let failure;
  while (Date.now() < end) {
    try {
      const value = await check();
      if (value) return value;
    } catch (error) {
      // X tools can catch a window as it is unmapped or reparented.
      failure = error;
    }
    await sleep(25);
  }
  throw failure ?? new Error(`timed out waiting for ${check}`);
}

describe("tray and panel", () => {
  let shell;
  let icon;
  let panelXid;

  before(async () => {
    shell = await Shell.start();
    await shell.waitFor("panel", "return !!window.__RDZ_INTERNALS__");
    await shell.waitFor("main", "return !!window.__RDZ_INTERNALS__");
    icon = await trayIconWindow();
    // Let the tray finish embedding and the windows settle before clicking.
    await sleep(1000);
    panelXid = await shell.xid("panel");
  });
  after(async () => {
    if (shell) await shell.stop();
  });

  test("a left click shows the 300 × 420 panel under the icon, a second one hides it", async () => {
    clickAt(icon.id, 1);
    const panel = await until(() => {
      const g = geometry(panelXid);
      return g.mapped && g;
    });
    assert.equal(panel.width, 300);
    assert.equal(panel.height, 420);
    assert.equal(panel.y, icon.y + icon.height, "the panel's top touches the icon's bottom");
    const screenWidth = Number(x("xdotool", "getdisplaygeometry").split(" ")[0]);
    const centred = Math.round(icon.x + icon.width / 2 - 150);
    assert.equal(panel.x, Math.min(Math.max(centred, 0), screenWidth - 300));

    await sleep(350);  // past the guard against the click that takes focus
    clickAt(icon.id, 1);
    await until(() => !geometry(panelXid).mapped);
  });

  test("focusing another window announces the close and unmaps the panel about 400 ms later", async () => {
    await sleep(350);
    clickAt(icon.id, 1);
    await until(() => geometry(panelXid).mapped);
    await until(async () => (await shell.eval("panel", "return document.hasFocus()")));
    await shell.eval(
      "panel",
      `window.__closing = [];
       await window.__RDZ_INTERNALS__.listen("qm://panel-closing", () => window.__closing.push(performance.now()));
       return null;`,
    );
    const started = Date.now();
    x("xdotool", "windowactivate", "--sync", String(await shell.xid("main")));
    await until(() => !geometry(panelXid).mapped, { timeout: 3000 });
    const ms = Date.now() - started;
    // The panel view plays its 150 ms closing motion and hides itself; the
    // native close 400 ms after the focus loss is the latest it can happen.
    assert.ok(ms >= 100 && ms < 1500, `unmapped after ${ms} ms`);
    assert.equal(await shell.eval("panel", "return window.__closing.length"), 1);
  });

  test("hide_panel and set_tray_title answer the panel page", async () => {
    assert.equal(await shell.eval("panel", `return await window.__RDZ_INTERNALS__.invoke("hide_panel")`), null);
    assert.equal(
      await shell.eval("panel", `return await window.__RDZ_INTERNALS__.invoke("set_tray_title", {title: "2 here"})`),
      null,
    );
    assert.equal(await shell.eval("panel", `return await window.__RDZ_INTERNALS__.invoke("tray_signed_out")`), null);
  });

  test("the menu's Quit runs the two-phase quit", async () => {
    await shell.eval(
      "main",
      `await window.__RDZ_INTERNALS__.listen("system-quit", () => {
         setTimeout(() => window.__RDZ_INTERNALS__.invoke("quit_ready"), 100);
       });
       return null;`,
    );
    const exited = once(shell.child, "exit");
    clickAt(icon.id, 3);
    await sleep(300);  // the menu opens on the press
    // Up from no selection picks the last item, "Quit".
    x("xdotool", "key", "Up", "Return");
    const [code] = await Promise.race([exited, sleep(5000).then(() => [null])]);
    assert.equal(code, 0, `the program ended with ${code}: ${shell.stderr}`);
  });
});
