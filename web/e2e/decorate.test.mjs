// Decorate mode in the real main window against the local backend, in
// Chromium: Maya, who started the Greenhouse (23 things on its floor, one
// of them her drawn lamp), drags a base item onto the floor for Dana to
// see, fills the room, then refuses, cancels, moves, resizes, removes and
// deletes; Dana is offered no decorating. Then a made item's "Place it"
// from the Store lands on the floor, in the room's made items, for Dana to
// see, and one made from the rail while decorating lands at once.
// Screenshots go to build/screens/decorate/ and build/screens/makers/.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { leaveWelcome, signInWithCode, startLocalApp, waitForSnapshot } from "./lib/localApp.mjs";
import { seemOnline } from "./lib/network.mjs";
import { saveScreen } from "./lib/screens.mjs";

const MAYA = "00000000-0000-4000-8000-000000000002";
const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const LAMP = "30000000-0000-4000-8000-000000000001";

/** Small things along the wall between the back desks, and in the front corners: 16 more, 23 in all. */
const EXTRA = [
  ["bonsai", 0.05, 0.02],
  ["lava_lamp", 0.1, 0.02],
  ["bonsai", 0.27, 0.02],
  ["lava_lamp", 0.32, 0.02],
  ["blossom_pot", 0.48, 0.02],
  ["lava_lamp", 0.53, 0.02],
  ["bonsai", 0.69, 0.02],
  ["lava_lamp", 0.74, 0.02],
  ["bonsai", 0.9, 0.02],
  ["pumpkins", 0.05, 0.96],
  ["bonsai", 0.12, 0.96],
  ["lava_lamp", 0.19, 0.96],
  ["blossom_pot", 0.8, 0.96],
  ["bonsai", 0.86, 0.96],
  ["lava_lamp", 0.9, 0.96],
  ["pumpkins", 0.95, 0.96],
];

let app;

before(async () => {
  // The banners read the browser's online state; the tests' own namespace has no network.
  seemOnline();
  app = await startLocalApp();
  await app.control("/auth", { emailCodeResendSeconds: 0 });
  const res = await app.control("/rows", {
    table: "room_decor",
    rows: EXTRA.map(([key, x, y], i) => ({
      room_id: GREENHOUSE,
      item_key: key,
      x,
      y,
      z: 10 + i,
      scale: 1,
      placed_by: MAYA,
    })),
  });
  assert.equal(res.status, 200, await res.text());
});

after(async () => {
  await app?.close();
});

async function openRoomAs(email) {
  const context = await app.browser.newContext({ viewport: { width: 1280, height: 860 }, reducedMotion: "reduce" });
  const { page } = await app.openMain(context);
  const errors = [];
  page.on("pageerror", (error) => errors.push(error));
  const calls = [];
  page.on("request", (request) => {
    const name = /\/rest\/v1\/rpc\/([a-z_0-9]+)/.exec(request.url())?.[1];
    if (name) calls.push(name);
  });
  await leaveWelcome(page);
  await signInWithCode(page, app.control, email);
  await page.getByTestId("app-frame").waitFor();
  await waitForSnapshot(page, (s, id) => s.room?.id === id && !s.busy, GREENHOUSE);
  await page
    .getByRole("navigation", { name: "Rarederuza" })
    .getByRole("button", { name: /^The Greenhouse/ })
    .click();
  await page.getByTestId("room-scene").waitFor();
  return { page, context, errors, calls };
}

/** The room's things as the backend keeps them. */
const rows = () =>
  app.serviceRead(
    "room_decor",
    `room_id=eq.${GREENHOUSE}&removed_at=is.null&select=id,item_key,custom_item_id,x,y,scale`,
  );

/** A point of the stage's floor on screen: across the stage, and from the wall line (0) to the front (1). */
async function floorPoint(page, across, depth) {
  const box = await page.locator(".room-scene-stage").boundingBox();
  const wallY = 0.45 * box.height;
  const frontY = box.height - 80;
  return { x: box.x + across * box.width, y: box.y + wallY + depth * (frontY - wallY) };
}

/** The middle of an element; one in the rail is scrolled into view first. */
async function centreOf(locator, { scroll = false } = {}) {
  if (scroll) await locator.scrollIntoViewIfNeeded();
  const box = await locator.boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

/** A press, real pointer moves in steps, and a release (unless `release` is false). */
async function drag(page, from, to, { release = true } = {}) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: 8 });
  if (release) await page.mouse.up();
}

const count = (calls, name) => calls.filter((c) => c === name).length;

