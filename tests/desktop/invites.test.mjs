// The room invite under the real program: "Copy link" and "Copy image" reach
// the desktop's clipboard, where any other program can paste them.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { after, before, describe, test } from "node:test";

import { KEYRING, UI, secretTool, signInWithCode, startBackend } from "./lib/backend.mjs";
import { Shell } from "./lib/shell.mjs";
import { until } from "./lib/until.mjs";

const xclip = (...args) => {
  try {
    return execFileSync("xclip", ["-o", "-selection", "clipboard", ...args], { timeout: 2000 });
  } catch {
    return Buffer.alloc(0);
  }
};
const PNG = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

const clickButton = (shell, name) =>
  shell.waitFor("main", `${UI} const b = button(${JSON.stringify(name)}); if (!b || b.disabled) return false; b.click(); return true;`, {
    timeout: 20000,
  });

describe("the room invite", () => {
  let backend;
  let shell;

  before(async () => {
    backend = await startBackend();
    await secretTool("clear", ...KEYRING);
    shell = await Shell.start();
    await signInWithCode(shell);
  });
  after(async () => {
    await shell?.stop();
    backend?.kill("SIGTERM");
    await secretTool("clear", ...KEYRING);
  });

  test("copies its link and its card picture to the desktop's clipboard", async () => {
    await clickButton(shell, "Invite");
    await shell.waitFor(
      "main",
      `const row = [...document.querySelectorAll('[role="dialog"][aria-label="Invite"] button')].find((b) => b.textContent.startsWith("Cowork now"));
       if (!row) return false; row.click(); return true;`,
      { timeout: 20000 },
    );
    await clickButton(shell, "Copy link");
    await shell.waitFor("main", `${UI} return !!button("Link copied")`);
    await until(() => /\/join\/GRN4ZX$/.test(xclip().toString("utf8")), "the link on the clipboard");

    await clickButton(shell, "Copy image");
    await shell.waitFor("main", `${UI} return !!button("Image copied")`, { timeout: 20000 });
    await until(() => xclip("-t", "TARGETS").toString("utf8").split("\n").includes("image/png"), "a picture on the clipboard");
    const picture = xclip("-t", "image/png");
    assert.deepEqual(picture.subarray(0, 8), PNG);
    // 640 wide and 944 high: the card drawn at twice its size.
    assert.equal(picture.readUInt32BE(16), 640);
    assert.equal(picture.readUInt32BE(20), 944);
  });
});
