// The settings page under the real program: "Show notifications" asks the
// desktop (refused without a notification server, granted with one), the
// hotkey switch lets Ctrl+Alt+H go and takes it back (and names a key another
// program holds), "Buddies on screen" unmaps and maps the overlay, "Reset
// position" puts it back in its corner, the legal links reach a stand-in
// opener, Google links through the stand-in browser's hand-off, and deleting
// the account clears the keyring and shows sign-in.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { chmodSync, existsSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { seemOnline } from "../../web/e2e/lib/network.mjs";
import { KEYRING, UI, control, followInPage, railClick, secretTool, sendFrom, signInWithCode, waitForSnapshot } from "./lib/backend.mjs";
import { NotifyBus } from "./lib/notifyServer.mjs";
import { activeWindow, otherWindow } from "./lib/otherWindow.mjs";
import { probeStream } from "./lib/probe.mjs";
import { backendForProgram } from "./lib/program.mjs";
import { geometry, saveScreenOf } from "./lib/screens.mjs";
import { until } from "./lib/until.mjs";

const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const HOTKEY = "Ctrl+Alt+H";
// The test build's legal address (cmake/settings.cmake).
const LEGAL = "https://rarederuza.app/legal";
// with-desktop's screen and the overlay's first corner, bottom-right, with its margins.
const SCREEN = { width: 1920, height: 1080 };
const CORNER = { right: SCREEN.width - 12, bottom: SCREEN.height - 4 };

/** A switch of the settings page by the start of its label: [checked, disabled], or false while it is not there. */
const SWITCH = (name) => `
  const label = [...document.querySelectorAll(".settings-page label")].find((l) => l.textContent.trim().startsWith(${JSON.stringify(name)}));
  const input = label?.querySelector('input[role="switch"]');`;

