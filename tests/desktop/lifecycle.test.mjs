// Start-up and the single running copy, in the real program.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { after, before, describe, test } from "node:test";

import { binary, Shell } from "./lib/shell.mjs";

describe("a second launch", () => {
  let shell;
  before(async () => {
    shell = await Shell.start();
  });
  after(async () => {
    await shell?.stop();
  });

  test("brings the hidden main window back and ends", async () => {
    await shell.request({ op: "hide", window: "main" });
    const second = spawnSync(binary, [], { env: { ...process.env, RDZ_TEST_CONTROL: "" }, timeout: 10000 });
    assert.equal(second.status, 0, String(second.stderr));
    await shell.waitFor("main", "return true");
    const visible = Object.fromEntries((await shell.windows()).map((w) => [w.label, w.visible]));
    assert.equal(visible.main, true);
    assert.equal(shell.child.exitCode, null, "the first copy keeps running");
  });
});
