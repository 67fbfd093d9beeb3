// The room scene under the real program and the local backend: the room
// place draws the room's wide theme picture, the people's sprites (Maya's
// drawn from her builder look on the backend's storage), the room's decor
// and the focus lamp, each picture loaded under the page's security policy.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { BACKEND, DEMO, followInPage, railClick, sendFrom, waitForSnapshot } from "./lib/backend.mjs";
import { signedInProgram } from "./lib/program.mjs";
import { saveScreenOf } from "./lib/screens.mjs";

const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const MAYA = "00000000-0000-4000-8000-000000000002";

// Every picture of the scene, with whether it has loaded; a picture that
// failed or was refused has no natural size.
const PICTURES = `
  const scene = document.querySelector('[data-testid="room-scene"]');
  const state = (img) => ({ src: img.currentSrc || img.src, loaded: img.complete && img.naturalWidth > 0 });
  const all = (selector) => [...(scene?.querySelectorAll(selector) ?? [])].map(state);`;

describe("the room scene in the main window", () => {
  let program;
  let shell;

  before(async () => {
    program = await signedInProgram({ dataHome: "rdz-scene-" });
    ({ shell } = program);
    // Heard from before the room place shows: a refused picture, and any load that failed.
    await shell.eval(
      "main",
      `window.__violations = [];
       window.__failed = [];
       document.addEventListener("securitypolicyviolation", (e) => window.__violations.push(e.violatedDirective + " " + e.blockedURI));
       document.addEventListener("error", (e) => e.target instanceof HTMLImageElement && window.__failed.push(e.target.src), true);
       return null;`,
    );
    await followInPage(shell, "main");
    await waitForSnapshot(shell, "main", `s.auth === "signed_in" && s.room?.id === ${JSON.stringify(GREENHOUSE)}`, { timeout: 20000 });
    await sendFrom(shell, "main", { type: "sit_down" });
    await waitForSnapshot(shell, "main", `s.mySeat === "seated"`, { timeout: 15000 });
    // Focus starts once the backend has confirmed the seat, so the start is sent until it takes.
    await shell.waitFor(
      "main",
      `const s = window.__snaps.at(-1)?.s;
       if (s?.myFocus && s.focusing?.[${JSON.stringify(DEMO.id)}]) return true;
       await window.__RDZ_INTERNALS__.emit("qm://command", { type: "start_focus", length: 25 });
       return false;`,
      { timeout: 20000, interval: 500 },
    );
  });
  after(() => program?.close());

  test("the room place draws the wide art, sprites, decor and lamp, none refused", async () => {
    await railClick(shell, "The Greenhouse");
    let last;
    let drawn = true;
    try {
      await shell.waitFor(
        "main",
        `${PICTURES}
         const seen = {
           theme: all(".scene-theme-art"),
           sprites: all(".scene-person .scene-sprite"),
           maya: all('.scene-person[data-user="${MAYA}"] .scene-sprite'),
           decor: all(".decor-thing-picture"),
           missingDecor: scene?.querySelectorAll(".decor-thing-missing").length ?? 0,
           lamps: all(".scene-light-lamp"),
         };
         window.__seen = seen;
         const done = (list) => list.length > 0 && list.every((p) => p.loaded);
         return done(seen.theme) && done(seen.sprites) && done(seen.maya) && done(seen.lamps) && seen.decor.length + seen.missingDecor >= 7 && done(seen.decor);`,
        { timeout: 30000 },
      );
    } catch {
      drawn = false;
    }
    last = await shell.eval("main", "return { seen: window.__seen, violations: window.__violations, failed: window.__failed }");
    const detail = JSON.stringify(last, null, 1);
    assert.deepEqual(last.violations, [], `security-policy violations: ${detail}`);
    assert.deepEqual(last.failed, [], `pictures that failed to load: ${detail}`);
    assert.equal(last.seen.missingDecor, 0, detail);
    assert.ok(drawn, `the scene's pictures did not all load: ${detail}`);
    // Maya's sprite is her drawn builder look from the backend, not the built-in avatar it falls back to.
    assert.ok(last.seen.maya.every((p) => p.src.startsWith(`${BACKEND}/storage/v1/object/public/characters/`)), detail);
    // Three people are in the room: the user, Maya at her desk and Leo stepped away.
    assert.ok(last.seen.sprites.length >= 3, detail);

    // Painted, past the pictures' fade-ins and the walk-in.
    await sleep(2000);
    const main = await shell.xid("main");
    saveScreenOf(main, "desktop-room-scene");
  });
});
