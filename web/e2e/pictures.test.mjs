// The stored pictures decode in a real browser at the sizes the pages lay
// them out by, and the front-end's build carries every one of them.

import assert from "node:assert/strict";
import { readdir } from "node:fs/promises";
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { after, before, describe, it } from "node:test";
import { fileURLToPath } from "node:url";
import { build } from "vite";
import { distDir, launch } from "./lib/browser.mjs";
import { serve } from "./lib/server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const THEMES = [
  "greenhouse",
  "neon_city",
  "tatami",
  "snowy_cabin",
  "seaside_hut",
  "space_deck",
  "sky_cafe",
  "nyc_highrise",
  "spell_hall",
  "fleet_deck",
];
const PET_CANVAS = { cat: [155, 155], dog: [158, 144], hamster: [145, 122], dragon: [128, 128] };
const PET_POSES = {
  cat: ["sit", "sleep", "stretch", "walk1", "walk2", "walk3", "walk4"],
  dog: ["sit", "sleep", "walk1", "walk2", "walk3", "walk4"],
  dragon: ["fly1", "fly2", "fly3", "fly4", "hover", "sit", "sleep"],
  hamster: ["sit", "sleep", "walk1", "walk2", "walk3", "walk4"],
};
const SPRITE = [260, 344];
const HEAD = [256, 256];
const ROOM = [1536, 1024];

/** Every stored picture name with the size it must decode at. */
function expectedPictures() {
  const out = new Map();
  for (let id = 1; id <= 12; id++) {
    const nn = String(id).padStart(2, "0");
    out.set(`avatar-${nn}.png`, HEAD).set(`head-${nn}.webp`, HEAD).set(`sprite-${nn}.webp`, SPRITE);
    for (const pose of ["working", "need_hand", "celebrating", "sideeye-left", "sideeye-right"])
      out.set(`avatar-${nn}-${pose}.png`, SPRITE);
  }
  out.set("desk-empty.png", SPRITE).set("desk-empty.webp", SPRITE);
  for (const theme of THEMES) {
    out.set(theme === "greenhouse" ? "room-greenhouse-workroom.png" : `room-${theme}.jpg`, ROOM);
    out.set(`room-${theme}-wide.jpg`, ROOM).set(`${theme}.jpg`, [384, 256]).set(`room-${theme}.webp`, [768, 512]);
  }
  out.set("focus-lamp.png", [200, 280]).set("focus-lamp-cutout.png", [200, 280]).set("paper-ball.png", [96, 96]);
  for (const kind of Object.keys(PET_CANVAS)) out.set(`${kind}-sit.png`, PET_CANVAS[kind]);
  return out;
}

let outDir;
let server;
let browser;

before(async () => {
  outDir = await mkdtemp(join(tmpdir(), "rdz-pictures-"));
  // The front-end's own configuration, so the pictures come out of the same
  // art pipeline and asset naming as the stored front-end's.
  await build({
    configFile: join(here, "..", "vite.config.ts"),
    logLevel: "error",
    root: join(here, "pictures-harness"),
    build: { outDir, emptyOutDir: true },
  });
  server = await serve(outDir);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
  if (outDir) await rm(outDir, { recursive: true, force: true });
});

async function decodedSizes(page) {
  await page.waitForFunction(() => [...document.images].length > 0 && [...document.images].every((i) => i.complete));
  return page.evaluate(() =>
    Object.fromEntries([...document.images].map((i) => [i.alt, [i.naturalWidth, i.naturalHeight, i.currentSrc]])),
  );
}

