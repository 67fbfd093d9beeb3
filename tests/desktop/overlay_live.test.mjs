// The overlay window of a signed-in, seated user under the real program and
// the local backend: it comes up at its style's default place showing the
// user's figure, follows a change of style, and steps aside while the main
// window shows the same room.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { DEMO, followInPage, sendFrom, signInWithCode, signedInOrOut, waitForSnapshot } from "./lib/backend.mjs";
import { programWithBackend } from "./lib/program.mjs";
import { geometry } from "./lib/screens.mjs";

// with-desktop's screen: one display, no panels, so the work area is the screen.
const SCREEN = { width: 1920, height: 1080 };
const SIDE_MARGIN = 12;
const DESK_BOTTOM_MARGIN = 4;
const BAR_TOP = 34;

// `check` returns the value once it holds; `seen` describes what was there
// instead, for the message when the wait runs out.
async function until(check, what, { timeout = 20000, seen } = {}) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      last = await check();
    } catch (error) {
      // xwininfo can catch the window manager's frame as it goes away.
      last = undefined;
      if (Date.now() > end) throw error;
    }
    if (last) return last;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}${seen ? ` (saw ${JSON.stringify(seen())})` : ""}`);
    await sleep(50);
  }
}

const deskPlace = ({ width, height }) => ({ x: SCREEN.width - width - SIDE_MARGIN, y: SCREEN.height - height - DESK_BOTTOM_MARGIN });
const barPlace = ({ width, height }) => ({ x: Math.round((SCREEN.width - width) / 2), y: BAR_TOP });
// The page's own figure for the user, not one of the others': a desk figure,
// or a head in the bar.
const ME = `.buddy.is-me[data-user-id="${DEMO.id}"]`;
const ME_HEAD = `.widget-head.is-me[data-user-id="${DEMO.id}"]`;

const overlayShown = (shell) => shell.windows().then((list) => list.find((w) => w.label === "overlay")?.visible === true);

describe("the overlay of a seated user", () => {
  let program;
  let shell;
  let overlay;
  let roomId;

  before(async () => {
    // A data directory of its own: no layout file, so every style starts at its default place.
    program = await programWithBackend({ dataHome: "rdz-overlay-live-" });
    ({ shell } = program);
    const state = await signedInOrOut(shell);
    if (state === "out") await signInWithCode(shell);
    await followInPage(shell, "overlay");
    await waitForSnapshot(shell, "overlay", `s.auth === "signed_in" && s.room`, { timeout: 20000 });
    await sendFrom(shell, "overlay", { type: "sit_down" });
    await waitForSnapshot(shell, "overlay", `s.mySeat === "seated" && s.myVisitJoinedAt`, { timeout: 15000 });
    roomId = await shell.eval("overlay", "return window.__snaps.at(-1).s.room.id");
    assert.match(roomId ?? "", /.+/);
    overlay = await shell.xid("overlay");
  });
  after(() => program?.close());

  test("it shows at the desk style's default place with the user's figure, and the bar style moves and resizes it", async () => {
    await waitForSnapshot(shell, "overlay", `s.overlayStyle === "desk"`);
    await shell.waitFor("overlay", `return !!document.querySelector(${JSON.stringify(ME)})`, { timeout: 15000 });
    assert.equal(await shell.eval("overlay", `return document.querySelectorAll(".buddy.is-me").length`), 1);
    await until(() => overlayShown(shell), "the overlay window to be shown");
    const desk = await until(() => {
      const g = geometry(overlay);
      const want = deskPlace(g);
      return g.mapped && g.x === want.x && g.y === want.y ? g : null;
    }, "the overlay at the desk place");
    // The figure lies inside the window the page asked for.
    const figure = await shell.eval("overlay", `const r = document.querySelector(${JSON.stringify(ME)}).getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, w: innerWidth, h: innerHeight };`);
    assert.ok(figure.right > 0 && figure.bottom > 0 && figure.left < figure.w && figure.top < figure.h, `figure at ${JSON.stringify(figure)}`);

    await sendFrom(shell, "overlay", { type: "set_overlay_style", style: "bar" });
    await waitForSnapshot(shell, "overlay", `s.overlayStyle === "bar"`);
    const bar = await until(() => {
      const g = geometry(overlay);
      const want = barPlace(g);
      return g.mapped && Math.abs(g.x - want.x) <= 1 && g.y === want.y ? g : null;
    }, "the overlay at the bar place");
    assert.notDeepEqual({ width: bar.width, height: bar.height }, { width: desk.width, height: desk.height }, "the bar has a size of its own");
    await shell.waitFor("overlay", `return !!document.querySelector(${JSON.stringify(ME_HEAD)})`);

    await sendFrom(shell, "overlay", { type: "set_overlay_style", style: "desk" });
    await waitForSnapshot(shell, "overlay", `s.overlayStyle === "desk"`);
    await until(
      () => {
        const g = geometry(overlay);
        const want = deskPlace(g);
        return g.mapped && g.x === want.x && g.y === want.y && g.width === desk.width && g.height === desk.height;
      },
      "the overlay back at the desk place",
      { seen: () => ({ now: geometry(overlay), desk }) },
    );
  });

  test("a main window showing the same room hides the overlay window, and one showing no room brings it back", async () => {
    await until(() => geometry(overlay).mapped, "the overlay to be mapped");
    const say = (state) => shell.eval("main", `await window.__RDZ_INTERNALS__.emit("main-window-room", ${JSON.stringify(state)}); return null;`);

    // Another room, or a room page on a hidden main window, is no reason to step aside.
    for (const state of [
      { visible: true, roomId: `${roomId}-other`, showsRoom: true },
      { visible: false, roomId, showsRoom: true },
    ]) {
      await say(state);
      await sleep(500);
      assert.equal(geometry(overlay).mapped, true, `still shown after ${JSON.stringify(state)}`);
    }

    await say({ visible: true, roomId, showsRoom: true });
    await until(() => !geometry(overlay).mapped, "the overlay window to be unmapped");
    await until(async () => !(await overlayShown(shell)), "the program to report the overlay hidden");

    await say({ visible: true, roomId, showsRoom: false });
    await until(() => geometry(overlay).mapped, "the overlay window to come back");
    assert.equal(await overlayShown(shell), true);
    // Whatever style the first test left behind, the user is back on it.
    await shell.waitFor("overlay", `return !!document.querySelector(${JSON.stringify(`${ME}, ${ME_HEAD}`)})`);
  });
});
