// The local backend for desktop tests: the test build talks to
// http://127.0.0.1:54321, so the backend runs on that port (another run
// holding it is waited for). Also signs the demo user in through the real
// main window and reads the backend's side of things over its own session.
import assert from "node:assert/strict";
import { execFile, spawn, spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

const backendDir = path.resolve(import.meta.dirname, "../../../local-backend");
export const BACKEND = "http://127.0.0.1:54321";
export const KEYRING = ["service", "app.rarederuza.desktop", "account", "sb-127-auth-token"];
export const DEMO = { email: "demo@rarederuza.test", password: "demo-password", id: "00000000-0000-4000-8000-000000000001" };
const anonKey = JSON.parse(readFileSync(path.join(backendDir, "settings.json"), "utf8")).anonKey;

function startOnce() {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, ["dist/main.js", "--seed", "demo", "--test-mode", "--port", "54321"], {
      cwd: backendDir,
      stdio: ["ignore", "pipe", "pipe"],
    });
    let seen = "";
    child.stdout.on("data", (chunk) => {
      seen += chunk;
      if (/local backend ready on /.test(seen)) resolve(child);
    });
    child.stderr.on("data", (chunk) => (seen += chunk));
    child.on("exit", () => resolve(null));
  });
}

/** Builds and starts the local backend with the demo room; returns the child process. */
export async function startBackend() {
  const built = spawnSync(process.execPath, [path.join(backendDir, "node_modules/typescript/bin/tsc"), "-p", "."], { cwd: backendDir, stdio: "inherit" });
  assert.equal(built.status, 0, "local backend build failed");
  for (let attempt = 0; attempt < 120; attempt++) {
    const child = await startOnce();
    if (child) return child;
    await sleep(1000);
  }
  throw new Error("port 54321 stayed busy; the local backend could not start");
}

export async function control(route, body) {
  const res = await fetch(`${BACKEND}/__test${route}`, body === undefined ? {} : { method: "POST", headers: { "content-type": "application/json" }, body: JSON.stringify(body) });
  assert.ok(res.ok, `${route}: ${res.status}`);
  return res.json();
}

export function secretTool(...args) {
  return new Promise((resolve) => {
    execFile("secret-tool", args, (error, stdout) => resolve(error ? null : stdout));
  });
}

// React listens to input events, so values go in through the element's own setter.
export const UI = `
  const input = (name) => [...document.querySelectorAll("label")].find((l) => l.textContent.trim().startsWith(name))?.control;
  const button = (name) => [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === name);
  const fill = (el, value) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set.call(el, value);
    el.dispatchEvent(new Event("input", { bubbles: true }));
  };`;

/** Clicks a button of the main window's rail whose text starts with `name`. */
export function railClick(shell, name, options) {
  return shell.waitFor(
    "main",
    `const b = [...document.querySelectorAll('nav[aria-label="Rarederuza"] button')].find((b) =>
       [b.textContent.trim(), b.getAttribute("aria-label") ?? ""].some((n) => n.startsWith(${JSON.stringify(name)})));
     if (!b) return false; b.click(); return true;`,
    options,
  );
}

/** Opens a room's page from the rail once the main window is signed in with that room, and waits for its scene. */
export async function openRoomPage(shell, roomId, name) {
  await followInPage(shell, "main");
  await waitForSnapshot(shell, "main", `s.auth === "signed_in" && s.room?.id === ${JSON.stringify(roomId)}`, { timeout: 20000 });
  await railClick(shell, name, { timeout: 20000 });
  await shell.waitFor("main", `return !!document.querySelector('[data-testid="room-scene"]')`, { timeout: 20000 });
}

export const SIGNED_IN = "return !!document.querySelector('[data-testid=\"app-frame\"]')";

/** Waits until a start shows the signed-in frame ("in") or a signed-out window: the welcome step or the sign-in form ("out"). */
export function signedInOrOut(shell) {
  return shell.waitFor(
    "main",
    `${UI} if (document.querySelector('[data-testid="app-frame"]')) return "in"; return input("Email") || button("I already have an account") ? "out" : false;`,
    { timeout: 30000 },
  );
}

export async function clickWhenEnabled(shell, name) {
  await shell.waitFor("main", `${UI} const b = button(${JSON.stringify(name)}); if (!b || b.disabled) return false; b.click(); return true;`, { timeout: 20000 });
}

/** Leaves the welcome step a fresh start opens on for the sign-in screen, with a click as a person does. */
export async function leaveWelcome(shell) {
  await followInPage(shell, "main");
  // A window that already left it (a test before this one did) is past it.
  await waitForSnapshot(shell, "main", `s.auth === "signed_out" && (!s.onboarding || s.onboarding.step === "welcome")`, { timeout: 20000 });
  const atWelcome = await shell.eval("main", `return window.__snaps.at(-1).s.onboarding?.step === "welcome"`);
  if (atWelcome) await clickWhenEnabled(shell, "I already have an account");
  await waitForSnapshot(shell, "main", `s.auth === "signed_out" && !s.onboarding`);
}

