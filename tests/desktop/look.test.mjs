// How the real program looks on a composited desktop: the sign-in window's
// card drawn from the design tokens in the bundled rounded face, the panel
// saying whom an e-mail sign-in signed in, and the overlay showing the
// desktop through its clear parts. Each leaves a screenshot in build/screens/.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { DEMO, UI, followInPage, openSignIn, sendFrom, signInWithCode, waitForSnapshot } from "./lib/backend.mjs";
import { programWithBackend } from "./lib/program.mjs";
import { geometry, pixel, saveScreenOf } from "./lib/screens.mjs";
import { until } from "./lib/until.mjs";

const MAYA = "00000000-0000-4000-8000-000000000002";


describe("the look under the real program", () => {
  let program;
  let shell;

  before(async () => {
    program = await programWithBackend();
    ({ shell } = program);
  });
  after(() => program?.close());

  test("the sign-in window is a centred card drawn from the tokens, in Nunito", async () => {
    await openSignIn(shell);
    // An address enables the primary button, so it shows in its own colours.
    await shell.eval("main", `${UI} fill(input("Email"), ${JSON.stringify(DEMO.email)}); return true;`);
    const facts = await shell.waitFor(
      "main",
      `${UI}
      await document.fonts.ready;
      const primary = button("Send code");
      if (!primary || primary.disabled) return false;
      // Enabled a moment ago: its colours are still on their way.
      await Promise.all(primary.getAnimations().map((a) => a.finished));
      // A token as the page resolves it.
      const probe = document.createElement("div");
      document.body.append(probe);
      const token = (name, property) => {
        probe.style[property] = "var(" + name + ")";
        const value = getComputedStyle(probe)[property];
        probe.style[property] = "";
        return value;
      };
      const style = getComputedStyle(primary);
      const button_ = {
        background: [style.backgroundColor, token("--accent-fill", "backgroundColor")],
        ink: [style.color, token("--on-fill", "color")],
        radius: [style.borderTopLeftRadius, token("--radius-field", "borderTopLeftRadius")],
        size: [style.fontSize, token("--text-15", "fontSize")],
        weight: [style.fontWeight, token("--weight-label", "fontWeight")],
      };
      probe.remove();
      const card = document.querySelector(".sign-in-card").getBoundingClientRect();
      // Text measured in the body's own font stack and in Nunito alone: the
      // same width means the body draws in Nunito (the rounded faces before
      // it are not on this desktop), a fallback face would measure otherwise.
      const canvas = document.createElement("canvas").getContext("2d");
      const width = (family) => { canvas.font = "600 14px " + family; return canvas.measureText("Sign in, or create your account.").width; };
      const family = getComputedStyle(document.body).fontFamily;
      return {
        button: button_,
        card: { left: card.left, right: innerWidth - card.right, top: card.top, bottom: innerHeight - card.bottom, width: card.width },
        nunitoLoaded: document.fonts.check("600 14px Nunito"),
        bodyWidth: width(family),
        nunitoWidth: width("Nunito"),
        monoWidth: width("monospace"),
        family,
      };`,
      { timeout: 20000 },
    );
    for (const [what, [drawn, token]] of Object.entries(facts.button)) assert.equal(drawn, token, `the primary button's ${what}`);
    assert.ok(Math.abs(facts.card.left - facts.card.right) <= 1, `the card is centred across: ${JSON.stringify(facts.card)}`);
    assert.ok(facts.card.top >= 28 && facts.card.bottom >= 0, `the card sits in the window: ${JSON.stringify(facts.card)}`);
    assert.ok(facts.card.width >= 340 && facts.card.width <= 380, `about 360 wide: ${facts.card.width}`);
    assert.equal(facts.nunitoLoaded, true, 'document.fonts.check("600 14px Nunito")');
    assert.match(facts.family, /Nunito/);
    assert.equal(facts.bodyWidth, facts.nunitoWidth, "body text renders in Nunito");
    assert.notEqual(facts.bodyWidth, facts.monoWidth);
    await sleep(300);
    saveScreenOf(await shell.xid("main"), "desktop-sign-in");
  });

  test("after an e-mail-code sign-in the panel says whom it is signed in as", async () => {
    await signInWithCode(shell);
    await shell.request({ op: "show", window: "panel" });
    await shell.waitFor("panel", `return document.body.textContent.includes(${JSON.stringify(`Signed in as ${DEMO.email}`)})`, { timeout: 20000 });
    // Mapped, painted and done with its opening motion.
    await sleep(1500);
    saveScreenOf(await shell.xid("panel"), "desktop-panel");
    await shell.request({ op: "hide", window: "panel" });
  });

  test("the overlay shows the desktop behind its clear parts, and opens a buddy's card", async () => {
    await followInPage(shell, "overlay");
    await waitForSnapshot(shell, "overlay", `s.auth === "signed_in" && s.room`, { timeout: 20000 });
    await sendFrom(shell, "overlay", { type: "sit_down" });
    await waitForSnapshot(shell, "overlay", `s.mySeat === "seated"`, { timeout: 15000 });
    await shell.waitFor("overlay", `return !!document.querySelector('.overlay-hit[data-user-id="${MAYA}"]')`, { timeout: 15000 });
    const overlay = await shell.xid("overlay");
    await until(async () => geometry(overlay).mapped, "the overlay on the screen");

    // The main window behind the overlay: its canvas is what the clear parts must show.
    const main = await shell.xid("main");
    const at = geometry(overlay);
    execFileSync("xdotool", ["windowmove", String(main), String(at.x - 200), String(at.y - 200)]);
    await until(async () => {
      const g = geometry(main);
      return g.x <= at.x && g.y <= at.y && g.x + g.width >= at.x + at.width && g.y + g.height >= at.y + at.height;
    }, "the main window behind the overlay");
    // A point of the overlay's window where it draws nothing.
    const clear = await shell.eval(
      "overlay",
      `for (let y = 2; y < innerHeight; y += 6)
         for (let x = 2; x < innerWidth; x += 6) {
           const hit = document.elementFromPoint(x, y);
           // Only the containers, which draw nothing themselves.
           if (!hit || hit.matches("html, body, #root, .overlay-view, .overlay-stage, .overlay-widget")) return { x, y };
         }
       return null;`,
    );
    assert.ok(clear, "the overlay's window has clear parts");
    await sleep(500);
    const file = saveScreenOf(overlay, "desktop-overlay");
    const behind = pixel(file, clear.x, clear.y);
    const canvas = [247, 246, 243];
    assert.ok(
      behind.every((v, i) => Math.abs(v - canvas[i]) <= 4),
      `the clear part at ${clear.x},${clear.y} shows ${behind}, not the main window's canvas behind it`,
    );

    await shell.eval("overlay", `document.querySelector('.overlay-hit[data-user-id="${MAYA}"]').click(); return true;`);
    await shell.waitFor("overlay", `return !!document.querySelector(".buddy-card")`);
    await sleep(500);
    saveScreenOf(overlay, "desktop-overlay-card");
  });
});
