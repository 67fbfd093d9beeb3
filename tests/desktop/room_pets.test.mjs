// The user's own pet and other people's paper balls under the real program
// and the local backend: hiding the main window while the cat walks settles
// it where its leg ends, and a ball Maya throws from her own client flies
// across the program's scene and comes to rest on the user's desk.
import assert from "node:assert/strict";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { BACKEND, DEMO, control, followInPage, railClick, sendFrom, waitForSnapshot } from "./lib/backend.mjs";
import { signedInProgram } from "./lib/program.mjs";
import { saveScreenOf } from "./lib/screens.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const web = path.join(here, "../../web");
const backendDir = path.join(here, "../../local-backend");
const PET = `document.querySelector('[data-testid="own-pet"]')`;

/** Maya's own client, signed in with the e-mail code the control API hands out. */
async function mayaClient() {
  const { createClient } = await import(path.join(web, "node_modules/@supabase/supabase-js/dist/index.mjs"));
  // Node 20 has no WebSocket of its own; the backend's package brings one.
  const { default: transport } = await import(path.join(backendDir, "node_modules/ws/wrapper.mjs"));
  const { anonKey } = JSON.parse((await import("node:fs")).readFileSync(path.join(backendDir, "settings.json"), "utf8"));
  const client = createClient(BACKEND, anonKey, {
    auth: { persistSession: false, autoRefreshToken: false },
    realtime: { transport },
  });
  const email = "maya@rarederuza.test";
  const sent = await client.auth.signInWithOtp({ email });
  assert.equal(sent.error, null);
  const { code } = await control(`/email-code?email=${encodeURIComponent(email)}`);
  const { error } = await client.auth.verifyOtp({ email, token: code, type: "email" });
  assert.equal(error, null);
  return client;
}

describe("the own pet and paper balls in the main window", () => {
  let program;
  let shell;

  before(async () => {
    program = await signedInProgram({ dataHome: "rdz-pets-" });
    ({ shell } = program);
    await followInPage(shell, "main");
    await waitForSnapshot(shell, "main", `s.auth === "signed_in" && s.room !== null`, { timeout: 20000 });
    await sendFrom(shell, "main", { type: "sit_down" });
    await waitForSnapshot(shell, "main", `s.mySeat === "seated"`, { timeout: 15000 });
    await railClick(shell, "The Greenhouse");
    await shell.waitFor("main", `return !!${PET}`, { timeout: 20000 });
  });
  after(() => program?.close());

  test("hiding the main window mid-walk settles the cat where its leg ends", async () => {
    // Every leg's end as the cat starts it, then a click far across the floor, clear of everyone.
    await shell.waitFor(
      "main",
      `const floor = document.querySelector('[data-testid="pet-floor"]');
       const box = floor.getBoundingClientRect();
       const pet = ${PET};
       window.__legs = [];
       new MutationObserver(() => {
         const leg = pet.dataset.mode === "walk" && pet.dataset.x + "," + pet.dataset.y;
         if (leg && window.__legs.at(-1) !== leg) window.__legs.push(leg);
       }).observe(pet, { attributes: true });
       const from = Number(pet.dataset.x);
       const people = [...document.querySelectorAll(".scene-person, .scene-tag")].map((el) => el.getBoundingClientRect());
       const stage = document.querySelector(".room-scene-stage").getBoundingClientRect();
       for (let f = 0.97; f > 0.03; f -= 0.02) {
         const x = box.x + f * box.width;
         const y = box.y + box.height - 30;
         if (Math.abs(x - stage.x - from) < 200) continue;
         const clear = people.every((b) => x < b.left - 16 || x > b.right + 16 || y < b.top - 16 || y > b.bottom + 16);
         if (!clear || document.elementFromPoint(x, y) !== floor) continue;
         floor.dispatchEvent(new MouseEvent("click", { bubbles: true, clientX: x, clientY: y }));
         return true;
       }
       return null;`,
      { timeout: 10000, interval: 500 },
    );
    await shell.waitFor("main", `return ${PET}.dataset.mode === "walk"`);
    await shell.request({ op: "hide", window: "main" });
    await shell.waitFor("main", "return document.hidden");
    const settled = await shell.waitFor(
      "main",
      `const p = ${PET}; return p.dataset.mode !== "walk" && { mode: p.dataset.mode, at: p.dataset.x + "," + p.dataset.y, legs: window.__legs };`,
    );
    assert.equal(settled.mode, "sit");
    assert.equal(settled.at, settled.legs.at(-1), `settled at ${settled.at} after the legs ${settled.legs}`);
    await sleep(1000);
    assert.equal(await shell.eval("main", `const p = ${PET}; return p.dataset.x + "," + p.dataset.y`), settled.at);
    await shell.request({ op: "show", window: "main" });
    await shell.waitFor("main", "return !document.hidden");
  });

  test("a ball Maya throws from her own client flies across the scene and rests on the user's desk", async () => {
    const maya = await mayaClient();
    const reduced = await shell.eval("main", `return matchMedia("(prefers-reduced-motion: reduce)").matches`);
    await shell.eval(
      "main",
      `window.__flights = 0;
       new MutationObserver(() => {
         if (document.querySelector('.scene-ball.is-flying[data-flight="theirs"]')) window.__flights++;
       }).observe(document.querySelector('[data-testid="room-scene"]'), { childList: true, subtree: true });
       return null;`,
    );
    const { error } = await maya.rpc("send_play", { p_kind: "ball", p_to: DEMO.id, p_outcome: "hit" });
    assert.equal(error, null);
    await shell.waitFor("main", `return !!document.querySelector('.scene-ball.is-resting[data-rest="${DEMO.id}"]')`, { timeout: 15000 });
    if (!reduced) assert.ok(await shell.eval("main", "return window.__flights > 0"), "the ball flew before it rested");
    // Painted again since the window came back.
    await sleep(1500);
    const main = await shell.xid("main");
    saveScreenOf(main, "desktop-room-ball");
    await maya.auth.signOut();
  });
});
