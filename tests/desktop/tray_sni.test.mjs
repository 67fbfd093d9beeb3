// The tray item as a StatusNotifierItem (run with scripts/with-desktop and no
// --tray, so no XEmbed tray exists): a test StatusNotifierWatcher
// (python3-dbusmock) on the session bus records the registration, and the
// test plays the panel host over D-Bus: it reads the item and its menu,
// clicks with Activate(x, y) and chooses "Quit" through the menu's Event.
import assert from "node:assert/strict";
import { execFile, execFileSync, spawn } from "node:child_process";
import { once } from "node:events";
import { existsSync, rmSync } from "node:fs";
import path from "node:path";
import { promisify } from "node:util";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { Shell } from "./lib/shell.mjs";

const run = promisify(execFile);
const WATCHER = "org.kde.StatusNotifierWatcher";
const ITEM = "org.kde.StatusNotifierItem";
const MENU = "com.canonical.dbusmenu";
const placeFile = path.join(process.env.XDG_DATA_HOME ?? "", "app.rarederuza.desktop", "main-window.json");

async function call(dest, object, method, ...args) {
  const { stdout } = await run("gdbus", ["call", "--session", "--dest", dest, "--object-path", object, "--method", method,
    "--", ...args.map(String)], { maxBuffer: 16 * 1024 * 1024 });
  return stdout.trim();
}

async function until(check, what, { timeout = 5000 } = {}) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    try {
      const value = await check();
      if (value) return value;
    } catch {}
    await sleep(25);
  }
  throw new Error(`timed out waiting for ${what}`);
}

function geometry(xid) {
  const info = execFileSync("xwininfo", ["-id", String(xid)], { encoding: "utf8" });
  const num = (label) => Number(info.match(new RegExp(`${label}:\\s+(-?\\d+)`))[1]);
  return {
    x: num("Absolute upper-left X"),
    y: num("Absolute upper-left Y"),
    width: num("Width"),
    height: num("Height"),
    mapped: /Map State:\s+IsViewable/.test(info),
  };
}

// The menu's items as [id, label, enabled] from GetLayout's printed reply,
// with the layout's revision.
async function menuLayout(service) {
  const out = await call(service, "/MenuBar", `${MENU}.GetLayout`, 0, -1, "[]");
  const revision = Number(out.match(/^\(uint32 (\d+),/)[1]);
  const items = [...out.matchAll(/<\((\d+), \{([^}]*)\}, @av \[\]\)>/g)].map(([, id, props]) => [
    Number(id),
    props.match(/'label': <'([^']*)'>/)?.[1],
    props.match(/'enabled': <(true|false)>/)?.[1] === "true",
  ]);
  return { revision, items, root: out };
}

