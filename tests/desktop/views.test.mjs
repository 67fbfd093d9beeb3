// Each of the program's three windows boots its own view of the stored
// front-end, picked by the window's label.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { Shell } from "./lib/shell.mjs";

const VIEWS = { main: "main-view", overlay: "overlay-view", panel: "panel-view" };

describe("the windows' views", () => {
  let shell;
  let injected = false;
  before(async () => {
    shell = await Shell.start();
    for (const label of Object.keys(VIEWS)) {
      await shell.waitFor(label, "return document.readyState === 'complete'");
    }
    injected = await shell.eval("main", "return typeof window.__RDZ_INTERNALS__ === 'object'");
  });
  after(async () => {
    await shell?.stop();
  });

  for (const [label, testId] of Object.entries(VIEWS)) {
    test(`the ${label} window shows the ${label} view alone`, async (t) => {
      if (!injected) return t.skip("the shell does not inject its internals object yet");
      await shell.waitFor(label, `return document.querySelector('[data-testid="${testId}"]') !== null`);
      const facts = JSON.parse(
        await shell.eval(
          label,
          `return JSON.stringify({
            view: document.documentElement.dataset.view,
            views: [...document.querySelectorAll("[data-testid$='-view']")].map((e) => e.dataset.testid),
            strip: document.querySelectorAll(".drag-strip[data-drag-region]").length,
            background: getComputedStyle(document.body).backgroundColor,
          })`,
        ),
      );
      assert.equal(facts.view, label);
      assert.deepEqual(facts.views, [testId]);
      assert.equal(facts.strip, label === "main" ? 1 : 0);
      if (label !== "main") assert.equal(facts.background, "rgba(0, 0, 0, 0)");
    });
  }
});
