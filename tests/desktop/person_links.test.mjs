// A person card's links under the real program: each chip hands its address
// to the desktop's opener (a stand-in xdg-open first on PATH) through the
// shell's allow-list. The build's terms page goes out exactly as written;
// an outside host opens nothing, and the page and the windows stay put.
import assert from "node:assert/strict";
import { chmodSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { railClick, rpcAs, signInWithCode } from "./lib/backend.mjs";
import { backendForProgram } from "./lib/program.mjs";
import { until } from "./lib/until.mjs";

const MAYA = "00000000-0000-4000-8000-000000000002";
// The test build's legal address (cmake/settings.cmake) with the terms page the allow-list admits.
const TERMS = "https://rarederuza.app/legal/terms";
const OUTSIDE = "https://outside.example.com/portfolio";

describe("a person card's link chips", () => {
  let program;
  let shell;
  let openerDir;
  const opened = () => {
    const file = path.join(openerDir, "opened");
    return existsSync(file) ? readFileSync(file, "utf8").split("\n").filter(Boolean) : [];
  };

  before(async () => {
    program = await backendForProgram();
    openerDir = mkdtempSync(path.join(tmpdir(), "rdz-opener-"));
    writeFileSync(path.join(openerDir, "xdg-open"), `#!/bin/sh\nprintf '%s\\n' "$1" >> "${openerDir}/opened"\n`);
    chmodSync(path.join(openerDir, "xdg-open"), 0o755);
    await rpcAs("maya@rarederuza.test", "update_profile", { p_links: [TERMS, OUTSIDE] });
    shell = await program.start({ env: { PATH: `${openerDir}:${process.env.PATH}` } });
    await signInWithCode(shell);
  });
  after(async () => {
    await program?.close();
    if (openerDir) rmSync(openerDir, { recursive: true, force: true });
  });

  test("the terms page opens exactly as written; an outside host opens nothing and nothing moves", async () => {
    await railClick(shell, "The Greenhouse", { timeout: 20000 });
    // A click on Maya in the room scene opens her card once no double-click can follow.
    await shell.waitFor(
      "main",
      `const f = document.querySelector('.scene-person[data-user="${MAYA}"]'); if (!f) return false; f.click(); return true;`,
      { timeout: 30000 },
    );
    const chip = (host) =>
      `[...document.querySelectorAll('[role="group"][aria-label="Links"] button')].find((b) => b.textContent.trim() === ${JSON.stringify(host)})`;
    await shell.waitFor("main", `return !!${chip("rarederuza.app")} && !!${chip("outside.example.com")}`, { timeout: 20000 });
    const where = await shell.eval("main", "return location.href");
    const windows = JSON.stringify(await shell.windows());

    await shell.eval("main", `${chip("rarederuza.app")}.click(); return true;`);
    await until(async () => opened().length === 1, "the opener called with the terms page");
    assert.deepEqual(opened(), [TERMS]);

    await shell.eval("main", `${chip("outside.example.com")}.click(); return true;`);
    await sleep(1500);
    assert.deepEqual(opened(), [TERMS], "the outside host is refused");
    assert.equal(await shell.eval("main", "return location.href"), where);
    assert.equal(JSON.stringify(await shell.windows()), windows);
    assert.equal(
      await shell.eval(
        "main",
        `return [...document.querySelectorAll('[role="dialog"]')].some((d) => d.textContent.startsWith("About Maya"))`,
      ),
      true,
      "the card is still open",
    );
  });
});
