// The room page's controls under the real program and the local backend:
// the invite button's tooltip names its shortcut, "Reconnecting…" shows and
// clears around a room channel the backend keeps down for a while, and the
// focus length the user chose survives a restart of the program.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { seemOnline } from "../../web/e2e/lib/network.mjs";
import { SIGNED_IN, control, openRoomPage, waitForSnapshot } from "./lib/backend.mjs";
import { signedInProgram } from "./lib/program.mjs";
import { saveScreenOf } from "./lib/screens.mjs";

const GREENHOUSE = "10000000-0000-4000-8000-000000000001";

const BANNER = `return document.querySelector('[aria-label="Room notices"] .room-banner--connection')?.textContent ?? null;`;

const openRoom = (shell) => openRoomPage(shell, GREENHOUSE, "The Greenhouse");

/** Seated, resending the sit-down until the backend has it. */
async function sitDown(shell) {
  await shell.waitFor(
    "main",
    `const s = window.__snaps.at(-1)?.s;
     if (s?.mySeat === "seated") return true;
     if (!s?.busy) await window.__RDZ_INTERNALS__.emit("qm://command", { type: "sit_down" });
     return false;`,
    { timeout: 20000, interval: 500 },
  );
}

/** Opens the "Focus for" menu from the keyboard, as its trigger takes it. */
const OPEN_FOCUS_MENU = `
  const trigger = [...document.querySelectorAll('[role="toolbar"][aria-label="Your desk"] button')].find((b) => b.textContent.trim() === "Focus");
  if (!trigger) return false;
  if (!document.querySelector('[role="menu"]')) trigger.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
  return !!document.querySelector('[role="menuitemcheckbox"]');`;

const checkedLength = `return [...document.querySelectorAll('[role="menuitemcheckbox"]')].find((i) => i.getAttribute("aria-checked") === "true")?.textContent ?? null;`;

describe("the room page controls in the main window", () => {
  let program;
  let shell;

  before(async () => {
    // The banners read the web view's online state; the tests' own namespace has no network.
    seemOnline();
    program = await signedInProgram({ dataHome: "rdz-controls-" });
    ({ shell } = program);
    await openRoom(shell);
  });
  after(() => program?.close());

  test("the invite button's tooltip names its shortcut", async () => {
    const tip = await shell.waitFor(
      "main",
      `const button = [...document.querySelectorAll(".room-scene-controls button")].find((b) => b.textContent.trim() === "Invite");
       if (!button) return false;
       button.focus();
       return document.querySelector('[role="tooltip"]')?.textContent ?? false;`,
      { timeout: 10000 },
    );
    assert.equal(tip, "Invite someone (Ctrl+I)");
  });

  test("says reconnecting while the room channel is kept down, and clears when it is back", async () => {
    await waitForSnapshot(shell, "main", `s.connection === "SUBSCRIBED"`, { timeout: 20000 });
    assert.equal(await shell.eval("main", BANNER), null, "no banner while connected");
    await control("/channels/close", { topic: `room:${GREENHOUSE}`, holdMs: 6000, error: true });
    const shown = await shell.waitFor("main", BANNER, { timeout: 15000 });
    assert.equal(shown, "Reconnecting…");
    // Painted before the picture is taken.
    await sleep(400);
    saveScreenOf(await shell.xid("main"), "desktop-room-reconnecting");
    await shell.waitFor("main", `${BANNER.replace("return ", "const text = ")} return text === null;`, { timeout: 40000 });
    await waitForSnapshot(shell, "main", `s.connection === "SUBSCRIBED"`, { timeout: 5000 });
  });

  test("a chosen focus length survives a restart", async () => {
    await sitDown(shell);
    await shell.waitFor("main", OPEN_FOCUS_MENU, { timeout: 15000 });
    assert.equal(await shell.eval("main", checkedLength), "25 min", "25 before any choice");
    await shell.eval(
      "main",
      `[...document.querySelectorAll('[role="menuitemcheckbox"]')].find((i) => i.textContent === "90 min").click(); return null;`,
    );
    await waitForSnapshot(shell, "main", `!!s.myFocus && s.myFocus.until !== null`, { timeout: 15000 });
    assert.equal(await shell.eval("main", `return localStorage.getItem("focus.lastLength")`), "90");
    await shell.waitFor(
      "main",
      `const end = [...document.querySelectorAll(".room-focus-bar button")].find((b) => b.textContent.trim() === "End early");
       if (!end) return false; end.click(); return true;`,
      { timeout: 10000 },
    );
    await waitForSnapshot(shell, "main", `!s.myFocus`, { timeout: 15000 });

    shell = await program.restart();
    await shell.waitFor("main", SIGNED_IN, { timeout: 30000 });
    await openRoom(shell);
    await sitDown(shell);
    await shell.waitFor("main", OPEN_FOCUS_MENU, { timeout: 15000 });
    assert.equal(await shell.eval("main", checkedLength), "90 min");
  });
});
