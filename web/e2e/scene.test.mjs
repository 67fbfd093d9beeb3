// The room scene in Chromium against the local backend, two people in the
// demo room, each with the main window (the room place as its frame) and the
// tray panel in a second tab: Dana sits down and focuses from her panel,
// goes stuck in its status bar, writes in the chat and finishes an item;
// Maya sees each of it on her scene, cheers, pokes and joins. The main
// states are screenshotted under build/screens/scene/.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { distDir } from "./lib/browser.mjs";
import { harnessApp } from "./lib/harnessApp.mjs";
import { openScenePerson } from "./lib/scenePerson.mjs";
import { saveScreen } from "./lib/screens.mjs";
import { serve } from "./lib/server.mjs";

const app = harnessApp("scene");

/** A person's main tab and panel tab, motion reduced. */
const openPerson = (email, prepare) => openScenePerson(app, email, { prepare });

const scene = (page) => page.getByTestId("room-scene");
const figure = (page, userId) => page.locator(`.scene-person[data-user="${userId}"]`);

const until = async (page, fn, arg, what, timeout = 10_000) => {
  try {
    await page.waitForFunction(fn, arg, { timeout, polling: 100 });
  } catch (error) {
    throw new Error(`timed out waiting for ${what}`, { cause: error });
  }
};

describe("the room scene", () => {
  it("shows a seated, focusing, stuck, chatting and cheered person to the others, and pokes and joins from the scene", async () => {
    // Dana has told the room what she works on today, so her panel seats her at once.
    const dana = await openPerson("demo@rarederuza.test", async (client) => {
      const { error } = await client.rpc("check_in", { p_working_on: "Upload flow" });
      if (error) throw new Error(`check_in: ${error.message}`);
    });
    const maya = await openPerson("maya@rarederuza.test");
    const danaOnMaya = figure(maya.main, dana.userId);

    // Dana sits down from her panel; Maya sees her at a desk with her tag.
    await dana.panel.getByRole("button", { name: "Sit down" }).click();
    await danaOnMaya.waitFor({ timeout: 10_000 });
    const tag = maya.main.locator(`.scene-tag[data-user="${dana.userId}"]`);
    assert.match(await tag.locator(".scene-tag-name").textContent(), /^Dana/);
    assert.equal(await figure(dana.main, dana.userId).getAttribute("aria-label"), "You");

    // Stuck in her panel's status bar: Maya's scene says so, with Dana's line.
    await dana.panel.getByRole("button", { name: /^Your status:/ }).click();
    await dana.panel.getByRole("textbox", { name: "What are you working on?" }).fill("Flaky upload test");
    await dana.panel.getByRole("radio", { name: "Stuck" }).click();
    await dana.panel.getByRole("button", { name: "Update" }).click();
    const danaBubble = maya.main.locator(`.scene-bubble[data-user="${dana.userId}"]`);
    await danaBubble.locator(".scene-bubble-chip", { hasText: "NEEDS HELP" }).waitFor({ timeout: 10_000 });
    assert.match(await danaBubble.textContent(), /Flaky upload test/);
    assert.equal(await danaOnMaya.getAttribute("data-pose"), "need_hand");
    await saveScreen(scene(maya.main), "scene/stuck");

    // A chat line floats over Dana on Maya's scene for its lifetime.
    await dana.main.evaluate(() =>
      window.sceneEngine.dispatch({
        type: "send_message",
        text: "Anyone seen this upload error?",
        clientId: crypto.randomUUID(),
      }),
    );
    const said = maya.main.getByRole("button", {
      name: "Dana said: Anyone seen this upload error?. Open the room chat",
    });
    await said.waitFor({ timeout: 10_000 });
    const shownAt = Date.now();
    await saveScreen(scene(maya.main), "scene/chat-line");
    await said.waitFor({ state: "detached", timeout: 10_000 });
    const lived = Date.now() - shownAt;
    assert.ok(lived > 4_000 && lived < 8_000, `the line floated for ${lived} ms`);

    // Back to work, then an item finished: Maya cheers it and sees the count.
    await dana.panel.getByRole("button", { name: /^Your status:/ }).click();
    await dana.panel.getByRole("radio", { name: "Working" }).click();
    await dana.panel.getByRole("button", { name: "Update" }).click();
    await dana.main.evaluate(async () => {
      await window.sceneToday.add("Ship the beta");
      const item = window.sceneToday.mine().items.find((i) => i.text === "Ship the beta" && !/^t\d+$/.test(i.id));
      await window.sceneToday.tick(item.id);
    });
    const cheer = danaBubble.getByRole("button", { name: "Cheer" });
    await cheer.waitFor({ timeout: 10_000 });
    await cheer.click();
    await danaBubble.locator(".scene-bubble-cheers", { hasText: "🎉 1" }).waitFor({ timeout: 10_000 });

    // Maya double-clicks Dana: Dana's scene cues the poke over Maya and Dana flinches.
    await dana.main.bringToFront();
    await danaOnMaya.dblclick();
    // Read at once: the cue lasts 2.5 s and the flinch 0.8 s.
    const poked = await (
      await dana.main.waitForFunction(
        ([me, maya]) => {
          const cue = [...document.querySelectorAll(".scene-poke-cue")].find(
            (el) => el.textContent === "👋 Maya poked you",
          );
          if (!cue) return null;
          const centre = (el) => {
            const box = el.getBoundingClientRect();
            return box.x + box.width / 2;
          };
          const mine = document.querySelector(`.scene-person[data-user="${me}"]`);
          const theirs = document.querySelector(`.scene-person[data-user="${maya}"]`);
          return { offset: Math.abs(centre(cue) - centre(theirs)), flinching: mine.classList.contains("is-flinching") };
        },
        [dana.userId, maya.userId],
        { timeout: 10_000, polling: 50 },
      )
    ).jsonValue();
    await saveScreen(scene(dana.main), "scene/poked");
    assert.ok(poked.offset < 2, "the cue stands over Maya");
    assert.equal(poked.flinching, true, "Dana flinches");
    // The double-click opened no card on the way.
    assert.equal(await maya.main.locator("[data-person-card]").count(), 0);

    // Dana focuses from her panel: Maya sees the beam and joins her.
    await dana.panel.getByRole("button", { name: "Focus 25" }).click();
    await until(
      maya.main,
      (id) => document.querySelector(`[data-lamp="${id}"]`),
      dana.userId,
      "Dana's lamp on Maya's scene",
    );
    assert.match(await danaOnMaya.getAttribute("aria-description"), /^Focus · 2[56]m left$/);
    await saveScreen(scene(maya.main), "scene/focus-light");
    await maya.main
      .locator(".scene-join, .scene-bubble button", { hasText: /^Join$/ })
      .first()
      .click();
    await until(
      maya.main,
      (id) => document.querySelector(`[data-lamp="${id}"]`) && document.querySelector('[data-testid="focus-pill"]'),
      maya.userId,
      "Maya's own focus",
    );
    await saveScreen(scene(maya.main), "scene/joined");
    assert.deepEqual([...dana.errors, ...maya.errors], []);
  });
});