describe("stored pictures", () => {
  it("decode at their sizes through the character image element and the pages' own paths", async () => {
    const page = await browser.newPage();
    await page.goto(`${server.url}/index.html`);
    const sizes = await decodedSizes(page);
    for (let id = 1; id <= 12; id++) {
      const nn = String(id).padStart(2, "0");
      assert.deepEqual(sizes[`head ${id}`].slice(0, 2), HEAD, `head ${id}`);
      assert.match(sizes[`head ${id}`][2], new RegExp(`/assets/avatar-${nn}-[\\w-]{8}\\.png$`));
      for (const pose of ["working", "need_hand", "celebrating"]) {
        assert.deepEqual(sizes[`sprite ${id} ${pose}`].slice(0, 2), SPRITE, `sprite ${id} ${pose}`);
        assert.match(sizes[`sprite ${id} ${pose}`][2], new RegExp(`/assets/avatar-${nn}-${pose}-[\\w-]{8}\\.png$`));
      }
      // Facing left, a person glances to the right.
      assert.match(sizes[`glance ${id} left`][2], new RegExp(`avatar-${nn}-sideeye-right-`));
      assert.deepEqual(sizes[`glance ${id} right`].slice(0, 2), SPRITE);
    }
    const expected = expectedPictures();
    for (const [name, size] of expected) {
      assert.ok(sizes[`asset ${name}`], `${name} is stored`);
      assert.deepEqual(sizes[`asset ${name}`].slice(0, 2), size, name);
    }
    for (const [kind, poses] of Object.entries(PET_POSES))
      for (const pose of poses)
        assert.deepEqual(sizes[`pet ${kind}-${pose}`].slice(0, 2), PET_CANVAS[kind], `${kind}-${pose}`);
    await page.close();
  });

  it("draw the wide rooms' floors from the stage's wall lines", async () => {
    const page = await browser.newPage();
    await page.goto(`${server.url}/index.html`);
    await decodedSizes(page);
    const table = JSON.parse(await page.textContent("#stage-wall-lines"));
    assert.deepEqual(Object.keys(table).sort(), [...THEMES].sort());
    // Down one column clear of props: the wall meets a 14 px skirting board,
    // and the floor starts below it. The floor's top edge is the lower of the
    // two sharp colour changes 14 px apart.
    const measured = await page.evaluate((themes) => {
      const out = {};
      for (const theme of themes) {
        const image = [...document.images].find((i) => i.alt === `asset room-${theme}-wide.jpg`);
        const canvas = document.createElement("canvas");
        canvas.width = image.naturalWidth;
        canvas.height = image.naturalHeight;
        const context = canvas.getContext("2d");
        context.drawImage(image, 0, 0);
        const column = context.getImageData(828, 0, 1, canvas.height).data;
        // A step between the four rows above and the four rows from y on;
        // averaging rides over the picture's compression blur.
        const mean = (y0, c) =>
          (column[y0 * 4 + c] + column[(y0 + 1) * 4 + c] + column[(y0 + 2) * 4 + c] + column[(y0 + 3) * 4 + c]) / 4;
        const step = (y) => [0, 1, 2].reduce((sum, c) => sum + Math.abs(mean(y, c) - mean(y - 4, c)), 0);
        const edges = [];
        for (let y = Math.round(canvas.height * 0.3); y < Math.round(canvas.height * 0.7); y++) {
          const d = step(y);
          if (d < 40) continue;
          const last = edges[edges.length - 1];
          if (last && y - last[0] <= 3) {
            if (d > last[1]) edges[edges.length - 1] = [y, d];
          } else edges.push([y, d]);
        }
        const floorTop = edges.find(([y]) => edges.some(([above]) => y - above >= 12 && y - above <= 16));
        out[theme] = floorTop ? floorTop[0] / canvas.height : null;
      }
      return out;
    }, THEMES);
    for (const theme of THEMES) {
      assert.ok(measured[theme] !== null, `${theme}: no skirting board found`);
      assert.ok(
        Math.abs(measured[theme] - table[theme]) <= 1.5 / 1024,
        `${theme}: the floor starts at ${measured[theme]}, the stage's wall line is ${table[theme]}`,
      );
    }
    await page.close();
  });

  it("are all in the front-end's build", async () => {
    const dist = distDir();
    const assets = await readdir(join(dist, "assets"));
    for (const name of expectedPictures().keys()) {
      const dot = name.lastIndexOf(".");
      const stem = name.slice(0, dot);
      const hashed = new RegExp(`^${stem.replace(/[-]/g, "\\-")}-[\\w-]{8}\\${name.slice(dot)}$`);
      assert.ok(
        assets.some((file) => hashed.test(file)),
        `${name} is built`,
      );
    }
    const pets = await readdir(join(dist, "pets"));
    const wanted = Object.entries(PET_POSES).flatMap(([kind, poses]) => poses.map((pose) => `${kind}-${pose}.png`));
    assert.deepEqual(pets.sort(), wanted.sort());
  });
});
