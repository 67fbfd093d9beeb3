// Pets and paper balls in Chromium against the local backend: Dana and Maya
// of the demo room, each on their own page of a different size. Their pets
// rest beside their desks on both; Dana walks and taps her cat, hides the
// other pets, throws a ball at Maya and one at the back wall, and finds
// nobody to aim at while Maya focuses. The main states are screenshotted
// under build/screens/pets/.

import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { harnessApp } from "./lib/harnessApp.mjs";
import { openScenePerson } from "./lib/scenePerson.mjs";
import { saveScreen } from "./lib/screens.mjs";

const app = harnessApp("scene");

const openPerson = (email, viewport, prepare) =>
  openScenePerson(app, email, { viewport, reducedMotion: "no-preference", prepare });

const scene = (page) => page.getByTestId("room-scene");

const until = async (page, fn, arg, what, timeout = 10_000) => {
  try {
    return await (await page.waitForFunction(fn, arg, { timeout, polling: 50 })).jsonValue();
  } catch (error) {
    throw new Error(`timed out waiting for ${what}`, { cause: error });
  }
};

/** Page points of a person: their hand, their head, and the stage's box. */
const pointsOf = (page, userId) =>
  page.evaluate((id) => {
    const stage = document.querySelector(".room-scene-stage").getBoundingClientRect();
    const box = document.querySelector(`.scene-person[data-user="${id}"]`).getBoundingClientRect();
    return {
      stage: { x: stage.x, y: stage.y, width: stage.width, height: stage.height },
      hand: { x: box.x + 0.17 * box.width, y: box.y + 0.595 * box.height },
      head: { x: box.x + 0.5 * box.width, y: box.y + 0.2 * box.height },
      centre: box.x + box.width / 2,
    };
  }, userId);

const restingOn = (page, key) => page.locator(`.scene-ball.is-resting[data-rest="${key}"]`);

async function setStatus(panel, radio) {
  await panel.getByRole("button", { name: /^Your status:/ }).click();
  await panel.getByRole("radio", { name: radio }).click();
  await panel.getByRole("button", { name: "Update" }).click();
}

