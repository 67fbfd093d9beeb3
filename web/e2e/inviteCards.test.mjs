// The invite cards as the pictures "Copy image" copies, drawn by Chromium and
// compared with their golden files pixel by pixel: the room card (its long
// name cut with "…") and the friend card. RDZ_UPDATE_GOLDEN=1 writes the
// files afresh after a deliberate change to the drawing.

import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { readFile, writeFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { after, before, describe, it } from "node:test";
import { fileURLToPath } from "node:url";
import { distDir, launch } from "./lib/browser.mjs";
import { serve } from "./lib/server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const golden = (kind) => join(here, "golden", `${kind}-invite-card.png`);
// Anti-aliased edges may differ by a shade; a changed layout moves thousands of pixels.
const MAX_DIFFERENT = 0.002;

let server;
let browser;

before(async () => {
  server = await serve(distDir());
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

describe("the invite cards' pictures", () => {
  it("draw as their golden files, 640 pixels wide", async () => {
    const page = await browser.newPage({ viewport: { width: 1120, height: 720 }, reducedMotion: "reduce" });
    await page.goto(`${server.url}/index.html?window=gallery&screen=invite-card-pictures`);
    await page.waitForFunction(() => document.documentElement.dataset.galleryReady, null, { timeout: 15000 });
    for (const [kind, height] of [
      ["room", 944],
      ["friend", 988],
    ]) {
      const drawn = await page.evaluate(async (k) => {
        const blob = await (await fetch(document.querySelector(`img[data-card=${k}]`).src)).blob();
        const bytes = new Uint8Array(await blob.arrayBuffer());
        let text = "";
        for (const b of bytes) text += String.fromCharCode(b);
        return btoa(text);
      }, kind);
      const png = Buffer.from(drawn, "base64");
      assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [640, height], `${kind}: its size`);
      if (process.env.RDZ_UPDATE_GOLDEN === "1" || !existsSync(golden(kind))) {
        assert.equal(process.env.RDZ_UPDATE_GOLDEN, "1", `${kind}: no golden file; run with RDZ_UPDATE_GOLDEN=1`);
        await writeFile(golden(kind), png);
        continue;
      }
      const expected = (await readFile(golden(kind))).toString("base64");
      const different = await page.evaluate(
        async ([a, b]) => {
          const pixels = async (base64) => {
            const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${base64}`)).blob());
            const canvas = new OffscreenCanvas(image.width, image.height);
            const g = canvas.getContext("2d");
            g.drawImage(image, 0, 0);
            return g.getImageData(0, 0, image.width, image.height).data;
          };
          const [x, y] = await Promise.all([pixels(a), pixels(b)]);
          if (x.length !== y.length) return 1;
          let off = 0;
          for (let i = 0; i < x.length; i += 4) {
            if (Math.max(...[0, 1, 2, 3].map((c) => Math.abs(x[i + c] - y[i + c]))) > 24) off += 1;
          }
          return off / (x.length / 4);
        },
        [drawn, expected],
      );
      assert.ok(
        different <= MAX_DIFFERENT,
        `${kind}: ${(different * 100).toFixed(2)}% of the pixels differ from the golden file`,
      );
    }
    await page.close();
  });
});
