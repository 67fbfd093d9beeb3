// Signing in under the real program against the local backend: the browser
// hand-off through the backend's identity-provider page and the loopback
// listener, and an e-mail code whose session lands in the desktop keyring and
// carries the next start.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { chmodSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { BACKEND, KEYRING, SIGNED_IN, UI, clickWhenEnabled, control, leaveWelcome, secretTool, startBackend } from "./lib/backend.mjs";
import { Shell } from "./lib/shell.mjs";

let backend;
let browserDir;

before(async () => {
  backend = await startBackend();

  // The browser: it follows the provider's redirects like a tab would and
  // keeps the page it ends on (the loopback listener's verdict).
  browserDir = mkdtempSync(path.join(tmpdir(), "rdz-browser-"));
  writeFileSync(
    path.join(browserDir, "xdg-open"),
    `#!/bin/sh
printf '%s\\n' "$1" >> "${browserDir}/opened"
( curl -sS -L --max-time 60 -o "${browserDir}/page.tmp" -w '%{url_effective}\\n' "$1" > "${browserDir}/landed.tmp" 2>&1
  mv "${browserDir}/page.tmp" "${browserDir}/page"; mv "${browserDir}/landed.tmp" "${browserDir}/landed" ) &
`,
  );
  chmodSync(path.join(browserDir, "xdg-open"), 0o755);
});

after(async () => {
  backend?.kill("SIGTERM");
  if (browserDir) rmSync(browserDir, { recursive: true, force: true });
});

const startProgram = () => Shell.start({ env: { PATH: `${browserDir}:${process.env.PATH}` } });

const onSignInScreen = `${UI} return !!button("Continue with Google") && !!input("Email")`;

function browserResult() {
  const landed = path.join(browserDir, "landed");
  return existsSync(landed) ? { landed: readFileSync(landed, "utf8").trim(), page: readFileSync(path.join(browserDir, "page"), "utf8") } : null;
}

async function waitForBrowser() {
  for (let i = 0; i < 300; i++) {
    const result = browserResult();
    if (result) return result;
    await sleep(100);
  }
  throw new Error("the stand-in browser never finished");
}

function forgetBrowser() {
  for (const name of ["opened", "landed", "page"]) rmSync(path.join(browserDir, name), { force: true });
}

