// The kit's gallery in Chromium: every sheet is screenshotted under
// build/screens/, draws only with token values and passes axe-core; the
// layers close one at a time through the page's dismiss stack; and a
// release build carries no gallery at all.

import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { createServer } from "node:http";
import { mkdtemp, readdir, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, extname, join, normalize } from "node:path";
import { after, before, describe, it } from "node:test";
import { fileURLToPath } from "node:url";
import { axeViolations } from "./lib/axe.mjs";
import { distDir, launch, viewChunks } from "./lib/browser.mjs";
import { seemOnline } from "./lib/network.mjs";
import { saveScreen } from "./lib/screens.mjs";
import { serve } from "./lib/server.mjs";
import { offTokenValues } from "./lib/tokens.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const WIDTH = 1280;
// The gallery runs without a backend; the character builder's art comes from
// the files the local backend serves as its "characters" bucket.
const CHARACTERS_URL = "http://127.0.0.1:54321/storage/v1/object/public/characters/";
const CHARACTERS_DIR = join(here, "../../local-backend/storage/characters");
const CONTENT_TYPES = { ".webp": "image/webp", ".png": "image/png", ".json": "application/json" };

// Served at the bucket's own address rather than routed: routing holds every
// request of a page, and a sheet of two dozen screen frames then has more
// waiting than Chromium lets one page keep ("insufficient resources").
// Anything else the frames ask of the absent backend gets no answer.
async function serveCharacters() {
  const { port, pathname: prefix } = new URL(CHARACTERS_URL);
  const bucket = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, CHARACTERS_URL).pathname);
    if (!path.startsWith(prefix)) return request.socket.destroy();
    const file = normalize(join(CHARACTERS_DIR, path.slice(prefix.length)));
    try {
      if (!file.startsWith(CHARACTERS_DIR)) throw new Error("outside the bucket");
      const body = await readFile(file);
      response.writeHead(200, {
        "content-type": CONTENT_TYPES[extname(file)] ?? "application/octet-stream",
        "access-control-allow-origin": "*",
      });
      response.end(body);
    } catch {
      response.writeHead(404, { "access-control-allow-origin": "*" });
      response.end();
    }
  });
  await new Promise((done, fail) => bucket.once("error", fail).listen(Number(port), "127.0.0.1", done));
  return { close: () => new Promise((done) => bucket.close(done)) };
}

let server;
let characters;
let browser;

before(async () => {
  // The room page's notices read the browser's online state; the tests' own namespace has no network.
  seemOnline();
  server = await serve(distDir());
  characters = await serveCharacters();
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await characters?.close();
  await server?.close();
});

/** Opens the gallery (one sheet, or all) with its fonts and pictures loaded and motion reduced. */
async function openGallery(sheet) {
  const page = await browser.newPage({ viewport: { width: WIDTH, height: 900 }, reducedMotion: "reduce" });
  const errors = [];
  page.on("pageerror", (error) => errors.push(error));
  await page.goto(`${server.url}/index.html?window=gallery${sheet ? `&sheet=${sheet}` : ""}`);
  await page.getByTestId("gallery-view").waitFor();
  await page.evaluate(async () => {
    await document.fonts.ready;
    await Promise.all(
      [...document.images].map((image) =>
        image.complete ? null : new Promise((done) => (image.onload = image.onerror = done)),
      ),
    );
  });
  return { page, errors };
}

/** Grows the window to the sheet's height, so one screenshot holds all of it. */
async function fitSheet(page, sheet) {
  const height = await page
    .locator(`[data-sheet="${sheet}"]`)
    .evaluate((el) => Math.ceil(el.getBoundingClientRect().height));
  await page.setViewportSize({ width: WIDTH, height: Math.max(900, height + 200) });
}

async function assertOnTokens(page, what, options) {
  const { checked, off } = await offTokenValues(page, options);
  assert.ok(checked > 0, `${what}: no kit elements found`);
  assert.deepEqual(off, [], `${what}: values that are no token`);
}

async function assertAccessible(page, what, options) {
  assert.deepEqual(await axeViolations(page, options), [], `${what}: axe-core violations`);
}

/**
 * A built screen is checked whole, not only its kit parts. Beside the tokens
 * it may draw only what the rules themselves fix: the status colours (each
 * tone's colour and button colour), the overlay's pulse colour for a chat
 * line, the name tag's sun and moon, the name tag's own type sizes and its
 * 12 px two-line corners, the room label's size, which the overlay's
 * layout computes from the space it has, the room scene's bubble text,
 * whose size (12.5 or 11 px) the bubble layout picks, and the invite card's
 * type, which matches the picture it is copied as.
 */