describe("tray as a StatusNotifierItem", () => {
  let watcher;
  let shell;
  let service;
  let panelXid;
  const prop = (name) => call(service, "/StatusNotifierItem", "org.freedesktop.DBus.Properties.Get", ITEM, name);

  before(async () => {
    watcher = spawn("/usr/bin/python3", ["-m", "dbusmock", WATCHER, "/StatusNotifierWatcher", WATCHER], { stdio: "ignore" });
    await until(async () => (await call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
      WATCHER)).includes("true"), "the test watcher");
    await call(WATCHER, "/StatusNotifierWatcher", "org.freedesktop.DBus.Mock.AddMethod", WATCHER,
      "RegisterStatusNotifierItem", "s", "", "");

    shell = await Shell.start();
    await shell.waitFor("panel", "return !!window.__RDZ_INTERNALS__");
    await shell.waitFor("main", "return !!window.__RDZ_INTERNALS__");
    panelXid = await shell.xid("panel");
    const calls = await until(async () => {
      const out = await call(WATCHER, "/StatusNotifierWatcher", "org.freedesktop.DBus.Mock.GetMethodCalls",
        "RegisterStatusNotifierItem");
      return out.match(/\[<'([^']+)'>\]/);
    }, "the item's registration");
    service = calls[1];
  });
  after(async () => {
    if (shell) await shell.stop();
    watcher?.kill();
  });

  test("the item registers under a name the program owns and exports its id, title, status, icon and menu", async () => {
    assert.match(service, /^org\.kde\.StatusNotifierItem-\d+-1$/);
    const pid = await call("org.freedesktop.DBus", "/org/freedesktop/DBus",
      "org.freedesktop.DBus.GetConnectionUnixProcessID", service);
    assert.equal(pid, `(uint32 ${shell.child.pid},)`);
    assert.doesNotMatch(shell.stderr, /neither an XEmbed tray/);

    assert.equal(await prop("Id"), "(<'rarederuza-test'>,)");
    assert.equal(await prop("Title"), "(<'Rarederuza'>,)");
    assert.equal(await prop("Status"), "(<'Active'>,)");
    assert.equal(await prop("ItemIsMenu"), "(<false>,)");
    assert.equal(await prop("Menu"), "(<objectpath '/MenuBar'>,)");
    const pixmap = await prop("IconPixmap");
    assert.match(pixmap, /^\(<\[\(96, 96, \[byte /);
    // 96 × 96 pixels of four bytes, the glyph's alpha first in each.
    const bytes = pixmap.match(/0x[0-9a-f]{2}/g);
    assert.equal(bytes.length, 96 * 96 * 4);
    const alphas = new Set(bytes.filter((_, i) => i % 4 === 0));
    assert.ok(alphas.has("0x00") && alphas.has("0xff"), "transparent background and opaque glyph");
  });

  test("the tooltip carries the title, and signing out clears it", async () => {
    const invoke = (name, args) => shell.eval("panel", `return await window.__RDZ_INTERNALS__.invoke(${JSON.stringify(name)}, ${JSON.stringify(args)})`);
    assert.equal(await invoke("set_tray_title", { title: "2 here" }), null);
    assert.equal(await prop("ToolTip"), "(<('', @a(iiay) [], 'Rarederuza', '2 here')>,)");
    assert.equal(await invoke("tray_signed_out", {}), null);
    assert.equal(await prop("ToolTip"), "(<('', @a(iiay) [], 'Rarederuza', '')>,)");
  });

  test("the menu lists the three items and follows the update item's retitling", async () => {
    const before = await menuLayout(service);
    assert.match(before.root, /^\(uint32 \d+, \(0, \{'children-display': <'submenu'>\}, \[/);
    assert.deepEqual(before.items, [
      [1, "Open Rarederuza", true],
      [2, "Check for Updates…", true],
      [3, "Quit", true],
    ]);
    const setReady = (ready) => shell.eval("main", `return await window.__RDZ_INTERNALS__.invoke("set_update_menu", {ready: ${ready}})`);
    assert.equal(await setReady(true), null);
    const retitled = await menuLayout(service);
    assert.equal(retitled.items[1][1], "Restart to Update");
    assert.ok(retitled.revision > before.revision, "a new revision tells the host to reload");
    assert.equal(await call(service, "/MenuBar", `${MENU}.GetProperty`, 2, "label"), "(<'Restart to Update'>,)");
    assert.equal(await setReady(false), null);
    assert.equal((await menuLayout(service)).items[1][1], "Check for Updates…");

    await assert.rejects(call(service, "/MenuBar", `${MENU}.GetLayout`, 7, -1, "[]"), /no menu item 7/);
  });

  // The host reports root-window pixels; the panel hangs from that point,
  // centred, and opens upwards in the lower half, clamped to the screen.
  const clicks = [
    { name: "near the top", at: [500, 30], panel: [350, 30] },
    { name: "in the lower right corner", at: [1900, 1060], panel: [1920 - 300, 1060 - 420] },
  ];
  for (const c of clicks) {
    test(`Activate ${c.name} shows the 300 × 420 panel from that point; a second one hides it`, async () => {
      await call(service, "/StatusNotifierItem", `${ITEM}.Activate`, ...c.at);
      const panel = await until(() => {
        const g = geometry(panelXid);
        return g.mapped && g;
      }, "the panel to show");
      assert.deepEqual([panel.x, panel.y, panel.width, panel.height], [...c.panel, 300, 420]);
      await sleep(350);  // past the guard against a click that took the panel's focus
      await call(service, "/StatusNotifierItem", `${ITEM}.Activate`, ...c.at);
      await until(() => !geometry(panelXid).mapped, "the panel to hide");
    });
  }

  test("SecondaryActivate leaves the panel alone", async () => {
    await sleep(350);
    await call(service, "/StatusNotifierItem", `${ITEM}.SecondaryActivate`, 500, 30);
    await sleep(300);
    assert.equal(geometry(panelXid).mapped, false);
  });

  test("ContextMenu pops the tray menu up at the point, and its Open brings the hidden main window back", async () => {
    await sleep(350);
    await shell.request({ op: "hide", window: "main" });
    await until(async () => !(await shell.windows()).find((w) => w.label === "main").visible, "the main window to hide");
    await call(service, "/StatusNotifierItem", `${ITEM}.ContextMenu`, 600, 40);
    // The menu's own popup window, three items high, with its corner at the point.
    await until(() => /"rarederuza-test": \("rarederuza-test" "Rarederuza-test"\)\s+\d+x\d+\+600\+40 /
      .test(execFileSync("xwininfo", ["-root", "-tree"], { encoding: "utf8" })), "the menu at the point");
    assert.equal(geometry(panelXid).mapped, false, "the secondary click leaves the panel alone");
    execFileSync("xdotool", ["key", "Down", "Return"]);  // the first item, "Open Rarederuza"
    await until(async () => (await shell.windows()).find((w) => w.label === "main").visible, "the main window to show");
  });

  test("choosing Quit in the menu asks the program to exit, which saves the main window's place and ends with 0", async () => {
    rmSync(placeFile, { force: true });
    const exited = once(shell.child, "exit");
    const { items } = await menuLayout(service);
    const quit = items.find(([, label]) => label === "Quit")[0];
    await call(service, "/MenuBar", `${MENU}.Event`, quit, "clicked", "<0>", 0);
    const [code] = await Promise.race([exited, sleep(5000).then(() => [null])]);
    assert.equal(code, 0, `the program ended with ${code}: ${shell.stderr}`);
    // Only the exit request (the first phase of the quit) saves the place;
    // ending the loop directly would not.
    assert.ok(existsSync(placeFile), "the main window's place was saved");
  });
});
