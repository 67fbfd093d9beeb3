// Pages and native code through the bridge, in the real program.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { Shell } from "./lib/shell.mjs";

const WINDOWS = ["main", "overlay", "panel"];

describe("the bridge", () => {
  let shell;
  before(async () => {
    shell = await Shell.start();
    for (const label of WINDOWS) await shell.waitFor(label, "return !!window.__RDZ_INTERNALS__");
  });
  after(async () => {
    await shell?.stop();
  });

  test("each page knows its window and round-trips a command", async () => {
    for (const label of WINDOWS) {
      const answer = await shell.eval(
        label,
        `const i = window.__RDZ_INTERNALS__;
         return [i.label, await i.invoke("debug_log", { message: "x" })];`,
      );
      assert.deepEqual(answer, [label, null]);
    }
  });

  test("an argument error names the key and the command; unknown names are not found", async () => {
    const answer = await shell.eval(
      "panel",
      `const i = window.__RDZ_INTERNALS__;
       const fail = async (p) => { try { await p; return "resolved"; } catch (e) { return String(e); } };
       return [await fail(i.invoke("debug_log", {})), await fail(i.invoke("Show_Main", {}))];`,
    );
    assert.match(answer[0], /`message`.*`debug_log`/);
    assert.match(answer[1], /not found/);
  });

  test("an event reaches every listening window; emitTo reaches one", async () => {
    for (const label of WINDOWS)
      await shell.eval(
        label,
        `window.__got = [];
         await window.__RDZ_INTERNALS__.listen("qm://check", (e) => window.__got.push(e.payload));
         return null;`,
      );
    const payload = { text: 'quote " \u2028 Zoë 🐈 </script>', n: [1, 2] };
    await shell.eval("overlay", `await window.__RDZ_INTERNALS__.emit("qm://check", ${JSON.stringify(payload)}); return null;`);
    for (const label of WINDOWS)
      assert.deepEqual(await shell.waitFor(label, `return window.__got.length && window.__got`), [payload], label);
    await shell.eval("main", `await window.__RDZ_INTERNALS__.emitTo("panel", "qm://check", 2); return null;`);
    await shell.waitFor("panel", `return window.__got.length === 2`);
    await sleep(200);
    assert.equal(await shell.eval("main", `return window.__got.length`), 1);
    assert.equal(await shell.eval("overlay", `return window.__got.length`), 1);
  });

  test("a main-only framework command is refused elsewhere", async () => {
    const call = `try { return await window.__RDZ_INTERNALS__.invoke("plugin:app|version", {}); } catch (e) { return "error: " + e; }`;
    assert.equal(await shell.eval("main", call), "0.1.7");
    assert.match(await shell.eval("overlay", call), /^error: permission denied/);
    assert.match(await shell.eval("panel", call), /^error: permission denied/);
  });

  test("the injected object cannot be replaced by a page", async () => {
    const answer = await shell.eval(
      "main",
      `const before = window.__RDZ_INTERNALS__;
       try { window.__RDZ_INTERNALS__ = { label: "panel" }; } catch {}
       try { before.label = "panel"; } catch {}
       return [window.__RDZ_INTERNALS__ === before, window.__RDZ_INTERNALS__.label];`,
    );
    assert.deepEqual(answer, [true, "main"]);
  });
});