describe("pets and paper balls in the room scene", () => {
  it("rests, walks and hides pets, throws at Maya and at the wall, and never aims at her while she focuses", async () => {
    const dana = await openPerson("demo@rarederuza.test", { width: 1280, height: 760 }, async (client) => {
      const { error } = await client.rpc("check_in", { p_working_on: "Upload flow" });
      if (error) throw new Error(`check_in: ${error.message}`);
    });
    const maya = await openPerson("maya@rarederuza.test", { width: 1040, height: 640 });
    await dana.panel.getByRole("button", { name: "Sit down" }).click();
    await maya.main.locator(`.scene-person[data-user="${dana.userId}"]`).waitFor({ timeout: 10_000 });
    await dana.main.bringToFront();

    // Both pets rest beside their desks on both pages, asleep while their owners work.
    for (const [page, other, own] of [
      [dana.main, maya, "Miso"],
      [maya.main, dana, "Biscuit"],
    ]) {
      const theirs = page.locator(`.scene-pet[data-pet="${other.userId}"]`);
      await theirs.waitFor({ timeout: 10_000 });
      assert.equal(await theirs.getAttribute("data-pose"), "sleep");
      assert.equal(
        await page.locator(`[data-pet-tag="${other.userId}"]`).textContent(),
        own === "Miso" ? "Biscuit" : "Miso",
      );
      await page.getByTestId("own-pet").waitFor();
      assert.equal(await page.locator(".scene-pet-tag", { hasText: own }).count(), 1);
    }
    await saveScreen(scene(dana.main), "pets/at-rest");

    // Maya is stuck: her dog sits up where it lay.
    const mayaDog = dana.main.locator(`.scene-pet[data-pet="${maya.userId}"]`);
    const before = await mayaDog.boundingBox();
    await setStatus(maya.panel, "Stuck");
    await until(
      dana.main,
      (id) => document.querySelector(`.scene-pet[data-pet="${id}"]`)?.dataset.pose === "sit",
      maya.userId,
      "Maya's dog to sit up",
    );
    assert.deepEqual(await mayaDog.boundingBox(), before);
    await setStatus(maya.panel, "Working");

    // With other people's pets hidden, Dana sees only her cat.
    await dana.main.evaluate(() => localStorage.setItem("pets.hideOthers", "1"));
    await dana.main.reload();
    await dana.main.getByTestId("own-pet").waitFor({ timeout: 20_000 });
    await dana.main.locator(`.scene-person[data-user="${maya.userId}"]`).waitFor();
    assert.equal(await dana.main.locator(".scene-pet").count(), 0);
    await dana.main.evaluate(() => localStorage.removeItem("pets.hideOthers"));
    await dana.main.reload();
    await dana.main.locator(`.scene-pet[data-pet="${maya.userId}"]`).waitFor({ timeout: 20_000 });

    // A floor click walks the cat there, and it ends turned to Dana.
    const pet = dana.main.getByTestId("own-pet");
    const spot = await dana.main.evaluate(() => {
      const floor = document.querySelector('[data-testid="pet-floor"]').getBoundingClientRect();
      const people = [...document.querySelectorAll(".scene-person, .scene-pet, .scene-tag")].map((el) =>
        el.getBoundingClientRect(),
      );
      for (let fx = 0.9; fx > 0.1; fx -= 0.05) {
        const x = floor.x + fx * floor.width;
        const y = floor.y + floor.height - 30;
        const clear = people.every((b) => x < b.left - 60 || x > b.right + 60 || y < b.top - 40 || y > b.bottom + 40);
        if (clear && document.elementFromPoint(x, y)?.dataset.testid === "pet-floor") return { x, y };
      }
      return null;
    });
    assert.ok(spot, "a free spot on the floor");
    await dana.main.mouse.click(spot.x, spot.y);
    await until(
      dana.main,
      () => document.querySelector('[data-testid="own-pet"]').dataset.mode === "walk",
      null,
      "the cat to walk",
    );
    await dana.main.waitForTimeout(300);
    await saveScreen(scene(dana.main), "pets/walking");
    await until(
      dana.main,
      () => document.querySelector('[data-testid="own-pet"]').dataset.mode !== "walk",
      null,
      "the walk to end",
      15_000,
    );
    const stage = await pointsOf(dana.main, dana.userId);
    const end = { x: Number(await pet.getAttribute("data-x")), facing: Number(await pet.getAttribute("data-facing")) };
    assert.ok(
      Math.abs(end.x - (spot.x - stage.stage.x)) < 24,
      `the cat stopped at ${end.x}, asked for ${spot.x - stage.stage.x}`,
    );
    assert.equal(end.facing, end.x <= stage.centre - stage.stage.x ? 1 : -1, "the cat faces Dana");

    // A click on the cat makes it hop.
    await pet.evaluate((el) => {
      window.petModes = [];
      new MutationObserver(() => window.petModes.push(el.dataset.mode)).observe(el, { attributes: true });
    });
    await dana.main.getByRole("button", { name: "Your cat. Click to hop" }).click();
    await until(dana.main, () => window.petModes.some((m) => m === "hop" || m === "stretch"), null, "the cat to hop");

    // Dana presses her figure and pulls away from Maya: the ball flies at Maya.
    await dana.main.getByTestId("ball-in-hand").waitFor();
    const me = await pointsOf(dana.main, dana.userId);
    const target = await pointsOf(dana.main, maya.userId);
    const dx = target.head.x - me.hand.x;
    const dy = target.head.y - me.hand.y;
    const k = 1 / 2.75;
    await dana.main.mouse.move(me.hand.x, me.hand.y);
    await dana.main.mouse.down();
    await dana.main.mouse.move(me.hand.x - dx * k, me.hand.y - dy * k, { steps: 6 });
    await dana.main.locator(".scene-aim-label", { hasText: "Hit Maya" }).waitFor();
    assert.equal(
      await dana.main
        .locator(`.scene-person[data-user="${maya.userId}"]`)
        .evaluate((el) => el.classList.contains("is-aim-locked")),
      true,
    );
    await saveScreen(scene(dana.main), "balls/aiming");
    await maya.main.bringToFront();
    await dana.main.mouse.up();
    await until(
      maya.main,
      () => document.querySelector('.scene-ball.is-flying[data-flight="theirs"]'),
      null,
      "the ball's flight on Maya's page",
    );
    await until(
      maya.main,
      (id) => document.querySelector(`.scene-person[data-user="${id}"]`).classList.contains("is-flinching"),
      maya.userId,
      "Maya to flinch",
    );
    await restingOn(maya.main, maya.userId).waitFor();
    await restingOn(dana.main, maya.userId).waitFor();
    assert.deepEqual(
      dana.plays.filter((p) => p.p_kind === "ball"),
      [{ p_kind: "ball", p_to: maya.userId, p_outcome: "hit" }],
    );

    // Within the cool-down Dana has no ball and a pull sends nothing.
    await dana.main.mouse.move(me.hand.x, me.hand.y);
    await dana.main.mouse.down();
    await dana.main.mouse.move(me.hand.x - dx * k, me.hand.y - dy * k, { steps: 3 });
    await dana.main.mouse.up();
    assert.equal(dana.plays.length, 1);

    // After it, a throw straight up hits the back wall; Maya's smaller page sees it land at the same spot.
    await dana.main.getByTestId("ball-in-hand").waitFor({ timeout: 5_000 });
    await dana.main.mouse.move(me.hand.x, me.hand.y);
    await dana.main.mouse.down();
    await dana.main.mouse.move(me.hand.x, me.hand.y + 100, { steps: 4 });
    await dana.main.mouse.up();
    await restingOn(dana.main, "floor").waitFor({ timeout: 5_000 });
    await restingOn(maya.main, "floor").waitFor({ timeout: 5_000 });
    // Shares of the aim room: 12 px in from the sides, from 14 % of the height plus 12 px down to the front line.
    const shares = async (page) =>
      page.evaluate(() => {
        const stage = document.querySelector(".room-scene-stage").getBoundingClientRect();
        const ball = document.querySelector('.scene-ball.is-resting[data-rest="floor"]').getBoundingClientRect();
        const x = ball.x + ball.width / 2 - stage.x;
        const y = ball.y + ball.height / 2 - stage.y;
        const top = 0.14 * stage.height + 12;
        return {
          x: (x - 12) / (stage.width - 24),
          y: (y - top) / (stage.height - 80 - top),
          belowWall: y - 0.45 * stage.height,
        };
      });
    const here = await shares(dana.main);
    const there = await shares(maya.main);
    assert.ok(Math.abs(here.belowWall - 6) < 1, `the wall dropped the ball ${here.belowWall} px under its line`);
    assert.ok(
      Math.abs(here.x - there.x) < 0.01 && Math.abs(here.y - there.y) < 0.01,
      `the miss lands at ${JSON.stringify(here)} and ${JSON.stringify(there)} of the room`,
    );
    assert.equal(dana.plays.at(-1).p_outcome, "miss");
    await saveScreen(scene(maya.main), "balls/resting");

    // Maya focuses: Dana has nobody to aim at.
    await maya.panel.getByRole("button", { name: "Focus 25" }).click();
    await until(
      dana.main,
      () => !document.querySelector('[data-testid="ball-in-hand"]'),
      null,
      "the ball to leave Dana's hand",
      10_000,
    );
    const sent = dana.plays.length;
    await dana.main.mouse.move(me.hand.x, me.hand.y);
    await dana.main.mouse.down();
    await dana.main.mouse.move(me.hand.x - dx * k, me.hand.y - dy * k, { steps: 4 });
    assert.equal(await dana.main.locator(".scene-aim-label").count(), 0);
    assert.equal(await dana.main.locator(".is-aim-locked").count(), 0);
    await dana.main.mouse.up();
    await dana.main.waitForTimeout(300);
    assert.equal(dana.plays.length, sent);

    assert.deepEqual([...dana.errors, ...maya.errors], []);
  });
});