describe("decorate mode", () => {
  it("lets Maya place, refuse, cancel, move, resize, remove and delete; Dana sees it and cannot decorate", async () => {
    const maya = await openRoomAs("maya@rarederuza.test");
    const dana = await openRoomAs("demo@rarederuza.test");
    const { page, calls } = maya;
    const danaThings = dana.page.locator(".decor-drawing [data-decor-id]");
    await dana.page.waitForFunction(() => document.querySelectorAll(".decor-drawing [data-decor-id]").length === 23);

    await page.getByRole("button", { name: "Room actions" }).click();
    await page.getByRole("menuitem", { name: "Decorate room" }).click();
    const rail = page.getByRole("complementary", { name: "Decor catalog" });
    await rail.getByText("23/24").waitFor();
    await rail.getByText("Drag an item onto the floor.").waitFor();
    await rail.getByRole("button", { name: "Cat lava lamp", exact: true }).waitFor();
    await rail
      .getByRole("group", { name: "Garden" })
      .getByRole("button", { name: "Potting table", exact: true })
      .waitFor();
    await rail
      .getByRole("button", { name: "Make from a photo 20 gems" })
      .getByRole("img", { name: "20 gems" })
      .waitFor();
    const toolbar = page.getByRole("toolbar", { name: "Decorate" });
    await toolbar.getByRole("button", { name: "Done" }).waitFor();
    await saveScreen(page, "decorate/editing");

    // A base item dragged from the rail onto the open floor, for Dana too.
    const bonsai = rail.getByRole("button", { name: "Bonsai", exact: true });
    const before = await rows();
    await drag(page, await centreOf(bonsai, { scroll: true }), await floorPoint(page, 0.4, 0.62));
    await rail.getByText("24/24").waitFor();
    await dana.page.waitForFunction(() => document.querySelectorAll(".decor-drawing [data-decor-id]").length === 24);
    const placed = (await rows()).find((r) => !before.some((b) => b.id === r.id));
    assert.equal(placed.item_key, "bonsai");
    assert.ok(Math.abs(placed.y - 0.62) < 0.05, `dropped at depth ${placed.y}`);
    await rail.getByText("Remove one to add more.").waitFor();
    await saveScreen(page, "decorate/full");
    await saveScreen(dana.page, "decorate/dana-sees-it");

    // Full: a press on the rail starts no drag.
    await drag(page, await centreOf(bonsai, { scroll: true }), await floorPoint(page, 0.3, 0.7), { release: false });
    assert.equal(await page.getByTestId("decorate-ghost").count(), 0);
    await page.mouse.up();
    assert.equal(count(calls, "place_decor"), 1);

    // One removed from the toolbar: the bonsai just placed.
    await page.locator(`[data-decor-hit="${placed.id}"]`).click();
    await toolbar.getByText("Bonsai").waitFor();
    await toolbar.getByRole("button", { name: "Remove", exact: true }).click();
    await rail.getByText("23/24").waitFor();

    // Too far left for the low table: the ghost says so, the drop sends nothing.
    const table = rail.getByRole("button", { name: "Floor cushions and low table", exact: true });
    const stage = await page.locator(".room-scene-stage").boundingBox();
    // The room's picture covers the stage, so the floor runs on a little past its sides; the
    // catalog rail stands over the page's right, so the point is on the left, over the nav rail.
    const farLeft = { x: stage.x - 100, y: (await floorPoint(page, 0.5, 0.7)).y };
    assert.ok(farLeft.x > 0, "the point is inside the window");
    await drag(page, await centreOf(table, { scroll: true }), farLeft, { release: false });
    await page.getByTestId("decorate-ghost").waitFor();
    await page.getByTestId("decorate-ghost").and(page.locator(".is-blocked")).waitFor();
    await page.locator(".decorate-ghost-text").getByText("That spot is off the floor.").waitFor();
    await saveScreen(page, "decorate/refused");
    await page.mouse.up();
    await page.locator(".decor-drawing-notice").getByText("That spot is off the floor.").waitFor();
    // Dropped back on the rail: nothing either.
    await drag(
      page,
      await centreOf(table, { scroll: true }),
      await centreOf(rail.getByText("Base items"), { scroll: true }),
    );
    assert.equal(count(calls, "place_decor"), 1);
    assert.equal((await rows()).length, 23);

    // A move lands where it is dropped.
    const terrarium = (await rows()).find((r) => r.item_key === "greenhouse__terrarium");
    const hit = page.locator(`[data-decor-hit="${terrarium.id}"]`);
    const at = await centreOf(hit);
    await drag(page, at, { x: at.x - 160, y: at.y });
    await page.waitForFunction(() => document.querySelector(".decor-thing.is-dropped") === null);
    await waitForRow(terrarium.id, (r) => r.x < terrarium.x - 0.05);
    assert.equal(count(calls, "move_decor"), 1);

    // Wheel turns over the selected drawn lamp save one scale once the wheel rests.
    const lampRow = (await rows()).find((r) => r.custom_item_id === LAMP);
    const lamp = page.locator(`[data-decor-hit="${lampRow.id}"]`);
    await lamp.click();
    await toolbar.getByText("Cat lava lamp").waitFor();
    await page.locator(".decor-resize[title='Drag to resize']").waitFor();
    const lampAt = await centreOf(lamp);
    await page.mouse.move(lampAt.x, lampAt.y);
    for (let i = 0; i < 4; i++) await page.mouse.wheel(0, -100);
    await waitForRow(lampRow.id, (r) => r.scale > lampRow.scale + 0.1);
    await page.waitForTimeout(800);
    assert.equal(count(calls, "update_custom_decor"), 1, calls.join(" "));
    await saveScreen(page, "decorate/resized");

    // "×" removes a thing at once.
    await page.getByRole("button", { name: "Remove Terrarium" }).click();
    await waitForRow(terrarium.id);
    await rail.getByText("22/24").waitFor();

    // The drawn lamp goes, from the shelf and the floor, after its question.
    await rail.getByRole("button", { name: "Delete Cat lava lamp" }).click();
    const asking = page.getByRole("alertdialog", { name: 'Delete "Cat lava lamp"? It comes out of the room too.' });
    await asking.waitFor();
    await saveScreen(page, "decorate/delete-item");
    await asking.getByRole("button", { name: "Delete", exact: true }).click();
    await rail.getByText("Items you make in this room show up here.").waitFor();
    await rail.getByText("21/24").waitFor();
    assert.equal(
      (await rows()).some((r) => r.custom_item_id === LAMP),
      false,
    );
    await dana.page.waitForFunction(() => document.querySelectorAll(".decor-drawing [data-decor-id]").length === 21);

    // Escape mid-drag cancels the drag only; again, it ends the mode.
    await drag(page, await centreOf(bonsai, { scroll: true }), await floorPoint(page, 0.4, 0.62), { release: false });
    await page.getByTestId("decorate-ghost").waitFor();
    await page.keyboard.press("Escape");
    await page.getByTestId("decorate-ghost").waitFor({ state: "detached" });
    await page.mouse.up();
    await rail.waitFor();
    assert.equal(count(calls, "place_decor"), 1);
    await page.keyboard.press("Escape");
    await rail.waitFor({ state: "detached" });
    await toolbar.waitFor({ state: "detached" });
    await saveScreen(page, "decorate/ended");

    // Dana did not start the room: no decorating for her (past the card asking her to sit down).
    await dana.page.getByTestId("list-dialog-backdrop").click({ position: { x: 4, y: 4 } });
    await dana.page.getByTestId("list-dialog-backdrop").waitFor({ state: "detached" });
    await dana.page.getByRole("button", { name: "Room actions" }).click();
    await dana.page.getByRole("menuitem", { name: "Post a time" }).waitFor();
    assert.equal(await dana.page.getByRole("menuitem", { name: "Decorate room" }).count(), 0);
    assert.equal(await danaThings.count(), 21);

    assert.deepEqual(maya.errors, []);
    assert.deepEqual(dana.errors, []);
    await dana.context.close();
    await maya.context.close();
  });

  it("lands a made item mid-floor from the Store's Place it, saying it is in Our items, for Dana to see", async () => {
    const dana = await openRoomAs("demo@rarederuza.test");
    const { page, context, errors } = await openRoomAs("maya@rarederuza.test");
    const before = await rows();
    await dana.page.waitForFunction(
      (n) => document.querySelectorAll(".decor-drawing [data-decor-id]").length === n,
      before.length,
    );
    await page
      .getByRole("navigation", { name: "Rarederuza" })
      .getByRole("button", { name: "Store", exact: true })
      .click();
    const dialog = page.getByRole("dialog");
    await page
      .getByRole("region", { name: "Store" })
      .getByRole("button", { name: /^Item from a photo/ })
      .click();
    await makeItem(page, "a lava lamp shaped like a cat");
    await dialog.getByText("Ready to place in your room.").waitFor();
    await saveScreen(page, "makers/store-item-settled");
    await dialog.getByRole("button", { name: "Place it" }).click();

    await page.getByTestId("room-scene").waitFor();
    const rail = page.getByRole("complementary", { name: "Decor catalog" });
    await page.locator(".decor-drawing-notice").getByText("Lava lamp shaped like a cat is in Our items").waitFor();
    await rail.getByRole("button", { name: "Lava lamp shaped like a cat", exact: true }).waitFor();
    await saveScreen(page, "decorate/placed-from-store");
    await saveScreen(page, "makers/store-item-placed");
    const placed = await waitForNewRow(before);
    assert.notEqual(placed.custom_item_id, null);
    assert.ok(Math.abs(placed.x - 0.5) < 0.2 && placed.y > 0.3 && placed.y < 0.8, `at ${placed.x}, ${placed.y}`);
    // The made item is the room's, kept under the name its idea gave it.
    const made = await app.serviceRead(
      "room_decor_items",
      `id=eq.${placed.custom_item_id}&select=room_id,name,idea,created_by`,
    );
    assert.deepEqual(made, [
      {
        room_id: GREENHOUSE,
        name: "Lava lamp shaped like a cat",
        idea: "a lava lamp shaped like a cat",
        created_by: MAYA,
      },
    ]);
    // Maya's decorate mode and Dana's scene both draw its picture, at the same spot across the stage.
    const across = [];
    for (const who of [page, dana.page]) {
      const picture = who.locator(`[data-decor-id="${placed.id}"] img.decor-thing-picture`);
      await picture.waitFor();
      await picture.evaluate((img) => img.decode());
      assert.ok((await picture.evaluate((img) => img.naturalWidth)) > 0, "the item's picture is drawn");
      const box = await picture.boundingBox();
      const stage = await who.locator(".room-scene-stage").boundingBox();
      across.push((box.x + box.width / 2 - stage.x) / stage.width);
    }
    assert.ok(Math.abs(across[0] - across[1]) < 0.02, `across the stage at ${across}`);
    // Past the card asking Dana to sit down, to see the floor.
    await dana.page.getByTestId("list-dialog-backdrop").click({ position: { x: 4, y: 4 } });
    await dana.page.getByTestId("list-dialog-backdrop").waitFor({ state: "detached" });
    await saveScreen(dana.page, "makers/store-item-dana-sees");

    // Made from the rail while decorating: its Place it goes to the open room at once.
    // One thing off the wall makes room for it, whatever the room held.
    const spare = (await rows()).find((r) => r.item_key === "blossom_pot" && Math.abs(r.x - 0.48) < 0.01);
    await page.locator(`[data-decor-hit="${spare.id}"]`).getByRole("button", { name: "Remove Blossom pot" }).click();
    await waitForRow(spare.id);
    const withRoom = await rows();
    await rail.getByRole("button", { name: "Make from a photo 20 gems" }).click();
    await makeItem(page, "a tiny blue teapot");
    await dialog.getByRole("button", { name: "Place it" }).click();
    await dialog.waitFor({ state: "detached" });
    await page.locator(".decor-drawing-notice").getByText("Tiny blue teapot is in Our items").waitFor();
    const teapot = await waitForNewRow(withRoom);
    assert.notEqual(teapot.custom_item_id, null);
    assert.notEqual(teapot.custom_item_id, placed.custom_item_id);
    await page.locator(`[data-decor-id="${teapot.id}"] img.decor-thing-picture`).waitFor();
    await saveScreen(page, "makers/rail-item-placed");
    assert.deepEqual(errors, []);
    assert.deepEqual(dana.errors, []);
    await dana.context.close();
    await context.close();
  });
});