const SCREEN_EXEMPT = {
  colours: [
    ...["#F2665C", "#0A9FBF", "#8A8A94", "#E8A33D", "#2FA36B"],
    ...["#D2433A", "#087F99", "#5F5F69", "#8A5A00", "#1E7D4F"],
    "#6B7BFF",
    ...["#f0b84a", "#a9a4ff"],
  ],
  sizes: [
    [".name-tag, .name-tag *", "10.5px"],
    [".name-tag, .name-tag *", "11.5px"],
    [".name-tag, .name-tag *", "12.5px"],
    [".overlay-room-label, .widget-room-label", undefined],
    [".scene-bubble, .scene-bubble *", "12.5px"],
    [".scene-bubble, .scene-bubble *", "11px"],
    // The invite card is a fixed 320-point design, drawn the same as its PNG.
    ...["19px", "22px", "11.5px", "16px"].map((size) => [".invite-card, .invite-card *", size]),
  ],
  radii: [[".name-tag", "12px"]],
};

/** Sheets of the kit's pages that draw status chips, in the status colours. */
const STATUS_SHEETS = new Set(["room-chat", "room-threads", "room-side"]);

/**
 * Everything a screen frame draws, less the stand-in desktop behind it and
 * the character builder's swatches, which show the look's own skin, hair and
 * eye colours (data, as a picture is).
 */
const SCREEN_SCOPE = { root: "body", ignore: ".gallery-desktop, .builder-swatch", exempt: SCREEN_EXEMPT };

/** Opens one screen state alone at its window's size, once its steps have brought it there. */
async function openScreen(id, size) {
  const page = await browser.newPage({ viewport: size, reducedMotion: "reduce" });
  const errors = [];
  page.on("pageerror", (error) => errors.push(error));
  await page.goto(`${server.url}/index.html?window=gallery&screen=${encodeURIComponent(id)}`);
  await page.waitForFunction(() => document.documentElement.dataset.galleryReady, null, { timeout: 10000 });
  assert.equal(await page.evaluate(() => document.documentElement.dataset.galleryReady), "true", `${id}: its steps`);
  await page.evaluate(async () => {
    await document.fonts.ready;
    await Promise.all(
      [...document.images].map((image) =>
        image.complete ? null : new Promise((done) => (image.onload = image.onerror = done)),
      ),
    );
  });
  return { page, errors };
}

/**
 * Each state of a screen sheet draws in a frame of its own, and each frame
 * boots a whole window's code. Their frames load lazily: brought into view a
 * few at a time, they load in turn, where two dozen at once ask Chromium for
 * more requests than one page may have open ("insufficient resources").
 */
async function drawFramesInTurn(page, sheet) {
  const frames = page.locator(`[data-sheet="${sheet}"] iframe`);
  for (let i = 0; i < (await frames.count()); i += 1) {
    const frame = frames.nth(i);
    await frame.scrollIntoViewIfNeeded();
    const drawn = async () =>
      page.waitForFunction(
        (el) => el.contentDocument?.documentElement?.dataset.galleryReady,
        await frame.elementHandle(),
        { timeout: 30000 },
      );
    // A frame whose load stalled (a request the browser never finished) gets one fresh load; a state that
    // cannot draw fails both times.
    await drawn()
      .catch(async () => {
        const id = await frame.getAttribute("data-screen-frame");
        console.warn(`${sheet}: ${id} did not draw in 30 s; loading it again`);
        await frame.evaluate((el) => el.contentWindow?.location.reload());
        return drawn();
      })
      .catch(async () => assert.fail(`${sheet}: ${await frame.getAttribute("data-screen-frame")} never drew`));
  }
}

