// Posting a time under the real program and the local backend: from "Room
// actions" in the main window, a date typed into "Pick a day" on the
// keyboard posts that local date, and the toast says it was posted.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { seemOnline } from "../../web/e2e/lib/network.mjs";
import { openRoomPage, rpcAsDemo } from "./lib/backend.mjs";
import { signedInProgram } from "./lib/program.mjs";
import { saveScreenOf } from "./lib/screens.mjs";

const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const ZONE = "Europe/Berlin";
const DAY = 86_400_000;
const MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"];

// The composer, found by its heading, and its controls by their names.
const COMPOSER = `
  const composer = [...document.querySelectorAll('[role="dialog"]')].find((d) => d.querySelector("h2, h1")?.textContent.trim() === "I'll be here");
  const inComposer = (name) => composer && [...composer.querySelectorAll("button")].find((b) => b.textContent.trim() === name);
  const fieldOf = (name) => composer && [...composer.querySelectorAll("label")].find((l) => l.textContent.trim() === name)?.control;`;

/**
 * Types on the real keyboard into a composer field, focused first; typed
 * again when keys went missing while the window was taking the focus.
 */
async function typeInto(shell, xid, field, text) {
  execFileSync("xdotool", ["windowactivate", "--sync", String(xid)]);
  const value = `${COMPOSER} return fieldOf(${JSON.stringify(field)})?.value ?? null;`;
  const matches = `${COMPOSER} return fieldOf(${JSON.stringify(field)})?.value === ${JSON.stringify(text)};`;
  for (let attempt = 0; attempt < 3; attempt++) {
    await shell.waitFor(
      "main",
      `${COMPOSER} const f = fieldOf(${JSON.stringify(field)}); if (!f) return false; f.focus(); return document.activeElement === f;`,
    );
    await sleep(200);
    execFileSync("xdotool", ["key", "--clearmodifiers", "ctrl+a"]);
    execFileSync("xdotool", ["type", "--delay", "30", text]);
    // The last keys may still be on their way to the page when xdotool returns.
    const typed = await shell.waitFor("main", matches, { timeout: 3000 }).catch(() => false);
    if (typed) return;
  }
  assert.equal(await shell.eval("main", value), text, `typed into ${field}`);
}

describe("posting a time in the main window", () => {
  let program;
  let shell;

  before(async () => {
    // The room's banners read the web view's online state; the tests' own namespace has no network.
    seemOnline();
    program = await signedInProgram({ dataHome: "rdz-plans-", env: { TZ: ZONE } });
    ({ shell } = program);
    await openRoomPage(shell, GREENHOUSE, "The Greenhouse");
  });
  after(() => program?.close());

  test("a date typed into Pick a day posts that local date, and the toast shows", async () => {
    const zone = await shell.eval("main", "return Intl.DateTimeFormat().resolvedOptions().timeZone");
    assert.equal(zone, ZONE, "the web view runs on the program's zone");
    // Three days on: neither today nor tomorrow, well inside the composer's bounds.
    const target = new Intl.DateTimeFormat("en-CA", { timeZone: ZONE }).format(Date.now() + 3 * DAY);
    const [, month, day] = target.split("-").map(Number);
    const typed = `${day} ${MONTHS[month - 1]}`;

    // Out of a desk, the sit card covers the stage; closed, the room's actions are in reach.
    await shell.waitFor(
      "main",
      `const card = [...document.querySelectorAll('[role="dialog"]')].find((d) => d.textContent.includes("Update your list"));
       if (!card) return !!document.querySelector('[aria-label="Sit down in The Greenhouse"]');
       [...card.querySelectorAll("button")].find((b) => b.getAttribute("aria-label") === "Close" || b.textContent.trim() === "Close")?.click();
       return false;`,
      { timeout: 20000, interval: 250 },
    );
    await shell.waitFor(
      "main",
      `const trigger = document.querySelector('button[aria-label="Room actions"]');
       if (!trigger) return false;
       if (!document.querySelector('[role="menu"]')) trigger.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
       const item = [...document.querySelectorAll('[role="menuitem"]')].find((i) => i.textContent.trim() === "Post a time");
       if (!item) return false;
       item.click();
       return true;`,
      { timeout: 15000, interval: 250 },
    );
    await shell.waitFor("main", `${COMPOSER} const pick = inComposer("Pick a day"); if (!pick) return false; pick.click(); return true;`, { timeout: 15000 });

    const xid = await shell.xid("main");
    await typeInto(shell, xid, "Day", typed);
    execFileSync("xdotool", ["key", "Return"]);
    // The field shows the date it took, in its own short form.
    const shown = await shell.waitFor(
      "main",
      `${COMPOSER} const day = fieldOf("Day"); return day && day.value !== ${JSON.stringify(typed)} && !day.getAttribute("aria-invalid") ? day.value : false;`,
    );
    assert.match(shown, new RegExp(`\\b${day}\\b`), `${shown} is the day typed`);

    await typeInto(shell, xid, "What you'll work on", "Slides for the review");
    // Painted before the picture is taken.
    await sleep(2000);
    saveScreenOf(xid, "desktop-plans-picked-day");
    await shell.eval("main", `${COMPOSER} inComposer("Post time").click(); return null;`);

    const toast = await shell.waitFor("main", `return document.querySelector(".plans-toast")?.textContent || false;`, { timeout: 15000 });
    const weekday = new Intl.DateTimeFormat("en-US", { weekday: "short", timeZone: "UTC" }).format(Date.parse(`${target}T12:00:00Z`));
    assert.match(toast, new RegExp(`^Time posted: ${weekday} .+ in The Greenhouse$`));
    await shell.waitFor("main", `${COMPOSER} return !composer;`);
    // The composer's change reloads the scene's schedule line.
    const line = await shell.waitFor(
      "main",
      `return document.querySelector('[data-testid="room-scene"] button[aria-label^="Schedule: Next:"]')?.textContent || false;`,
      { timeout: 15000 },
    );
    assert.match(line, /^Next: /);
    await sleep(2000);
    saveScreenOf(xid, "desktop-plans-posted");

    const plans = await rpcAsDemo("get_upcoming_plans", { p_scope: "room", p_room: GREENHOUSE, p_days: 7 });
    const posted = plans.filter((p) => p.title === "Slides for the review");
    assert.equal(posted.length, 1, JSON.stringify(plans));
    assert.equal(posted[0].for_date, target);
    assert.equal(posted[0].poster_tz, ZONE);
  });
});
