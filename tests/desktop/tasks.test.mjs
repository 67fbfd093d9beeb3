// The Tasks page under the real program: its share text goes to the
// desktop's clipboard, where any other program can paste it.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { after, before, describe, test } from "node:test";

import { UI, railClick } from "./lib/backend.mjs";
import { signedInProgram } from "./lib/program.mjs";
import { until } from "./lib/until.mjs";

const clipboard = () => {
  try {
    return execFileSync("xclip", ["-o", "-selection", "clipboard"], { encoding: "utf8", timeout: 2000 });
  } catch {
    return "";
  }
};

describe("the Tasks page", () => {
  let program;
  let shell;

  before(async () => {
    program = await signedInProgram();
    ({ shell } = program);
  });
  after(() => program?.close());

  test("Copy puts the week's share text on the desktop's clipboard", async () => {
    await railClick(shell, "Tasks", { timeout: 20000 });
    await shell.waitFor("main", `${UI} const b = button("Share week"); if (!b) return false; b.click(); return true;`, { timeout: 20000 });
    const text = await shell.waitFor("main", `return document.querySelector(".tasks-share-text")?.textContent ?? ""`);
    await shell.waitFor("main", `${UI} const b = button("Copy"); if (!b) return false; b.click(); return true;`);
    await shell.waitFor("main", `${UI} return !!button("Copied")`);
    await until(async () => clipboard() === text, "the share text on the clipboard");
    assert.equal(clipboard(), text);
  });
});