describe("the gallery", () => {
  let sheets;

  before(async () => {
    const { page } = await openGallery();
    sheets = await page.locator("[data-sheet]").evaluateAll((all) => all.map((el) => el.dataset.sheet));
    await page.close();
  });

  it("shows every kit sheet, loads only its own view's code, and links each sheet from its rail", async () => {
    const page = await browser.newPage();
    const requests = [];
    // The page's own loads; the screens' frames load their views, as their windows do.
    page.on("request", (request) => request.frame() === page.mainFrame() && requests.push(request.url()));
    await page.goto(`${server.url}/index.html?window=gallery`);
    await page.getByTestId("gallery-view").waitFor();
    assert.deepEqual(sheets, [
      ...["tokens", "buttons", "fields", "choices", "labels", "content", "feedback", "layers"],
      ...["screen-sign-in", "screen-invite", "screen-legal", "screen-update-gate", "screen-frame"],
      "screen-home",
      "screen-room-controls",
      "screen-room-page",
      ...["screen-feedback", "screen-account", "screen-tasks", "screen-profile"],
      ...["screen-room-invite", "screen-room-join", "screen-plan-time", "screen-friend-answer"],
      ...["screen-inbox", "screen-home-cards"],
      ...["screen-panel", "screen-overlay", "screen-update-banner", "screen-makers"],
      "screen-gems",
      "screen-decorate",
      "screen-people",
      "screen-profile-panel",
      "screen-settings",
      ...["screen-rail", "screen-add-room", "screen-history"],
      ...["room-scene", "room-pets", "room-decor", "room-chat", "room-threads", "room-side", "person-card"],
      "quick-switcher",
      "room-music",
      ...["onboarding-stage", "character-builder", "onboarding-steps"],
      ...["plan-composer", "session-card", "usual-hours", "schedule-line"],
      "explore",
      "room-schedule",
    ]);
    const links = await page
      .getByRole("navigation", { name: "Sheets" })
      .getByRole("link")
      .evaluateAll((all) => all.map((a) => new URL(a.href).search));
    assert.deepEqual(
      links.slice(1),
      sheets.map((id) => `?window=gallery&sheet=${id}`),
    );
    assert.deepEqual(viewChunks(requests), []);
    assert.equal(await page.locator(".drag-strip").count(), 0);
    await page.close();
  });

  it("screenshots every sheet, each drawn from tokens and free of axe-core violations", async () => {
    for (const sheet of sheets) {
      const { page, errors } = await openGallery(sheet);
      const screens = sheet.startsWith("screen-");
      if (screens) await drawFramesInTurn(page, sheet);
      await fitSheet(page, sheet);
      await saveScreen(page.locator(`[data-sheet="${sheet}"]`), `gallery-${sheet}`, { margin: 32 });
      if (!screens) await assertOnTokens(page, sheet, STATUS_SHEETS.has(sheet) ? { exempt: SCREEN_EXEMPT } : undefined);
      // The frames are checked one by one below.
      await assertAccessible(page, sheet, { frames: !screens });
      assert.deepEqual(errors, [], `${sheet}: page errors`);
      await page.close();
    }
  });

  it("shows every built screen in each of its states, drawn from tokens and free of axe-core violations", async () => {
    const { page } = await openGallery();
    const states = await page
      .locator("[data-screen-frame]")
      .evaluateAll((all) => all.map((f) => ({ id: f.dataset.screenFrame, width: f.width, height: f.height })));
    await page.close();
    assert.ok(states.length >= 40, `only ${states.length} screen states`);
    for (const { id, width, height } of states) {
      const { page, errors } = await openScreen(id, { width: Number(width), height: Number(height) });
      await saveScreen(page, `screen-${id}`);
      await assertOnTokens(page, id, SCREEN_SCOPE);
      await assertAccessible(page, id);
      assert.deepEqual(errors, [], `${id}: page errors`);
      await page.close();
    }
  });

  it("shows the forced states apart, and a busy button as wide as at rest", async () => {
    const { page } = await openGallery("buttons");
    const rows = await page.locator(".gallery-states tbody tr").evaluateAll((trs) =>
      trs.map((tr) => {
        const buttons = [...tr.querySelectorAll("button")];
        return {
          row: tr.querySelector("th").textContent,
          backgrounds: buttons
            .slice(0, 4)
            .map(
              (b) =>
                `${getComputedStyle(b).backgroundColor}|${getComputedStyle(b).outlineStyle}|${getComputedStyle(b).transform}`,
            ),
          widths: [buttons[0].getBoundingClientRect().width, buttons[5].getBoundingClientRect().width],
          busy: buttons[5].getAttribute("aria-busy"),
        };
      }),
    );
    for (const { row, backgrounds, widths, busy } of rows) {
      assert.equal(new Set(backgrounds).size, 4, `${row}: rest, hover, focus and pressed look alike: ${backgrounds}`);
      assert.equal(widths[1], widths[0], `${row}: the busy button changed width`);
      assert.equal(busy, "true", row);
    }
    await page.close();
  });

  it("rings a control on keyboard focus only", async () => {
    const { page } = await openGallery("buttons");
    const button = page.getByRole("button", { name: "Sit down" }).first();
    const ring = () =>
      button.evaluate((el) => ({
        style: getComputedStyle(el).outlineStyle,
        width: getComputedStyle(el).outlineWidth,
        offset: getComputedStyle(el).outlineOffset,
      }));
    await button.click();
    assert.equal((await ring()).style, "none", "a click shows no ring");
    await page.keyboard.press("Shift+Tab");
    await page.keyboard.press("Tab");
    assert.deepEqual(await ring(), { style: "solid", width: "2px", offset: "2px" });
    await page.close();
  });

  it("shows a tooltip after the hover delay, at once on keyboard focus", async () => {
    const { page } = await openGallery("feedback");
    const anchor = page.locator('[data-gallery="tooltip-anchor"] button');
    await anchor.hover();
    assert.equal(await page.getByRole("tooltip").count(), 0, "shown before the delay");
    await page.getByRole("tooltip").waitFor();
    assert.equal(await page.getByRole("tooltip").textContent(), "Share a win with the room");
    await assertOnTokens(page, "tooltip");
    await saveScreen(page.locator('[data-gallery="tooltip-anchor"]').locator(".."), "gallery-feedback-tooltip", {
      margin: 48,
    });
    await page.mouse.move(0, 0);
    await page.getByRole("tooltip").waitFor({ state: "detached" });
    await page.getByRole("button", { name: "Done" }).focus();
    assert.equal(await page.getByRole("tooltip").textContent(), "Goes on your Done today list");
    await page.close();
  });
});

