// The schedule and the notifications nudge under the real program: a real
// pointer drag across the user's own strip of the day saves those hours to
// the backend, and the nudge dismissed once stays gone after a restart.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { after, before, describe, test } from "node:test";

import { railClick, rpcAsDemo } from "./lib/backend.mjs";
import { signedInProgram } from "./lib/program.mjs";
import { geometry } from "./lib/screens.mjs";
import { until } from "./lib/until.mjs";

const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const xdotool = (...args) => execFileSync("xdotool", args.map(String));

describe("the schedule and the nudge under the real program", () => {
  let program;
  let shell;

  before(async () => {
    program = await signedInProgram();
    ({ shell } = program);
  });
  after(() => program?.close());

  test("a pointer drag on the user's strip saves those hours", async () => {
    await shell.eval(
      "main",
      `window.dispatchEvent(new CustomEvent("rarederuza:open-schedule", { detail: {} })); return null;`,
    );
    // The strip's box on the page, and the day it shows, once the sheet has loaded.
    const strip = await shell.waitFor(
      "main",
      `const el = document.querySelector('[data-testid="my-strip"]');
       if (!el) {
         if (!document.querySelector(".schedule-sheet")) window.dispatchEvent(new CustomEvent("rarederuza:open-schedule", { detail: {} }));
         return false;
       }
       const r = el.getBoundingClientRect();
       return { left: r.left, top: r.top, width: r.width, height: r.height, ratio: window.devicePixelRatio };`,
      { timeout: 30000 },
    );
    const win = geometry(await shell.xid("main"));
    const at = (minute) =>
      Math.round(
        win.x + (strip.left + (strip.width * minute) / 1440) * strip.ratio,
      );
    const y = Math.round(win.y + (strip.top + strip.height / 2) * strip.ratio);
    // 10:05 to 11:55 on the strip snaps outward to 10:00–12:00.
    xdotool("mousemove", "--sync", at(605), y);
    xdotool("mousedown", 1);
    xdotool("mousemove", "--sync", at(660), y);
    xdotool("mousemove", "--sync", at(715), y);
    xdotool("mouseup", 1);

    // Seen by the sheet, then stored for today on the user's own calendar (whichever date that is here).
    await shell.waitFor(
      "main",
      `return !!document.querySelector('[data-block][aria-label*=", free 10 AM–12 PM."]')`,
      {
        timeout: 20000,
      },
    );
    await until(async () => {
      const from = new Date(Date.now() - 86_400_000).toISOString().slice(0, 10);
      const rows = await rpcAsDemo("get_room_availability", {
        p_room: GREENHOUSE,
        p_from: from,
        p_days: 3,
      });
      return JSON.stringify(rows).includes("[600,720]");
    }, "the dragged hours stored");
  });

  test("the notifications nudge, once dismissed, stays gone after a restart", async () => {
    await shell.eval(
      "main",
      `localStorage.setItem("rarederuza.notifyPrefs", JSON.stringify({ enabled: false })); location.reload(); return null;`,
    );
    await railClick(shell, "Home", { timeout: 30000 });
    await shell.waitFor(
      "main",
      `return !!document.querySelector(".notify-nudge")`,
      { timeout: 20000 },
    );
    await shell.waitFor(
      "main",
      `const b = document.querySelector('button[aria-label="Dismiss notifications nudge"]'); if (!b) return false; b.click(); return true;`,
    );
    await shell.waitFor(
      "main",
      `return !document.querySelector(".notify-nudge")`,
    );

    shell = await program.restart();
    await railClick(shell, "Home", { timeout: 30000 });
    await shell.waitFor(
      "main",
      `return document.querySelector('[data-page="home"]') !== null`,
      { timeout: 20000 },
    );
    const shown = await shell.eval(
      "main",
      `return [!!document.querySelector(".notify-nudge"), JSON.parse(localStorage.getItem("rarederuza.notifyPrefs")).enabled];`,
    );
    // The preference is still off (the notifications driver stores it whole), so only the dismissal keeps the strip away.
    assert.deepEqual(shown, [false, false]);
  });
});
