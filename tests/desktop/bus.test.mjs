// The snapshot bus between the three views of the real program: the main
// window's engine hosts it, the overlay and the panel follow.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { Shell } from "./lib/shell.mjs";

describe("the snapshot bus", () => {
  let shell;
  before(async () => {
    shell = await Shell.start();
    for (const label of ["main", "overlay", "panel"])
      await shell.waitFor(label, "return !!window.__RDZ_INTERNALS__ && document.readyState !== 'loading'");
  });
  after(async () => {
    await shell?.stop();
  });

  test("a follower asking for the state gets the main window's snapshot", async () => {
    for (const label of ["overlay", "panel"]) {
      await shell.eval(
        label,
        `window.__snapshots = [];
         const i = window.__RDZ_INTERNALS__;
         await i.listen("qm://state", (e) => window.__snapshots.push(e.payload));
         await i.emit("qm://get-state", null);
         return null;`,
      );
      const snapshot = await shell.waitFor(label, "return window.__snapshots.length && window.__snapshots.at(-1)");
      assert.equal(typeof snapshot, "object", label);
      assert.ok("auth" in snapshot, `${label} got ${JSON.stringify(snapshot).slice(0, 200)}`);
    }
  });
});