describe("the character step in the gallery", () => {
  it("shuffles, undoes and builds through one history, and moves through the cuts with the arrow keys", async () => {
    const { page, errors } = await openGallery("character-builder");
    const step = page.locator('[data-sheet="character-builder"] .gallery-specimen').first();
    const figure = step.getByRole("img", { name: "Your character at a desk" });
    const drawn = () => figure.locator("img").last().getAttribute("src");
    const undo = step.getByRole("button", { name: "Undo" });
    const pressedCut = () => step.locator(".builder-cuts [aria-pressed=true]").textContent();
    await figure.locator("img").waitFor();
    const first = await drawn();
    assert.equal(await undo.isDisabled(), true);

    await step.getByRole("button", { name: "Shuffle" }).click();
    await page.waitForFunction((before) => {
      const img = document.querySelector('[aria-label="Your character at a desk"] img:last-of-type');
      return img && img.getAttribute("src") !== before;
    }, first);
    assert.equal(await undo.isDisabled(), false);
    await saveScreen(step, "gallery-character-step-shuffled", { margin: 16 });
    await undo.click();
    await page.waitForFunction((before) => {
      const img = document.querySelector('[aria-label="Your character at a desk"] img:last-of-type');
      return img?.getAttribute("src") === before;
    }, first);
    assert.equal(await undo.isDisabled(), true);

    assert.equal(await pressedCut(), "Short");
    await step.getByRole("button", { name: "Short" }).focus();
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("ArrowUp");
    assert.equal(await page.evaluate(() => document.activeElement?.textContent), "Bald");
    await page.keyboard.press("ArrowDown");
    assert.equal(await page.evaluate(() => document.activeElement?.textContent), "Medium");
    await page.keyboard.press("Enter");
    assert.equal(await pressedCut(), "Medium");
    assert.equal(await undo.isDisabled(), false);
    assert.deepEqual(errors, []);
    await page.close();
  });
});

