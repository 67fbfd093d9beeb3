// The plan screens inside the real main window against the local backend,
// in Chromium, as Dana (the demo account) in the Greenhouse: the usual
// hours of four seeded weeks show under the stage, "Post a time" in "Room
// actions" opens the composer, and the time posted there shows on the
// scene's schedule line. Each state leaves a screenshot.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { leaveWelcome, signInWithCode, startLocalApp, waitForSnapshot } from "./lib/localApp.mjs";
import { seemOnline } from "./lib/network.mjs";
import { weeksOfVisits } from "./lib/plans.mjs";
import { saveScreen } from "./lib/screens.mjs";

const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const DANA = "00000000-0000-4000-8000-000000000001";
const MAYA = "00000000-0000-4000-8000-000000000002";
const LEO = "00000000-0000-4000-8000-000000000003";
const ZONE = "Europe/Berlin";

let app;

before(async () => {
  // The room's banners read the browser's online state; the tests' own namespace has no network.
  seemOnline();
  app = await startLocalApp();
  const now = Date.now();
  const visits = [
    ...weeksOfVisits(now, GREENHOUSE, MAYA, 9, [1, 2, 3, 4, 5]),
    ...weeksOfVisits(now, GREENHOUSE, LEO, 9, [1, 3, 5]),
    ...weeksOfVisits(now, GREENHOUSE, DANA, 9, [2, 4]),
  ];
  const seeded = await app.control("/rows", { table: "visits", rows: visits });
  assert.equal(seeded.status, 200, await seeded.text());
});

after(async () => {
  await app?.close();
});

describe("plans in the main window", () => {
  let page;
  const errors = [];
  const posts = [];

  it("shows when people are usually here in the room tab beside the stage", async () => {
    const context = await app.browser.newContext({
      viewport: { width: 1280, height: 900 },
      timezoneId: ZONE,
      reducedMotion: "reduce",
    });
    ({ page } = await app.openMain(context));
    page.on("pageerror", (error) => errors.push(error));
    page.on("request", (request) => {
      if (request.url().endsWith("/rest/v1/rpc/post_plan")) posts.push(request.postDataJSON());
    });
    await leaveWelcome(page);
    await signInWithCode(page, app.control, "demo@rarederuza.test");
    await page.getByTestId("app-frame").waitFor();
    await waitForSnapshot(page, (s, id) => s.room?.id === id && !s.busy, GREENHOUSE);
    await page
      .getByRole("navigation", { name: "Rarederuza" })
      .getByRole("button", { name: /^The Greenhouse/ })
      .click();
    const room = page.getByRole("region", { name: "Room" });
    await room.getByTestId("room-scene").waitFor();
    // Out of a desk, Dana is offered the sit card over the stage; closed, it leaves the pill.
    const card = page.getByRole("dialog", { name: "Update your list" });
    await card.waitFor();
    await card.getByRole("button", { name: "Close" }).click();
    await page.getByRole("button", { name: "Sit down in The Greenhouse" }).waitFor();

    // The usual hours are a card of the side column's room tab.
    const side = room.getByRole("complementary", { name: "Today and your rooms" });
    await side.getByRole("tab", { name: "Room" }).click();
    const map = side.getByRole("group", { name: "When people are here" });
    const blocks = map.locator(".usual-hours-block");
    await blocks.first().waitFor();
    // Two or more usually here on every weekday morning.
    assert.ok((await blocks.count()) >= 5, `${await blocks.count()} blocks`);
    // Beside the stage, not over it.
    const stage = await room.locator(".room-stage-frame").boundingBox();
    const drawn = await map.boundingBox();
    assert.ok(
      drawn.x >= stage.x + stage.width,
      `the map (x ${drawn.x}) beside the stage (ends ${stage.x + stage.width})`,
    );
    await map.scrollIntoViewIfNeeded();
    await saveScreen(page, "room-plans/usual-hours-in-room-tab");
    // Nothing is planned yet: the scene has no schedule line.
    assert.equal(
      await room
        .getByTestId("room-scene")
        .getByRole("button", { name: /^Schedule:/ })
        .count(),
      0,
    );
  });

  it("posts a time from Room actions, and the scene's schedule line shows it", async () => {
    const room = page.getByRole("region", { name: "Room" });
    await room.getByRole("button", { name: "Room actions" }).click();
    await page.getByRole("menuitem", { name: "Post a time" }).click();
    const composer = page.getByRole("dialog", { name: "I'll be here" });
    await composer.waitFor();
    assert.equal(
      await composer.getByLabel("Room", { exact: true }).evaluate((select) => select.selectedOptions[0]?.textContent),
      "The Greenhouse",
    );
    await composer.locator(".plan-day-chip", { hasText: "Tomorrow" }).click();
    await composer.getByLabel("What you'll work on").fill("Chapter two edits");
    await saveScreen(page, "room-plans/composer-from-room-actions");

    await composer.getByRole("button", { name: "Post time" }).click();
    const toast = page.locator(".plans-toast");
    await toast.waitFor();
    assert.match(await toast.innerText(), /^Time posted: /);
    await composer.waitFor({ state: "detached" });
    assert.equal(posts.length, 1);
    assert.equal(posts[0].p_room, GREENHOUSE);
    assert.equal(posts[0].p_title, "Chapter two edits");
    assert.equal(posts[0].p_tz, ZONE);

    // The composer's change reloads the line at once, well before its minute's poll.
    const line = room.getByTestId("room-scene").getByRole("button", { name: /^Schedule: Next: Tomorrow/ });
    await line.waitFor({ timeout: 10_000 });
    assert.match(await line.innerText(), /^Next: Tomorrow/);
    await saveScreen(page, "room-plans/schedule-line-in-scene");

    const [plan] = await app.rpcAs(page, "get_upcoming_plans", { p_scope: "room", p_room: GREENHOUSE, p_days: 7 });
    assert.equal(plan.title, "Chapter two edits");
    assert.equal(plan.is_mine, true);
    assert.deepEqual(errors, []);
  });
});
