// The loopback sign-in listener and the link opener under the real program:
// a browser's callback reaches every window and gets the main window's verdict.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { chmodSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { Shell } from "./lib/shell.mjs";

const labels = ["main", "overlay", "panel"];
const state = "ab".repeat(32);

// Fetches an address like a browser tab would, with curl; resolves with the
// status and the page.
function curl(url) {
  return new Promise((resolve, reject) => {
    execFile("curl", ["-sS", "--max-time", "40", "-w", "\n%{http_code}", url], (error, stdout, stderr) => {
      if (error) return reject(new Error(`curl failed: ${stderr || error.message}`));
      const cut = stdout.lastIndexOf("\n");
      resolve({ status: Number(stdout.slice(cut + 1)), body: stdout.slice(0, cut) });
    });
  });
}

const invoke = (shell, command, args) =>
  shell.eval("main", `return await window.__RDZ_INTERNALS__.invoke(${JSON.stringify(command)}, ${JSON.stringify(args)});`);

test("a browser callback reaches every window, a repeat is refused and the verdict page is escaped", async () => {
  const shell = await Shell.start();
  try {
    for (const label of labels) {
      await shell.waitFor(label, "return !!window.__RDZ_INTERNALS__");
      await shell.eval(
        label,
        `window.__oauthSeen = [];
         await window.__RDZ_INTERNALS__.listen("qm://oauth-callback", (m) => window.__oauthSeen.push(m.payload));
         return true;`,
      );
    }
    const { port } = await invoke(shell, "oauth_listen", { state });
    assert.ok([47821, 47822, 47823].includes(port), `port ${port}`);

    const address = `http://127.0.0.1:${port}/callback?qm_state=${state}&code=abc`;
    const first = curl(address);
    for (const label of labels) {
      const seen = await shell.waitFor(label, "return window.__oauthSeen.length > 0 && JSON.stringify(window.__oauthSeen)");
      assert.equal(seen, '[{"code":"abc","error":null}]', label);
    }

    // The same link again, while the first tab still waits for the verdict.
    const again = await curl(address);
    assert.equal(again.status, 409);
    assert.match(again.body, /<p style="font-size:18px">This sign-in link was already used\.<\/p>/);

    assert.equal(await invoke(shell, "oauth_finish", { ok: false, message: "<b>x</b>" }), null);
    const reply = await first;
    assert.equal(reply.status, 200);
    assert.match(reply.body, /<p style="font-size:18px">Sign-in did not finish: &lt;b&gt;x&lt;\/b&gt;<\/p>/);

    for (const label of labels) {
      assert.equal(await shell.eval(label, "return window.__oauthSeen.length"), 1, label);
    }
  } finally {
    await shell.stop();
  }
});

test("a cancelled sign-in frees its port", async () => {
  const shell = await Shell.start();
  try {
    await shell.waitFor("main", "return !!window.__RDZ_INTERNALS__");
    const { port } = await invoke(shell, "oauth_listen", { state });
    assert.equal(await invoke(shell, "oauth_cancel", {}), null);
    await sleep(200);
    await assert.rejects(curl(`http://127.0.0.1:${port}/callback?qm_state=${state}&code=abc`));
  } finally {
    await shell.stop();
  }
});

test("the opener hands an allowed link to xdg-open as its only argument and refuses others", async () => {
  // A stand-in xdg-open first on PATH records what it was given.
  const dir = mkdtempSync(path.join(tmpdir(), "rdz-open-"));
  const record = path.join(dir, "args");
  writeFileSync(
    path.join(dir, "xdg-open"),
    `#!/bin/sh\nprintf '%s\\n' "$#" "$@" > "${record}.tmp" && mv "${record}.tmp" "${record}"\n`,
  );
  chmodSync(path.join(dir, "xdg-open"), 0o755);
  const shell = await Shell.start({ env: { PATH: `${dir}:${process.env.PATH}` } });
  try {
    await shell.waitFor("main", "return !!window.__RDZ_INTERNALS__");
    const openError = (url) =>
      shell.eval(
        "main",
        `try { await window.__RDZ_INTERNALS__.invoke("open_external", { url: ${JSON.stringify(url)} }); return null; }
         catch (e) { return String((e && e.message) || e); }`,
      );
    // The test build's backend is the local one.
    const url = "http://127.0.0.1:54321/auth/v1/authorize?provider=google&redirect_to=x;y=$(id)";
    assert.equal(await openError(url), null);
    for (let i = 0; i < 100 && !existsSync(record); i++) await sleep(20);
    assert.equal(readFileSync(record, "utf8"), `1\n${url}\n`);

    rmSync(record);
    assert.match(await openError("https://evil.example/"), /That link cannot be opened\./);
    assert.match(await openError("http://127.0.0.1:54322/"), /That link cannot be opened\./);
    await sleep(200);
    assert.equal(existsSync(record), false);
  } finally {
    await shell.stop();
    rmSync(dir, { recursive: true, force: true });
  }
});