describe("the gallery's layers", () => {
  let page;
  const dialog = (name) => page.getByRole("dialog", { name });

  before(async () => {
    ({ page } = await openGallery("layers"));
  });

  after(async () => {
    await page?.close();
  });

  it("closes only the top-most layer on Escape, then gives focus back", async () => {
    const opener = page.locator('[data-gallery="open-modal"]');
    await opener.click();
    await dialog("Rename room").waitFor();
    assert.equal(
      await page.evaluate(() => document.activeElement?.closest('[role="dialog"]') !== null),
      true,
      "focus moved into the dialog",
    );
    await saveScreen(page, "gallery-layers-dialog");
    await assertOnTokens(page, "modal dialog");
    await assertAccessible(page, "modal dialog");

    await page.locator('[data-gallery="dialog-menu"]').click();
    const menu = page.getByRole("menu", { name: "More for this room" });
    await menu.waitFor();
    await saveScreen(page, "gallery-layers-menu-in-dialog");
    await assertOnTokens(page, "menu in a dialog");

    await page.keyboard.press("Escape");
    await menu.waitFor({ state: "detached" });
    assert.equal(await dialog("Rename room").isVisible(), true, "the dialog closed with the menu");
    await page.keyboard.press("Escape");
    await dialog("Rename room").waitFor({ state: "detached" });
    await page.waitForFunction((el) => el === document.activeElement, await opener.elementHandle(), { timeout: 2000 });
  });

  it("closes a popover on a press outside it, and not on a press inside", async () => {
    await page.locator('[data-gallery="open-popover"]').click();
    const popover = dialog("Focus settings");
    await popover.waitFor();
    await popover.getByText("Chime at the end").click();
    assert.equal(await popover.isVisible(), true, "a press inside closed it");
    await saveScreen(page, "gallery-layers-popover");
    await assertOnTokens(page, "popover");
    await assertAccessible(page, "popover");
    await page.mouse.click(1200, 860);
    await popover.waitFor({ state: "detached" });
  });

  it("moves through a menu with the arrow keys and type-ahead, and chooses with Enter", async () => {
    const trigger = page.locator('[data-gallery="open-menu"]');
    await trigger.focus();
    await page.keyboard.press("Enter");
    const menu = page.getByRole("menu", { name: "Room actions" });
    await menu.waitFor();
    await saveScreen(page, "gallery-layers-menu");
    await assertAccessible(page, "menu");
    const highlighted = () => menu.locator("[data-highlighted]").textContent();
    assert.equal(await highlighted(), "Invite people");
    await page.keyboard.press("ArrowDown");
    assert.equal(await highlighted(), "SearchCtrl+K");
    await page.keyboard.type("r");
    assert.equal(await highlighted(), "Room settings");
    await page.keyboard.press("Enter");
    await menu.waitFor({ state: "detached" });
    assert.equal(await page.locator('[data-gallery="chosen"]').textContent(), "Room settings");
  });

  it("keeps a dialog without a dismiss action open on Escape and outside presses", async () => {
    await page.locator('[data-gallery="open-held"]').click();
    const held = dialog("Before you go on");
    await held.waitFor();
    await page.keyboard.press("Escape");
    await page.mouse.click(10, 10);
    assert.equal(await held.isVisible(), true);
    await held.getByRole("button", { name: "I agree" }).click();
    await held.waitFor({ state: "detached" });
  });

  it("leaves the window usable behind a non-modal dialog", async () => {
    await page.locator('[data-gallery="open-modeless"]').click();
    const modeless = dialog("Shortcuts");
    await modeless.waitFor();
    await saveScreen(page, "gallery-layers-non-modal");
    // A press in the window behind leaves the dialog open.
    await page.locator('[data-gallery="open-popover"]').click();
    await dialog("Focus settings").waitFor();
    assert.equal(await modeless.isVisible(), true);
    // The popover opened last, so it closes first.
    await page.keyboard.press("Escape");
    await dialog("Focus settings").waitFor({ state: "detached" });
    assert.equal(await modeless.isVisible(), true);
    await page.keyboard.press("Escape");
    await modeless.waitFor({ state: "detached" });
  });
});

describe("a release build", () => {
  let outDir;

  after(async () => {
    if (outDir) await rm(outDir, { recursive: true, force: true });
  });

  it("carries no gallery, and boots ?window=gallery as the main window", async () => {
    outDir = await mkdtemp(join(tmpdir(), "rdz-release-"));
    const web = join(here, "..");
    const vite = spawnSync(
      process.execPath,
      [join(web, "node_modules/vite/bin/vite.js"), "build", "--outDir", outDir, "--emptyOutDir", "--logLevel", "error"],
      {
        cwd: web,
        stdio: "inherit",
        env: { ...process.env, VITE_BUILD_ENV: "release" },
      },
    );
    assert.equal(vite.status, 0, "front-end build failed");
    const assets = await readdir(join(outDir, "assets"));
    assert.deepEqual(
      assets.filter((name) => /gallery/i.test(name)),
      [],
    );
    for (const name of assets.filter((file) => file.endsWith(".js"))) {
      assert.doesNotMatch(await readFile(join(outDir, "assets", name), "utf8"), /gallery-view|Component gallery/, name);
    }
    const release = await serve(outDir);
    const page = await browser.newPage();
    const requests = [];
    page.on("request", (request) => requests.push(request.url()));
    await page.goto(`${release.url}/index.html?window=gallery`);
    await page.waitForLoadState("networkidle");
    assert.equal(await page.evaluate(() => document.documentElement.dataset.view), "main");
    assert.deepEqual(viewChunks(requests), ["MainWindow"]);
    assert.equal(await page.getByTestId("gallery-view").count(), 0);
    await page.close();
    await release.close();
  });
});
