// Each window boots only its own view, in a real browser against the built
// front-end. Outside the shell the "window" query parameter picks the view;
// a stand-in for the shell's injected object plays the shell where needed.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { distDir, launch, viewChunks } from "./lib/browser.mjs";
import { serve } from "./lib/server.mjs";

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

/** Opens the page; returns the page and the URLs it requested. */
async function open(search = "", initScript) {
  const page = await browser.newPage();
  const requests = [];
  page.on("request", (request) => requests.push(request.url()));
  const errors = [];
  page.on("pageerror", (error) => errors.push(error));
  if (initScript) await page.addInitScript(initScript);
  await page.goto(`${server.url}/index.html${search}`);
  await page.waitForLoadState("networkidle");
  return { page, requests, errors };
}

const backgrounds = (page) =>
  page.evaluate(() =>
    [document.documentElement, document.body, document.getElementById("root")].map(
      (el) => getComputedStyle(el).backgroundColor,
    ),
  );

const TRANSPARENT = "rgba(0, 0, 0, 0)";

describe("view routing", () => {
  for (const [search, kind, testId, chunk] of [
    ["?window=overlay", "overlay", "overlay-view", "Overlay"],
    ["?window=panel", "panel", "panel-view", "Panel"],
    ["", "main", "main-view", "MainWindow"],
    ["?window=settings", "main", "main-view", "MainWindow"],
  ]) {
    it(`"${search || "no parameter"}" boots the ${kind} view and loads no other view's code`, async () => {
      const { page, requests, errors } = await open(search);
      await page.getByTestId(testId).waitFor({ state: "attached" });
      assert.equal(await page.evaluate(() => document.documentElement.dataset.view), kind);
      const views = await page.evaluate(() =>
        [...document.querySelectorAll("[data-testid$='-view']")].map((e) => e.dataset.testid),
      );
      assert.deepEqual(views, [testId]);
      assert.deepEqual(viewChunks(requests), [chunk]);
      assert.deepEqual(errors, []);
      await page.close();
    });
  }

  it("makes the overlay page transparent, light only and unselectable", async () => {
    const { page } = await open("?window=overlay");
    await page.getByTestId("overlay-view").waitFor({ state: "attached" });
    assert.deepEqual(await backgrounds(page), [TRANSPARENT, TRANSPARENT, TRANSPARENT]);
    const style = await page.evaluate(() => {
      const html = getComputedStyle(document.documentElement);
      const body = getComputedStyle(document.body);
      return { scheme: html.colorScheme, color: body.color, select: body.userSelect, overflow: body.overflow };
    });
    assert.deepEqual(style, { scheme: "light only", color: "rgb(11, 11, 12)", select: "none", overflow: "hidden" });
    assert.equal(await page.locator(".drag-strip").count(), 0);
    await page.close();
  });

  it("makes the panel page transparent, but not the main window's", async () => {
    const panel = await open("?window=panel");
    await panel.page.getByTestId("panel-view").waitFor({ state: "attached" });
    assert.deepEqual(await backgrounds(panel.page), [TRANSPARENT, TRANSPARENT, TRANSPARENT]);
    await panel.page.close();
    const main = await open("");
    await main.page.getByTestId("main-view").waitFor({ state: "attached" });
    assert.notEqual((await backgrounds(main.page))[1], TRANSPARENT);
    await main.page.close();
  });

  it("gives the main view its drag strip across the top", async () => {
    const { page } = await open("");
    const strip = page.locator(".drag-strip");
    await strip.waitFor({ state: "attached" });
    const facts = await strip.evaluate((el) => {
      const style = getComputedStyle(el);
      const box = el.getBoundingClientRect();
      return {
        region: el.hasAttribute("data-drag-region"),
        hidden: el.getAttribute("aria-hidden"),
        position: style.position,
        z: style.zIndex,
        top: box.top,
        height: box.height,
        fullWidth: box.width === window.innerWidth,
        background: style.backgroundColor,
        beforeView: el.nextElementSibling?.getAttribute("data-testid"),
      };
    });
    assert.deepEqual(facts, {
      region: true,
      hidden: "true",
      position: "fixed",
      z: "50",
      top: 0,
      height: 28,
      fullWidth: true,
      background: TRANSPARENT,
      beforeView: "main-view",
    });
    await page.close();
  });

  it("writes the page as one module script, one stylesheet and an empty root", async () => {
    const { page } = await open("?window=panel");
    const facts = await page.evaluate(async () => {
      const html = await (await fetch(location.pathname)).text();
      const doc = new DOMParser().parseFromString(html, "text/html");
      return {
        lang: doc.documentElement.lang,
        title: doc.title,
        charset: doc.characterSet,
        viewport: doc.querySelector("meta[name=viewport]")?.getAttribute("content"),
        scripts: [...doc.scripts].map((s) => s.type),
        inline: [...doc.scripts].filter((s) => !s.src).length,
        styles: doc.querySelectorAll("link[rel=stylesheet]").length,
        body: [...doc.body.children].map((e) => e.id),
        rootEmpty: doc.getElementById("root")?.childNodes.length === 0,
      };
    });
    assert.deepEqual(facts, {
      lang: "en",
      title: "Rarederuza",
      charset: "UTF-8",
      viewport: "width=device-width, initial-scale=1.0",
      scripts: ["module"],
      inline: 0,
      styles: 1,
      body: ["root"],
      rootEmpty: true,
    });
    await page.close();
  });

  it("sets the rounded font stack and ships its own rounded face", async () => {
    const { page } = await open("");
    const font = await page.evaluate(async () => {
      await document.fonts.load("14px Nunito");
      const style = getComputedStyle(document.body);
      return {
        family: style.fontFamily,
        size: style.fontSize,
        lineHeight: style.lineHeight,
        loaded: document.fonts.check("14px Nunito"),
      };
    });
    assert.match(font.family, /^ui-rounded, "SF Pro Rounded", Nunito, system-ui\b/);
    assert.deepEqual([font.size, font.lineHeight, font.loaded], ["14px", "19.6px", true]);
    await page.close();
  });
});

