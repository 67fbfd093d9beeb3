// The room stage in Chromium against the local backend: the demo room's
// decor stands among its desks, stacked by depth, with the drawn item's
// picture from storage; a placement by the room's starter reaches another
// member's page; and the stage is screenshotted with 1, 5
// and 10 desks in two themes under build/screens/stage/.

import assert from "node:assert/strict";
import { before, describe, it } from "node:test";
import { signedIn } from "./lib/backend.mjs";
import { harnessApp } from "./lib/harnessApp.mjs";
import { saveScreen } from "./lib/screens.mjs";

const app = harnessApp("stage");
const DEMO_ROOM = "10000000-0000-4000-8000-000000000001";
const DRAWN_ITEM = "30000000-0000-4000-8000-000000000001";
const SEEDED_DECOR = 7;

/** Dana is in the demo room; Maya started it. */
let dana;
let maya;

async function rpc(client, name, args) {
  const { data, error } = await client.rpc(name, args);
  if (error) throw new Error(`${name}: ${error.message}`);
  return data;
}

before(async () => {
  await app.ready;
  dana = await signedIn(app.backend, "demo@rarederuza.test");
  maya = await signedIn(app.backend, "maya@rarederuza.test");
});

/** Opens the harness as a person, with its decor loaded and every picture decoded. */
async function openStage(who, search = "") {
  const page = await app.browser.newPage({ viewport: { width: 1280, height: 720 }, reducedMotion: "reduce" });
  const errors = [];
  page.on("pageerror", (error) => errors.push(error));
  await page.addInitScript((session) => (window.stageSession = session), who.session);
  await page.goto(`${app.server.url}/index.html${search}`);
  await page.locator('[data-testid="stage"][data-load="ready"]').waitFor();
  await page.waitForFunction(() => [...document.images].every((image) => image.complete));
  return { page, errors };
}

/** Every drawn figure and placed thing: its depth z, the line its feet stand on, and whether it lies on the floor. */
const stacking = (page) =>
  page.evaluate(() => {
    const read = (el, kind) => {
      const box = el.getBoundingClientRect();
      return {
        kind,
        z: Number(getComputedStyle(el).zIndex),
        feet: box.bottom,
        under: el.classList.contains("is-under"),
      };
    };
    return [
      ...[...document.querySelectorAll(".stage-preview-figure")].map((el) => read(el, "desk")),
      ...[...document.querySelectorAll(".decor-thing")].map((el) => read(el, "decor")),
    ];
  });

describe("the room stage", () => {
  it("draws the demo room's decor among its desks, each thing behind or in front of a person by its feet", async () => {
    const { page, errors } = await openStage(dana);
    assert.equal(await page.getByTestId("stage").getAttribute("data-starter"), "false");
    assert.equal(await page.locator("[data-desk]").count(), 5);
    assert.equal(await page.locator(".decor-thing").count(), SEEDED_DECOR);
    assert.equal(await page.locator(".decor-thing-missing").count(), 0, "every picture loads");

    const drawn = await page.locator(".decor-thing.is-custom img").evaluate((img) => ({
      size: [img.naturalWidth, img.naturalHeight],
      src: new URL(img.currentSrc).pathname,
    }));
    assert.deepEqual(drawn, {
      size: [240, 300],
      src: `/storage/v1/object/public/room-decor/${DRAWN_ITEM}/v1/sprite.png`,
    });

    const things = await stacking(page);
    const desks = things.filter((t) => t.kind === "desk");
    for (const thing of things.filter((t) => t.kind === "decor" && !t.under)) {
      for (const desk of desks) {
        const inFront = thing.feet > desk.feet;
        assert.equal(
          thing.z > desk.z,
          inFront,
          `a thing with its feet at ${thing.feet} against a desk at ${desk.feet}`,
        );
      }
    }
    assert.deepEqual(errors, []);
    await page.close();
  });

  it("shows a placement by the room's starter on another member's page, and its removal", async () => {
    const { page } = await openStage(dana);
    const placed = await rpc(maya.client, "place_decor", {
      p_room: DEMO_ROOM,
      p_item_key: "greenhouse__watering_can_stand",
      p_x: 0.16,
      p_y: 0.7,
    });
    const thing = page.locator(`[data-decor-id="${placed.id}"]`);
    await thing.waitFor();
    assert.equal(await thing.locator("img").evaluate((img) => img.naturalWidth > 0 || !img.complete), true);

    await rpc(maya.client, "remove_decor", { p_id: placed.id });
    await thing.waitFor({ state: "detached", timeout: 1000 });
    assert.equal(await page.locator(".decor-thing").count(), SEEDED_DECOR);
    await page.close();
  });

  for (const theme of ["greenhouse", "snowy_cabin"]) {
    for (const desks of [1, 5, 10]) {
      it(`draws ${desks} desk${desks === 1 ? "" : "s"} in ${theme} with the room's decor`, async () => {
        const { page, errors } = await openStage(maya, `?theme=${theme}&desks=${desks}`);
        assert.equal(await page.getByTestId("stage").getAttribute("data-starter"), "true");
        assert.equal(await page.locator("[data-desk]").count(), desks);
        assert.equal(await page.locator(".decor-thing").count(), SEEDED_DECOR);
        await saveScreen(page.getByTestId("stage"), `stage/stage-${theme}-${desks}-desk${desks === 1 ? "" : "s"}`);
        assert.deepEqual(errors, []);
        await page.close();
      });
    }
  }
});
