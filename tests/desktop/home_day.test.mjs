// A user's day under the real program and the local backend: Dana signs in
// with the e-mail code and lands on HOME, sits down from her room's card with
// an item on her list, opens the room and chats, Sam (through the backend's
// procedures) sits down and shows in her scene and in the overlay, she stands
// up after the confirmation, leaves the room from "Manage rooms", and quits:
// the main window signs off first, then the program ends. Screenshots of the
// main window and the overlay go under build/screens/home/.
import assert from "node:assert/strict";
import { once } from "node:events";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { UI, followInPage, rpcAs, signInWithCode, waitForSnapshot } from "./lib/backend.mjs";
import { seemOnline } from "../../web/e2e/lib/network.mjs";
import { programWithBackend } from "./lib/program.mjs";
import { saveScreenOf } from "./lib/screens.mjs";
import { SIGN_OFF_MISSED } from "./lib/shell.mjs";

const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const SAM = "00000000-0000-4000-8000-000000000004";
const ITEM = "Sketch the welcome screen";

/** Clicks a button inside the element `scope` selects, by its text or label, once it is there and enabled. */
const clickIn = (shell, scope, name, options) =>
  shell.waitFor(
    "main",
    `const root = document.querySelector(${JSON.stringify(scope)});
     const b = root && [...root.querySelectorAll("button")].find((b) => !b.disabled && b.offsetParent !== null &&
       (b.getAttribute("aria-label") ?? b.textContent.trim()) === ${JSON.stringify(name)});
     if (!b) return false; b.click(); return true;`,
    options,
  );

const HOME = '[data-testid="home-page"]';
const GREENHOUSE_CARD = `${HOME} article[data-room="${GREENHOUSE}"]`;

async function screen(shell, label, name) {
  // Painted before the picture is taken: a loaded Xvfb draws a web view late.
  if (label === "main")
    await shell.eval(
      label,
      "await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))); return null;",
    );
  await sleep(1500);
  saveScreenOf(await shell.xid(label), `home/${name}`);
}