describe("the settings page under the real program", () => {
  let program;
  let dir;
  let notify;
  let shell;
  let other;
  let otherXid;
  const opened = () => {
    const file = path.join(dir, "opened");
    return existsSync(file) ? readFileSync(file, "utf8").split("\n").filter(Boolean) : [];
  };

  const switchState = (name) =>
    shell.eval("main", `${SWITCH(name)} return input ? [input.checked, input.disabled] : false;`);
  async function flip(name) {
    await shell.waitFor("main", `${SWITCH(name)} if (!input || input.disabled) return false; input.click(); return true;`, {
      timeout: 20000,
    });
  }
  const pageText = (text) =>
    shell.waitFor("main", `return document.querySelector(".settings-page")?.textContent.includes(${JSON.stringify(text)}) ?? false;`, {
      timeout: 20000,
    });
  const registered = () =>
    shell.eval("main", `return await window.__RDZ_INTERNALS__.invoke("plugin:global-shortcut|is_registered", { shortcut: "${HOTKEY}" });`);

  async function pressFromElsewhere() {
    await other.press("ctrl+alt+h");
  }

  /** The main window in front and painted, scrolled to the element `selector` names, then its picture. */
  async function shoot(selector, name) {
    await shell.request({ op: "show", window: "main" });
    const main = await shell.xid("main");
    execFileSync("xdotool", ["windowactivate", "--sync", String(main)]);
    await shell.eval("main", `document.querySelector(${JSON.stringify(selector)})?.scrollIntoView({ block: "start" }); return true;`);
    await shell.eval("main", "await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))); return null;");
    await sleep(1500);
    saveScreenOf(main, name);
  }

  async function openSettings() {
    await railClick(shell, "Settings", { timeout: 20000 });
    await shell.waitFor("main", `return !!document.querySelector(".settings-page [data-settings-panel='notifications']")`, { timeout: 20000 });
  }

  before(async () => {
    seemOnline();
    program = await backendForProgram({ dataHome: "rdz-settings-" });
    dir = program.dataHome;
    // The stand-in opener records each address; a sign-in page it visits as a browser would, following its redirects.
    writeFileSync(
      path.join(dir, "xdg-open"),
      `#!/bin/sh
printf '%s\\n' "$1" >> "${dir}/opened"
case "$1" in *"/auth/v1/"*) curl -sS -L --max-time 60 -o /dev/null "$1" >/dev/null 2>&1 & ;; esac
`,
    );
    chmodSync(path.join(dir, "xdg-open"), 0o755);
    notify = program.alongside(new NotifyBus(dir));
    // The desktop's own bus, where the keyring lives; no notification server on it yet.
    const bus = await notify.start({ shared: true });
    shell = await program.start({ env: { DBUS_SESSION_BUS_ADDRESS: bus, PATH: `${dir}:${process.env.PATH}` } });
    await signInWithCode(shell);
    await followInPage(shell, "main");
    await waitForSnapshot(shell, "main", `s.auth === "signed_in" && s.room?.id === ${JSON.stringify(GREENHOUSE)}`, { timeout: 20000 });
    other = await otherWindow("rdz-settings-other");
    otherXid = other.xid;
    await openSettings();
  });
  after(async () => {
    other?.close();
    await program?.close();
  });

  test("Show notifications stays off with the desktop's refusal until a notification server runs", async () => {
    await until(async () => (await switchState("Show notifications"))?.[0] === true, "notifications on by default");
    await flip("Show notifications");
    await until(async () => (await switchState("Show notifications"))?.[0] === false, "notifications off");
    await flip("Show notifications");
    await pageText("Your desktop has not allowed notifications for Rarederuza. Allow them in your system settings, then turn this on.");
    assert.deepEqual(await switchState("Show notifications"), [false, false]);
    assert.equal(await shell.eval("main", `return JSON.parse(localStorage.getItem("rarederuza.notifyPrefs")).enabled`), false);
    await shoot("[data-settings-panel='notifications']", "settings/desktop-notifications-refused");

    await notify.startServer();
    await flip("Show notifications");
    await until(async () => (await switchState("Show notifications"))?.[0] === true, "notifications on with a server");
    assert.equal(await shell.eval("main", `return JSON.parse(localStorage.getItem("rarederuza.notifyPrefs")).enabled`), true);
  });

  test("the hotkey switch lets Ctrl+Alt+H go and takes it back", async () => {
    await sendFrom(shell, "main", { type: "sit_down" });
    await waitForSnapshot(shell, "main", `s.mySeat === "seated"`, { timeout: 15000 });
    await until(registered, "the frame to hold the hotkey", 15000);
    await flip("Mark me stuck from any app");
    await until(async () => (await registered()) === false, "the hotkey let go");
    assert.equal(await shell.eval("main", `return localStorage.getItem("shortcuts.handHotkey")`), "0");
    await shell.request({ op: "hide", window: "main" });
    await pressFromElsewhere();
    await sleep(1500);
    assert.equal(await shell.eval("main", "return document.hidden"), true, "the main window stays hidden");
    assert.equal(activeWindow(), otherXid);

    await flip("Mark me stuck from any app");
    await until(registered, "the hotkey held again", 15000);
    await pressFromElsewhere();
    const main = await shell.xid("main");
    await until(() => activeWindow() === main, "the hotkey to bring the main window forward", 15000);
    await shell.waitFor("main", `return !!document.querySelector('[role="dialog"][aria-label="Update your status"]')`, { timeout: 15000 });
    await shell.eval("main", `document.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true })); return true;`);
  });

  test("a key another program holds shows why the switch could not take it", async () => {
    await openSettings();
    await flip("Mark me stuck from any app");
    await until(async () => (await registered()) === false, "the hotkey let go");
    const holder = probeStream(["grab-key", "<Ctrl><Alt>H"]);
    try {
      await until(() => holder.lines.some((l) => l.grabbed), "the probe to hold the key");
      await flip("Mark me stuck from any app");
      await pageText("Could not register the hotkey. Another app may be using it.");
      assert.equal(await registered(), false);
      await shoot("#settings-shortcuts", "settings/desktop-hotkey-taken");
    } finally {
      holder.child.kill("SIGTERM");
    }
  });

  test("Buddies on screen unmaps the overlay and brings it back; Reset position returns it to its corner", async () => {
    const overlay = await shell.xid("overlay");
    await until(() => geometry(overlay).mapped, "the overlay on screen", 15000);
    await flip("Buddies on screen");
    await until(() => !geometry(overlay).mapped, "the overlay unmapped", 15000);
    await flip("Buddies on screen");
    await until(() => geometry(overlay).mapped, "the overlay back", 15000);

    execFileSync("xdotool", ["windowmove", "--sync", String(overlay), "300", "200"]);
    await until(() => geometry(overlay).x === 300, "the overlay moved away");
    const away = geometry(overlay);
    assert.notEqual(away.x + away.width, CORNER.right);
    // Past the drag's settling, so the move is the overlay's place before the reset.
    await sleep(800);
    await shell.waitFor("main", `${UI} const b = button("Reset position"); if (!b) return false; b.click(); return true;`);
    await until(() => {
      const g = geometry(overlay);
      return g.x + g.width === CORNER.right && g.y + g.height === CORNER.bottom;
    }, "the overlay back in its corner", 15000);
  });

  test("the account block's legal links reach the desktop's opener", async () => {
    await shell.waitFor("main", `${UI} const b = button("Privacy Policy"); if (!b) return false; b.click(); return true;`);
    await until(() => opened().length === 1, "the opener called with the privacy page");
    await shell.waitFor("main", `${UI} const b = button("Terms"); if (!b) return false; b.click(); return true;`);
    await until(() => opened().length === 2, "the opener called with the terms page");
    assert.deepEqual(opened(), [`${LEGAL}/privacy`, `${LEGAL}/terms`]);
    await shoot(".settings-page", "settings/desktop-page");
  });

  test("Google links through the browser hand-off", async () => {
    const row = (name) =>
      `[...document.querySelectorAll(".settings-method")].find((r) => r.querySelector(".settings-method-name")?.textContent === ${JSON.stringify(name)})`;
    await control("/identity", { provider: "google", email: "dana.google@example.test" });
    await shell.waitFor("main", `const b = ${row("Google")}?.querySelector("button"); if (!b || b.disabled) return false; b.click(); return true;`, {
      timeout: 20000,
    });
    await shell.waitFor("main", `return ${row("Google")}?.textContent.includes("Linked") ?? false;`, { timeout: 30000 });
    assert.ok(opened().some((address) => address.includes("/auth/v1/")), "the sign-in page went to the browser");
    assert.equal(await shell.eval("main", `return ${row("Apple")}?.querySelector("button")?.textContent ?? null;`), "Link");
  });

  test("deleting the account removes the keyring's session and shows sign-in", async () => {
    assert.notEqual(await secretTool("lookup", ...KEYRING), null, "a session in the keyring first");
    await shell.waitFor("main", `${UI} const b = button("Delete my account"); if (!b) return false; b.click(); return true;`);
    await shell.waitFor(
      "main",
      `const d = document.querySelector('[role="alertdialog"]'); const b = d && [...d.querySelectorAll("button")].find((x) => x.textContent.trim() === "Delete");
       if (!b) return false; b.click(); return true;`,
      { timeout: 20000 },
    );
    await shell.waitFor(
      "main",
      `${UI} return !document.querySelector('[data-testid="app-frame"]') && (!!input("Email") || !!button("I already have an account"));`,
      { timeout: 30000 },
    );
    // secret-tool answers nothing (an error) once the item is gone.
    await until(async () => !(await secretTool("lookup", ...KEYRING)), "the keyring's session gone", 15000);
  });
});