// Inside the shell, the label decides and the drag strip asks the shell to
// move or maximize the window. The stand-in records what the page invokes.
const fakeShell = (label) => `
  window.__rdzInvoked = [];
  window.__RDZ_INTERNALS__ = {
    label: ${JSON.stringify(label)},
    invoke: async (command, args) => { window.__rdzInvoked.push([command, args]); return null; },
    channel: () => 0, dropChannel: () => {},
    listen: async () => () => {}, emit: async () => {}, emitTo: async () => {},
  };`;

describe("inside the shell", () => {
  it("boots the view of the window's label, whatever the address says", async () => {
    const { page, requests } = await open("?window=main", fakeShell("overlay"));
    await page.getByTestId("overlay-view").waitFor({ state: "attached" });
    assert.deepEqual(viewChunks(requests), ["Overlay"]);
    await page.close();
  });

  it("boots an unknown label as the main window with the drag strip", async () => {
    const { page } = await open("", fakeShell("settings"));
    await page.getByTestId("main-view").waitFor({ state: "attached" });
    assert.equal(await page.locator(".drag-strip[data-drag-region]").count(), 1);
    await page.close();
  });

  it("moves the window on a press of the strip and toggles maximize on a double click", async () => {
    const { page } = await open("", fakeShell("main"));
    const strip = page.locator(".drag-strip");
    await strip.waitFor({ state: "attached" });
    // The main view talks to the shell for other things too (its stored
    // session, its size); only the window commands matter here.
    const windowCalls = () =>
      page.evaluate(() => window.__rdzInvoked.filter(([command]) => command.startsWith("plugin:window|")));
    await page.mouse.move(300, 10);
    await page.mouse.down({ button: "right" });
    await page.mouse.up({ button: "right" });
    // Its size, and the question whether it has the focus, are its own asking too.
    const own = new Set(["plugin:window|set_size", "plugin:window|is_focused"]);
    const before = (await windowCalls()).filter(([command]) => !own.has(command));
    assert.deepEqual(before, []);
    await page.evaluate(() => (window.__rdzInvoked = []));
    await page.mouse.down();
    await page.mouse.up();
    assert.deepEqual(await windowCalls(), [["plugin:window|start_dragging", {}]]);
    await page.evaluate(() => (window.__rdzInvoked = []));
    await strip.dblclick({ position: { x: 300, y: 10 } });
    assert.deepEqual(await windowCalls(), [
      ["plugin:window|start_dragging", {}],
      ["plugin:window|internal_toggle_maximize", {}],
    ]);
    await page.close();
  });
});