/** Draws an item from an idea in the open item maker and keeps it, until "Place it" can be pressed. */
async function makeItem(page, idea) {
  const dialog = page.getByRole("dialog");
  await dialog.getByLabel("Describe your item").fill(idea);
  await dialog.getByRole("button", { name: "Continue" }).click();
  await dialog.getByRole("button", { name: /Draw it/ }).click();
  await dialog.getByText("Preview in your room").waitFor({ timeout: 30_000 });
  await dialog.getByRole("button", { name: "Use it" }).click();
  await dialog.getByText("Your item is in Our items").waitFor();
  await dialog.getByRole("button", { name: "Place it" }).and(page.locator(":enabled")).waitFor({ timeout: 30_000 });
}

/** The row once it matches `test`; with no test, once it is gone. */
async function waitForRow(id, test) {
  for (let i = 0; i < 100; i++) {
    const row = (await rows()).find((r) => r.id === id);
    if (test ? row && test(row) : !row) return row;
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.fail(`row ${id} never ${test ? "matched" : "went"}`);
}

async function waitForNewRow(before) {
  for (let i = 0; i < 100; i++) {
    const row = (await rows()).find((r) => !before.some((b) => b.id === r.id));
    if (row) return row;
    await new Promise((r) => setTimeout(r, 100));
  }
  assert.fail("nothing was placed");
}
