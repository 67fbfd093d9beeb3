// The makers opened from the Store under the real program: a shot of
// WebKit's stand-in camera (the test build turns it on) goes from the tile
// through the consent and the receipt to the drawing service, which judges
// the picture itself. The stand-in draws a mostly black frame, so the honest
// answer is the too-dark refusal, with every gem back. A photo picked in the
// desktop's own file chooser (opened by a real click) is drawn.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { UI, railClick, rpcAsDemo } from "./lib/backend.mjs";
import { signedInProgram } from "./lib/program.mjs";
import { geometry, saveScreenOf } from "./lib/screens.mjs";

const pressStartingWith = (text) => `
  const b = [...document.querySelectorAll("button")].find((b) => b.textContent.trim().startsWith(${JSON.stringify(text)}));
  if (!b || b.disabled) return false; b.click(); return true;`;
const FACE = new URL("../../local-backend/test/fixtures/photo-face.jpg", import.meta.url).pathname;
const xdotool = (...args) => execFileSync("xdotool", args.map(String));
const shows = (text) => `return document.body.innerText.includes(${JSON.stringify(text)})`;

describe("the Store's makers", () => {
  let program;
  let shell;

  before(async () => {
    program = await signedInProgram();
    ({ shell } = program);
  });
  after(() => program?.close());

  test("a shot of the camera reaches the drawing service, which refuses the dark frame and keeps no gems", async () => {
    await railClick(shell, "Store", { timeout: 20000 });
    await shell.waitFor("main", pressStartingWith("Photo character"), { timeout: 20000 });
    await shell.waitFor("main", shows("Make your character from a photo"), { timeout: 20000 });
    await shell.waitFor("main", pressStartingWith("Take a photo"));
    // The shutter works once the stand-in camera's frames arrive.
    await shell.waitFor("main", `const v = document.querySelector("video.maker-camera-video"); return !!v && v.videoWidth > 0`, {
      timeout: 20000,
    });
    const frame = await shell.eval(
      "main",
      `const v = document.querySelector("video.maker-camera-video"); const c = document.createElement("canvas");
       c.width = 32; c.height = 24; const g = c.getContext("2d"); g.drawImage(v, 0, 0, 32, 24);
       const d = g.getImageData(0, 0, 32, 24).data; let s = 0, s2 = 0, n = 0;
       for (let i = 0; i < d.length; i += 4) { const l = 0.299 * d[i] + 0.587 * d[i + 1] + 0.114 * d[i + 2]; s += l; s2 += l * l; n++; }
       const m = s / n; const facing = v.srcObject.getVideoTracks()[0].getSettings().facingMode;
       return JSON.stringify({ w: v.videoWidth, h: v.videoHeight, mean: m, spread: Math.sqrt(s2 / n - m * m), facing });`,
    );
    // The maker asks for the camera facing the person. The stand-in set's brighter camera faces
    // away, so the frame the service sees is the dark one, darker than a photo it can draw from.
    assert.equal(JSON.parse(frame).facing, "user", frame);
    assert.ok(JSON.parse(frame).mean < 40, frame);
    await shell.waitFor("main", `${UI} const b = button("Take photo"); if (!b || b.disabled) return false; b.click(); return true;`);
    await shell.waitFor(
      "main",
      `const box = [...document.querySelectorAll("label")].find((l) => l.textContent.includes("This is a photo of me"))?.control;
       if (!box) return false; if (!box.checked) box.click(); return box.checked;`,
      { timeout: 20000 },
    );
    await shell.waitFor("main", `${UI} const b = button("Continue"); if (!b || b.disabled) return false; b.click(); return true;`);
    await shell.waitFor("main", shows("Draw your character?"), { timeout: 20000 });
    await shell.waitFor("main", pressStartingWith("Draw my character"));
    await shell.waitFor("main", shows("That photo is too dark or blurry. Try one in good light."), { timeout: 60000 });
    await shell.waitFor("main", shows("No gems used. We have already deleted that photo."));
    saveScreenOf(await shell.xid("main"), "gems/desktop-camera-refused");
    const [balance] = await rpcAsDemo("gem_balance");
    assert.deepEqual(balance, { available: 180, held: 0, owing: 0 });
  });

  test("a photo picked in the desktop's file chooser is drawn", async () => {
    await shell.waitFor("main", pressStartingWith("Choose another photo"), { timeout: 20000 });
    await shell.waitFor("main", `return !!document.querySelector("button.maker-drop")`, { timeout: 20000 });
    // A real press on the drop zone: the page may open the chooser only from a person's click.
    const box = JSON.parse(
      await shell.eval(
        "main",
        `const r = document.querySelector("button.maker-drop").getBoundingClientRect();
         return JSON.stringify({ x: r.left + r.width / 2, y: r.top + r.height / 2 });`,
      ),
    );
    const main = geometry(await shell.xid("main"));
    xdotool("mousemove", "--sync", Math.round(main.x + box.x), Math.round(main.y + box.y));
    xdotool("click", "1");
    // The chooser takes the keyboard: type the file's path into its location field.
    await sleep(1500);
    xdotool("key", "ctrl+l");
    await sleep(300);
    xdotool("type", "--delay", "20", FACE);
    await sleep(300);
    xdotool("key", "Return");
    await shell.waitFor("main", shows("Picked from your photos"), { timeout: 20000 });
    await shell.waitFor(
      "main",
      `const box = [...document.querySelectorAll("label")].find((l) => l.textContent.includes("This is a photo of me"))?.control;
       if (box && !box.checked) box.click(); return !box || box.checked;`,
    );
    await shell.waitFor("main", `${UI} const b = button("Continue"); if (!b || b.disabled) return false; b.click(); return true;`);
    await shell.waitFor("main", pressStartingWith("Draw my character"), { timeout: 20000 });
    // The preview's title and its drawn picture, loaded.
    await shell.waitFor(
      "main",
      `const d = document.querySelector('[role="dialog"]');
       return !!d && [...d.querySelectorAll("h1, h2")].some((h) => h.textContent.trim() === "Is this you?") &&
         [...d.querySelectorAll("img")].some((i) => i.complete && i.naturalWidth > 0 && i.src.includes("gen-work"));`,
      { timeout: 60000 },
    );
    await sleep(500);
    saveScreenOf(await shell.xid("main"), "gems/desktop-chooser-preview");
    const [balance] = await rpcAsDemo("gem_balance");
    assert.deepEqual(balance, { available: 80, held: 100, owing: 0 });
  });
});
