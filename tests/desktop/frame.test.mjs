// The signed-in frame under the real program and the local backend: while the
// main window shows the current room's page the overlay steps aside, and it
// comes back on Home or when the main window is closed; a later launch with a
// room link brings the main window forward on that room.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import { after, before, describe, test } from "node:test";

import { DEMO, UI, control, followInPage, railClick, sendFrom, waitForSnapshot } from "./lib/backend.mjs";
import { signedInProgram } from "./lib/program.mjs";
import { geometry } from "./lib/screens.mjs";
import { binary } from "./lib/shell.mjs";
import { until } from "./lib/until.mjs";

const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const STUDIO = "10000000-0000-4000-8000-0000000000b2";

const roomHeading = (shell, name) =>
  shell.waitFor("main", `return [...document.querySelectorAll('[aria-label="Room"] h1')].some((h) => h.textContent === ${JSON.stringify(name)})`, { timeout: 15000 });

describe("the signed-in frame of a seated user", () => {
  let program;
  let shell;
  let overlay;
  const mapped = () => geometry(overlay).mapped;

  before(async () => {
    program = await signedInProgram({
      seed: async () => {
        await control("/rows", {
          table: "rooms",
          rows: [{ id: STUDIO, name: "Night Studio", theme: "greenhouse", seat_count: 6, started_by: DEMO.id, invite_code: "NSB7QP" }],
        });
        await control("/rows", { table: "room_members", rows: [{ room_id: STUDIO, user_id: DEMO.id, seat: 0 }] });
      },
      dataHome: "rdz-frame-",
    });
    ({ shell } = program);
    await followInPage(shell, "overlay");
    await waitForSnapshot(shell, "overlay", `s.auth === "signed_in" && s.room?.id === ${JSON.stringify(GREENHOUSE)}`, { timeout: 20000 });
    await sendFrom(shell, "overlay", { type: "sit_down" });
    await waitForSnapshot(shell, "overlay", `s.mySeat === "seated"`, { timeout: 15000 });
    overlay = await shell.xid("overlay");
    await until(mapped, "the overlay to show");
  });
  after(() => program?.close());

  test("the current room's page hides the overlay; Home and closing the main window bring it back", async () => {
    await railClick(shell, "The Greenhouse");
    await roomHeading(shell, "The Greenhouse");
    await until(() => !mapped(), "the overlay to step aside");

    await railClick(shell, "Home");
    await until(mapped, "the overlay to come back on Home");

    await railClick(shell, "The Greenhouse");
    await until(() => !mapped(), "the overlay to step aside again");
    // Closed the way a user closes it: the window manager asks, the program hides it.
    const xid = await shell.xid("main");
    execFileSync("xdotool", ["windowactivate", "--sync", String(xid)]);
    execFileSync("xdotool", ["key", "--clearmodifiers", "alt+F4"]);
    await shell.waitFor("main", "return document.hidden");
    await until(mapped, "the overlay to come back with the main window closed");
  });

  test("a second launch with a room link brings the main window forward on that room", async () => {
    await shell.request({ op: "hide", window: "main" });
    const second = spawnSync(binary, [`rarederuza://room/${STUDIO}`], { env: { ...process.env, RDZ_TEST_CONTROL: "" }, timeout: 10000 });
    assert.equal(second.status, 0, String(second.stderr));
    await waitForSnapshot(shell, "overlay", `s.room?.id === ${JSON.stringify(STUDIO)}`, { timeout: 15000 });
    await roomHeading(shell, "Night Studio");
    const visible = Object.fromEntries((await shell.windows()).map((w) => [w.label, w.visible]));
    assert.equal(visible.main, true);
    assert.equal(await shell.eval("main", `${UI} return document.hidden`), false);
  });
});