describe("the room scene's states in the gallery", () => {
  let gallery;
  before(async () => {
    gallery = await serve(distDir());
  });
  after(async () => {
    await gallery?.close();
  });

  const specimen = (page, label) => page.locator(".gallery-specimen", { hasText: label }).getByTestId("room-scene");

  it("draws the empty room's marker, a full room of ten, the focus light and a crowded row with every tail over its person", async () => {
    const page = await app.browser.newPage({ viewport: { width: 1280, height: 900 }, reducedMotion: "reduce" });
    const errors = [];
    page.on("pageerror", (error) => errors.push(error));
    await page.goto(`${gallery.url}/index.html?window=gallery&sheet=room-scene`);
    await page.locator('[data-sheet="room-scene"]').waitFor();
    await page.evaluate(() => document.fonts.ready);

    const empty = specimen(page, "Empty room");
    await empty.getByTestId("your-desk").waitFor();
    assert.equal(await empty.getAttribute("data-people"), "0");
    await saveScreen(empty, "scene/empty-room");

    const full = specimen(page, "A full room");
    assert.equal(await full.getAttribute("data-people"), "10");
    await full.scrollIntoViewIfNeeded();
    await saveScreen(full, "scene/full-room");

    const light = specimen(page, "Focus light");
    await light.scrollIntoViewIfNeeded();
    assert.equal(await light.locator("[data-lamp]").count(), 3);
    assert.equal(await light.locator(".scene-light-dim").evaluate((el) => getComputedStyle(el).opacity), "0.5");
    await saveScreen(light, "scene/focus-light-gallery");

    const crowded = specimen(page, "A crowded row");
    await crowded.scrollIntoViewIfNeeded();
    // Measured and spread after the first drawing.
    await page.waitForTimeout(200);
    const tails = await crowded.evaluate((stage) =>
      [...stage.querySelectorAll(".scene-bubble")].map((bubble) => {
        const box = bubble.getBoundingClientRect();
        const shift = parseFloat(bubble.style.getPropertyValue("--tail-shift")) || 0;
        const person = stage.querySelector(`.scene-person[data-user="${bubble.dataset.user}"]`).getBoundingClientRect();
        return { tail: box.left + box.width / 2 + shift, left: person.left, right: person.right };
      }),
    );
    assert.ok(tails.length >= 5, `${tails.length} bubbles drawn`);
    for (const { tail, left, right } of tails)
      assert.ok(tail >= left && tail <= right, `a tail at ${tail} off its person (${left}–${right})`);
    await saveScreen(crowded, "scene/crowded-row");
    assert.deepEqual(errors, []);
    await page.close();
  });
});