describe("a day from the home page under the real program", () => {
  let program;
  let shell;

  before(async () => {
    // The room page's banners read the web view's online state; the tests' own namespace has no network.
    seemOnline();
    program = await programWithBackend({ dataHome: "rdz-home-" });
    ({ shell } = program);
  });
  after(() => program?.close());

  test("signs in to HOME, sits from the card, chats, sees Sam arrive, stands up, leaves and quits in two phases", async () => {
    await signInWithCode(shell);
    await followInPage(shell, "main");
    await followInPage(shell, "overlay");
    await shell.waitFor(
      "main",
      `return document.querySelector(${JSON.stringify(`${HOME} h1`)})?.textContent === "HOME"`,
      { timeout: 30000 },
    );
    await waitForSnapshot(
      shell,
      "main",
      `s.room?.id === ${JSON.stringify(GREENHOUSE)} && !s.busy`,
      { timeout: 20000 },
    );
    await shell.waitFor(
      "main",
      `return !!document.querySelector('${HOME} [aria-label="Not at a desk"]') && !!document.querySelector('${GREENHOUSE_CARD}')`,
      { timeout: 20000 },
    );
    await screen(shell, "main", "desktop-home");

    // An item on the list, then "Sit down" on the room's card.
    await shell.waitFor(
      "main",
      `${UI} const field = document.querySelector('${HOME} input[aria-label="Add an item"]'); if (!field) return false;
       fill(field, ${JSON.stringify(ITEM)}); field.closest("form").requestSubmit(); return true;`,
    );
    await shell.waitFor(
      "main",
      `return !!document.querySelector('${HOME} input[aria-label="Done: ${ITEM}"]')`,
    );
    await clickIn(shell, GREENHOUSE_CARD, "Sit down");
    await waitForSnapshot(
      shell,
      "main",
      `s.mySeat === "seated" && s.myStatus?.workingOn === ${JSON.stringify(ITEM)}`,
      { timeout: 20000 },
    );
    await shell.waitFor(
      "main",
      `return !!document.querySelector('${HOME} [aria-label="At your desk"]')`,
    );
    await screen(shell, "main", "desktop-seated");

    // The room opens from its card; a chat line goes out.
    await clickIn(shell, GREENHOUSE_CARD, "Go to room");
    await shell.waitFor(
      "main",
      `return !!document.querySelector('[data-testid="room-scene"]')`,
      { timeout: 20000 },
    );
    await shell.waitFor(
      "main",
      `const box = document.querySelector('[data-chat-composer]'); if (!box) return false;
       box.focus();
       const set = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(box), "value").set;
       set.call(box, "Morning! Sketching today");
       box.dispatchEvent(new Event("input", { bubbles: true }));
       box.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
       return true;`,
    );
    await waitForSnapshot(
      shell,
      "main",
      `s.chat.items.some((i) => i.body === "Morning! Sketching today" && i.status === "sent")`,
      { timeout: 20000 },
    );

    // Sam sits down through the backend: he shows in her scene and in the overlay.
    await rpcAs("sam@rarederuza.test", "sit_down");
    await waitForSnapshot(
      shell,
      "main",
      `s.buddies.some((b) => b.userId === ${JSON.stringify(SAM)})`,
      { timeout: 20000 },
    );
    await waitForSnapshot(
      shell,
      "overlay",
      `s.buddies.some((b) => b.userId === ${JSON.stringify(SAM)})`,
      { timeout: 20000 },
    );
    await screen(shell, "main", "desktop-room-with-sam");
    await screen(shell, "overlay", "desktop-overlay-with-sam");

    // Standing up asks first.
    await shell.waitFor(
      "main",
      `const t = [...document.querySelectorAll("button")].find((b) => b.getAttribute("aria-label") === "Room actions");
       if (!t) return false;
       if (!document.querySelector('[role="menu"]')) t.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
       const item = [...document.querySelectorAll('[role="menuitem"]')].find((i) => i.textContent.trim() === "Stand up · leave your desk");
       if (!item) return false; item.click(); return true;`,
      { timeout: 15000 },
    );
    await shell.waitFor(
      "main",
      `return !!document.querySelector('[role="alertdialog"][aria-label="Stand up from your desk?"], [role="alertdialog"]')`,
    );
    await screen(shell, "main", "desktop-stand-confirm");
    await clickIn(shell, '[role="alertdialog"]', "Stand up");
    await waitForSnapshot(shell, "main", `s.mySeat === "out" && !s.busy`, {
      timeout: 20000,
    });

    // Home again, she leaves the room from "Manage rooms".
    await shell.waitFor(
      "main",
      `const b = [...document.querySelectorAll('nav[aria-label="Rarederuza"] button')].find((b) => b.textContent.trim() === "Home");
       if (!b) return false; b.click(); return true;`,
    );
    await shell.waitFor(
      "main",
      `const t = [...document.querySelectorAll(${JSON.stringify(`${HOME} button`)})].find((b) => b.textContent.trim() === "Manage rooms");
       if (!t) return false;
       if (!document.querySelector('[role="menu"]')) t.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
       const item = [...document.querySelectorAll('[role="menuitem"]')].find((i) => i.textContent.trim() === "Leave room");
       if (!item) return false; item.click(); return true;`,
      { timeout: 15000 },
    );
    await clickIn(shell, '[role="dialog"]', "Leave room");
    await waitForSnapshot(
      shell,
      "main",
      `s.room === null && (s.rooms?.length ?? 0) === 0 && !s.busy`,
      { timeout: 20000 },
    );
    await shell.waitFor(
      "main",
      `return !document.querySelector('${GREENHOUSE_CARD}') && !document.querySelector('${HOME} [aria-label="Not at a desk"]')`,
    );
    await screen(shell, "main", "desktop-no-rooms");

    // Quitting: the main window signs off (quit_ready) before the shell's own 1.5 s deadline, then the process is gone.
    const exited = once(shell.child, "close");
    shell
      .eval(
        "overlay",
        `return await window.__RDZ_INTERNALS__.invoke("quit_app")`,
      )
      .catch(() => {});
    const [code] = await exited;
    assert.equal(code, 0);
    assert.ok(!shell.stderr.includes(SIGN_OFF_MISSED), "the main window signed off before the deadline");
    assert.equal(shell.child.exitCode, 0);
  });
});
