// On a plain X screen without a compositing manager (run under
// scripts/with-desktop --no-compositor): the overlay's window keeps only the
// rectangles its page declares, so nothing outside its widgets shows black,
// and the panel keeps only its rounded card. A compositing manager starting
// gives both their whole windows back; stopping it shapes them again.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { once } from "node:events";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { followInPage, sendFrom, waitForSnapshot } from "../lib/backend.mjs";
import { probeOnce } from "../lib/probe.mjs";
import { signedInProgram } from "../lib/program.mjs";
import { geometry, saveScreenOf } from "../lib/screens.mjs";
import { until } from "../lib/until.mjs";

const run = (...args) => execFileSync(args[0], args.slice(1), { encoding: "utf8" }).trim();


/** The points a list of rectangles covers, as "x,y" keys: two lists of rectangles are the same region when these are. */
function cells(rects) {
  const out = new Set();
  for (const [x, y, w, h] of rects)
    for (let i = Math.floor(x); i < Math.ceil(x + w); i++) for (let j = Math.floor(y); j < Math.ceil(y + h); j++) out.add(`${i},${j}`);
  return out;
}

function sameRegion(a, b) {
  const [left, right] = [cells(a), cells(b)];
  return left.size === right.size && [...left].every((cell) => right.has(cell));
}

/** The bounding shape's extents as xwininfo -shape reports them: {w, h, x, y}, or null without a shape. */
function shapeExtents(xid) {
  const info = run("xwininfo", "-shape", "-id", String(xid));
  if (/No window shape defined/.test(info)) return null;
  const match = /Window shape extents:\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)/.exec(info);
  assert.ok(match, info);
  return { w: Number(match[1]), h: Number(match[2]), x: Number(match[3]), y: Number(match[4]) };
}

const shapeOf = async (xid) => (await probeOnce(["shape", String(xid)])).rects;

describe("windows on a screen without a compositing manager", () => {
  let program;
  let shell;
  let overlay;
  let panel;

  before(async () => {
    program = await signedInProgram();
    ({ shell } = program);
    await followInPage(shell, "overlay");
    await waitForSnapshot(shell, "overlay", `s.auth === "signed_in" && s.room`, { timeout: 20000 });
    await sendFrom(shell, "overlay", { type: "sit_down" });
    await waitForSnapshot(shell, "overlay", `s.mySeat === "seated"`, { timeout: 15000 });
    overlay = await shell.xid("overlay");
    panel = await shell.xid("panel");
    await until(async () => geometry(overlay).mapped, "the overlay on the screen");
  });
  after(() => program?.close());

  // The rectangles the page declared in its latest overlay_layout, as it
  // draws them: its hit areas and its pop-ups stand exactly on them.
  const DECLARED = `return [...document.querySelectorAll(".overlay-hit, [data-panel]")].map((el) =>
    ["left", "top", "width", "height"].map((side) => parseFloat(el.style[side])));`;

  /** A new layout, with the menu open (the menu is one of the rectangles), and what it declared. */
  async function declaredWithMenu() {
    await shell.eval("overlay", `document.querySelector('.overlay-hit[data-hit="grip"]').click(); return true;`);
    await shell.waitFor("overlay", `return !!document.querySelector(".overlay-menu")`);
    return shell.eval("overlay", DECLARED);
  }

  test("the overlay's window is shaped to the rectangles it declares, at the size the layout gave it", async () => {
    const declared = await declaredWithMenu();
    const menu = declared.find(([, , w, h]) => w === 236 && h >= 274);
    assert.ok(menu, `the menu's rectangle among ${JSON.stringify(declared)}`);
    const shape = await until(async () => {
      const rects = await shapeOf(overlay);
      return rects && sameRegion(rects, declared) ? rects : null;
    }, "the window's shape to be the declared rectangles");
    assert.ok(shape.length > 0);
    // xwininfo reads the same: the shape's extents are the rectangles' bounds.
    const left = Math.min(...declared.map(([x]) => x));
    const top = Math.min(...declared.map(([, y]) => y));
    const right = Math.max(...declared.map(([x, , w]) => x + w));
    const bottom = Math.max(...declared.map(([, y, , h]) => y + h));
    assert.deepEqual(shapeExtents(overlay), { x: Math.floor(left), y: Math.floor(top), w: Math.ceil(right) - Math.floor(left), h: Math.ceil(bottom) - Math.floor(top) });
    // The window keeps the size the layout asked for; only its shape is cut.
    const size = await shell.eval("overlay", "return [innerWidth, innerHeight]");
    const g = geometry(overlay);
    assert.deepEqual([g.width, g.height], size);
    // The view repaints at its new size a moment after the window took it
    // (and the menu closes by itself 1.5 s after it opened).
    await sleep(1000);
    saveScreenOf(overlay, "desktop-overlay-uncomposited");
  });

  test("the panel's window keeps only its rounded card", async () => {
    await shell.request({ op: "show", window: "panel" });
    await until(async () => geometry(panel).mapped, "the panel on the screen");
    const shape = await until(() => shapeOf(panel), "the panel's shape");
    const region = cells(shape);
    // Inside the 6 px margin, the corners rounded.
    assert.ok(region.has("150,200") && region.has("6,200") && region.has("150,6"));
    assert.ok(!region.has("2,200") && !region.has("6,6") && !region.has("293,413"));
    assert.deepEqual(shapeExtents(panel), { x: 6, y: 6, w: 288, h: 408 });
    await sleep(1200);
    saveScreenOf(panel, "desktop-panel-uncomposited");
    await shell.request({ op: "hide", window: "panel" });
  });

  test("a compositing manager starting gives the windows back whole, and stopping it shapes them again", async () => {
    // A hidden window takes its new shape when it is next shown, so the panel shows.
    await shell.request({ op: "show", window: "panel" });
    const picom = spawn("picom", ["--config", "/dev/null", "--backend", "xrender"], { stdio: "ignore" });
    try {
      await until(async () => (await shapeOf(overlay)) === null, "the overlay's shape to go with a compositing manager");
      await until(async () => (await shapeOf(panel)) === null, "the panel's shape to go");
    } finally {
      picom.kill("SIGTERM");
      await once(picom, "exit");
    }
    const declared = await shell.eval("overlay", DECLARED);
    await until(async () => {
      const rects = await shapeOf(overlay);
      return rects && sameRegion(rects, declared);
    }, "the overlay shaped again");
    await until(async () => (await shapeOf(panel)) !== null, "the panel shaped again");
    await shell.request({ op: "hide", window: "panel" });
  });
});
