// The makers opened from the Store under the real program: a shot of
// WebKit's stand-in camera (the test build turns it on) goes from the tile
// through the consent and the receipt to the drawing service, which judges
// the picture itself. The stand-in draws a mostly black frame, so the honest
// answer is the too-dark refusal, with every gem back.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { KEYRING, UI, railClick, rpcAsDemo, secretTool, signInWithCode, startBackend } from "./lib/backend.mjs";
import { saveScreenOf } from "./lib/screens.mjs";
import { Shell } from "./lib/shell.mjs";

const pressStartingWith = (text) => `
  const b = [...document.querySelectorAll("button")].find((b) => b.textContent.trim().startsWith(${JSON.stringify(text)}));
  if (!b || b.disabled) return false; b.click(); return true;`;
const shows = (text) => `return document.body.innerText.includes(${JSON.stringify(text)})`;

describe("the Store's makers", () => {
  let backend;
  let shell;

  before(async () => {
    backend = await startBackend();
    await secretTool("clear", ...KEYRING);
    shell = await Shell.start();
    await signInWithCode(shell);
  });
  after(async () => {
    await shell?.stop();
    backend?.kill("SIGTERM");
    await secretTool("clear", ...KEYRING);
  });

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
       const m = s / n; return JSON.stringify({ w: v.videoWidth, h: v.videoHeight, mean: m, spread: Math.sqrt(s2 / n - m * m) });`,
    );
    // What the service will see: the stand-in's frame is darker than a photo it can draw from.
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
});