/**
 * Waits until the main window shows the sign-in form. This is the one place
 * that knows how a fresh start reaches it: past the welcome step.
 */
export async function openSignIn(shell) {
  await leaveWelcome(shell);
  await shell.waitFor("main", `${UI} return !!input("Email")`, { timeout: 20000 });
}

/** Sends an e-mail code to `email` and signs in with it on the sign-in form the main window shows. */
export async function enterEmailCode(shell, email) {
  await shell.eval("main", `${UI} fill(input("Email"), ${JSON.stringify(email)}); return true;`);
  await clickWhenEnabled(shell, "Send code");
  await shell.waitFor("main", `${UI} return !!input("6-digit code")`);
  const { code } = await control(`/email-code?email=${encodeURIComponent(email)}`);
  await shell.eval("main", `${UI} fill(input("6-digit code"), ${JSON.stringify(code)}); return true;`);
  await clickWhenEnabled(shell, "Sign in");
}

/** Signs the demo user in with an e-mail code through the main window; the session lands in the keyring. */
export async function signInWithCode(shell, email = DEMO.email) {
  await openSignIn(shell);
  await enterEmailCode(shell, email);
  await shell.waitFor("main", SIGNED_IN, { timeout: 30000 });
}

let token;
/** Calls a procedure as the demo user over a session of the test's own. */
export async function rpcAsDemo(name, args = {}) {
  if (!token) {
    const res = await fetch(`${BACKEND}/auth/v1/token?grant_type=password`, {
      method: "POST",
      headers: { apikey: anonKey, "content-type": "application/json" },
      body: JSON.stringify({ email: DEMO.email, password: DEMO.password }),
    });
    assert.ok(res.ok, `password sign-in: ${res.status}`);
    token = (await res.json()).access_token;
  }
  const res = await fetch(`${BACKEND}/rest/v1/rpc/${name}`, {
    method: "POST",
    headers: { apikey: anonKey, authorization: `Bearer ${token}`, "content-type": "application/json" },
    body: JSON.stringify(args),
  });
  const body = await res.text();
  assert.ok(res.ok, `${name}: ${res.status} ${body}`);
  // A procedure that returns nothing answers with an empty body.
  return body ? JSON.parse(body) : null;
}

const tokens = new Map();
/** Calls a procedure as a seeded person, signed in with an e-mail code over a session of the test's own. */
export async function rpcAs(email, name, args = {}) {
  const headers = { apikey: anonKey, "content-type": "application/json" };
  if (!tokens.has(email)) {
    const sent = await fetch(`${BACKEND}/auth/v1/otp`, { method: "POST", headers, body: JSON.stringify({ email }) });
    assert.ok(sent.ok, `e-mail code for ${email}: ${sent.status}`);
    const { code } = await control(`/email-code?email=${encodeURIComponent(email)}`);
    const res = await fetch(`${BACKEND}/auth/v1/verify`, {
      method: "POST",
      headers,
      body: JSON.stringify({ type: "email", email, token: code }),
    });
    assert.ok(res.ok, `code sign-in for ${email}: ${res.status}`);
    tokens.set(email, (await res.json()).access_token);
  }
  const res = await fetch(`${BACKEND}/rest/v1/rpc/${name}`, {
    method: "POST",
    headers: { ...headers, authorization: `Bearer ${tokens.get(email)}` },
    body: JSON.stringify(args),
  });
  const body = await res.text();
  assert.ok(res.ok, `${name}: ${res.status} ${body}`);
  // A procedure that returns nothing answers with an empty body.
  return body === "" ? null : JSON.parse(body);
}

/** The demo user's seat on the backend: "seated", "away" or "out" (no open visit). */
export async function demoSeat() {
  const members = await rpcAsDemo("get_room_members");
  const me = members.find((m) => m.is_me);
  assert.ok(me, "the demo user is a member of the room");
  return me.status;
}

/**
 * Collects the snapshots a follower window receives in window.__snaps
 * (each with the page's receipt time) and asks the host for the current one.
 */
export async function followInPage(shell, label) {
  await shell.waitFor(label, "return !!window.__RDZ_INTERNALS__ && document.readyState !== 'loading'", { timeout: 20000 });
  await shell.eval(
    label,
    `window.__snaps = [];
     const i = window.__RDZ_INTERNALS__;
     await i.listen("qm://state", (e) => window.__snaps.push({ at: performance.now(), s: e.payload }));
     await i.emit("qm://get-state", null);
     return null;`,
  );
}

/** Waits until the newest snapshot a follower holds passes a test written over `s`. */
export function waitForSnapshot(shell, label, condition, options) {
  return shell.waitFor(label, `const s = window.__snaps.at(-1)?.s; return !!s && !!(${condition});`, options);
}

/** Sends a command over the bus from a follower window. */
export function sendFrom(shell, label, command) {
  return shell.eval(label, `await window.__RDZ_INTERNALS__.emit("qm://command", ${JSON.stringify(command)}); return null;`);
}