test("Continue with Google goes through the browser and the loopback listener; a cancel at the provider or in the app leaves the user signed out", async () => {
  await secretTool("clear", ...KEYRING);
  forgetBrowser();
  const shell = await startProgram();
  try {
    await leaveWelcome(shell);
    await shell.waitFor("main", onSignInScreen, { timeout: 20000 });

    // The provider's answer is a cancel first: the screen says so and lets the user try again.
    await control("/identity", { provider: "google", error: "access_denied" });
    await clickWhenEnabled(shell, "Continue with Google");
    await shell.waitFor("main", "return document.body.textContent.includes('Sign-in was cancelled.')", { timeout: 20000 });
    const cancelled = await waitForBrowser();
    assert.match(cancelled.landed, /^http:\/\/127\.0\.0\.1:478\d\d\/callback\?/);
    assert.match(cancelled.landed, /error=access_denied/);
    await shell.waitFor("main", `${UI} return button("Continue with Google")?.disabled === false && !document.body.textContent.includes("Waiting for your browser...")`);
    forgetBrowser();

    // Nothing queued: the tab stays on the provider's page while the app waits;
    // the app's Cancel ends the attempt, and the page's answer then finds no listener.
    await clickWhenEnabled(shell, "Continue with Google");
    const asking = await waitForBrowser();
    assert.match(asking.page, /choose the account that signs in/);
    await shell.waitFor("main", `${UI} return document.body.textContent.includes("Waiting for your browser...") && button("Continue with Google")?.disabled === true`);
    await clickWhenEnabled(shell, "Cancel");
    await shell.waitFor("main", `${UI} return button("Continue with Google")?.disabled === false && !document.body.textContent.includes("Waiting for your browser...")`);
    assert.equal(await shell.eval("main", "return document.body.textContent.includes('Sign-in was cancelled.')"), false);
    const request = /name="request" value="([^"]+)"/.exec(asking.page)[1];
    const answered = await fetch(`${BACKEND}/auth/v1/authorize/answer`, {
      method: "POST",
      headers: { "content-type": "application/x-www-form-urlencoded" },
      body: new URLSearchParams({ request, email: "maya@rarederuza.test", choice: "continue" }),
      redirect: "manual",
    });
    const late = answered.headers.get("location");
    assert.match(late, /^http:\/\/127\.0\.0\.1:478\d\d\/callback\?.*code=/);
    await assert.rejects(fetch(late));
    assert.equal(await shell.eval("main", SIGNED_IN), false);
    forgetBrowser();

    await control("/identity", { provider: "google", email: "maya@rarederuza.test" });
    await clickWhenEnabled(shell, "Continue with Google");
    await shell.waitFor("main", SIGNED_IN, { timeout: 30000 });

    const opened = readFileSync(path.join(browserDir, "opened"), "utf8").trim().split("\n");
    assert.equal(opened.length, 1);
    const authorize = new URL(opened[0]);
    assert.equal(`${authorize.origin}${authorize.pathname}`, `${BACKEND}/auth/v1/authorize`);
    assert.equal(authorize.searchParams.get("provider"), "google");
    const redirect = new URL(authorize.searchParams.get("redirect_to"));
    assert.equal(redirect.origin.startsWith("http://127.0.0.1:"), true, redirect.href);
    assert.equal(redirect.pathname, "/callback");
    assert.match(redirect.searchParams.get("qm_state"), /^[0-9a-f]{64}$/);

    // The tab ends on the listener's page, answered after the code exchange worked.
    const { landed, page } = await waitForBrowser();
    assert.equal(new URL(landed).searchParams.get("qm_state"), redirect.searchParams.get("qm_state"));
    assert.match(new URL(landed).searchParams.get("code") ?? "", /.+/);
    assert.match(page, /Signed in to Rarederuza\. You can close this tab\./);

    await shell.waitFor("main", "return window.innerWidth === 1120 && window.innerHeight === 720");
    const stored = JSON.parse((await secretTool("lookup", ...KEYRING)) ?? "null");
    assert.equal(stored?.user?.email, "maya@rarederuza.test");
  } finally {
    await shell.stop();
    await secretTool("clear", ...KEYRING);
  }
});

test("an e-mail code sign-in keeps its session in the keyring and the next start is signed in without a code", async () => {
  const email = "demo@rarederuza.test";
  await secretTool("clear", ...KEYRING);
  let shell = await startProgram();
  let code;
  try {
    await leaveWelcome(shell);
    await shell.waitFor("main", onSignInScreen, { timeout: 20000 });
    await shell.waitFor("main", "return `${window.innerWidth}x${window.innerHeight}` === '420x640'");
    await shell.eval("main", `${UI} fill(input("Email"), ${JSON.stringify(email)}); return true;`);
    await clickWhenEnabled(shell, "Send code");
    await shell.waitFor("main", `${UI} return !!input("6-digit code")`);
    ({ code } = await control(`/email-code?email=${encodeURIComponent(email)}`));
    await shell.eval("main", `${UI} fill(input("6-digit code"), ${JSON.stringify(code)}); return true;`);
    await clickWhenEnabled(shell, "Sign in");
    await shell.waitFor("main", SIGNED_IN, { timeout: 30000 });
    await shell.waitFor("main", "return window.innerWidth === 1120 && window.innerHeight === 720");
  } finally {
    await shell.stop();
  }
  const sent = await control(`/email-code?email=${encodeURIComponent(email)}`);
  assert.equal(sent.code, null, "the code was used");

  const stored = await secretTool("lookup", ...KEYRING);
  assert.ok(stored, "the session is in the keyring");
  const session = JSON.parse(stored);
  assert.equal(session.user?.email, email);
  assert.match(session.refresh_token ?? "", /.+/);

  shell = await startProgram();
  try {
    await shell.waitFor("main", SIGNED_IN, { timeout: 30000 });
    assert.equal(await shell.eval("main", `${UI} return !!input("Email")`), false);
    // No new code went out for the address.
    assert.deepEqual(await control(`/email-code?email=${encodeURIComponent(email)}`), sent);
  } finally {
    await shell.stop();
    await secretTool("clear", ...KEYRING);
  }
});
