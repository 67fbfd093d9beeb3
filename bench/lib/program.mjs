// The two programs the benchmarks start: the test build of the release
// program (driven through its control socket) and the bare WebKitGTK
// reference. Start-up is read from both sides: the program's own marks of
// its native steps, and each page's navigation timing and marks.
import { spawn, execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import net from "node:net";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { sampler } from "./proc.mjs";

export const root = path.resolve(import.meta.dirname, "../..");
export const BACKEND = "http://127.0.0.1:54321";
export const settings = JSON.parse(readFileSync(path.join(root, "local-backend/settings.json"), "utf8"));
export const WINDOWS = ["main", "overlay", "panel"];

/** Wall-clock milliseconds, the clock the pages' timeOrigin is on. */
export const now = () => performance.timeOrigin + performance.now();

let Shell = null;
/** The control-socket driver, for the program binary the caller chose (RDZ_TEST_BINARY). */
export async function shellClass() {
  Shell ??= (await import("../../tests/desktop/lib/shell.mjs")).Shell;
  return Shell;
}

// ---- the reference --------------------------------------------------------------

export function startReference(binary) {
  const t0 = now();
  const child = spawn(binary, [], { stdio: ["ignore", "pipe", "pipe"] });
  const dcl = {};
  let out = "";
  const ready = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("the reference did not load its three pages")), 20000);
    child.stdout.setEncoding("utf8");
    child.stdout.on("data", (d) => {
      out += d;
      for (const line of out.split("\n")) {
        const m = line.match(/^dcl (\w+) ([\d.]+)$/);
        if (m) dcl[m[1]] = Number(m[2]);
      }
      if (/^ready$/m.test(out)) {
        clearTimeout(timer);
        resolve();
      }
    });
    child.on("exit", (code) => reject(new Error(`the reference ended (${code})`)));
  });
  ready.catch(() => {});
  return { child, t0, dcl, ready };
}

export async function stopReference(child) {
  if (child.exitCode !== null) return;
  const exited = new Promise((r) => child.once("exit", r));
  child.kill("SIGTERM");
  await exited;
}

// ---- the program ------------------------------------------------------------------

// Runs in the main page as early as the bridge is there. It listens for the
// snapshot event before the view's chunk has loaded (the root is still
// empty then), so the host's first publish cannot slip past unseen.
const EARLY = `
  const I = window.__RDZ_INTERNALS__;
  if (!I) return null;
  if (!window.__rdzBench) {
    const b = (window.__rdzBench = { first: null, rootEmpty: !document.getElementById("root")?.firstChild });
    I.listen("qm://state", () => { if (b.first === null) b.first = performance.timeOrigin + performance.now(); });
  }
  return window.__rdzBench.rootEmpty;`;

const DCL = `
  const nav = performance.getEntriesByType("navigation")[0];
  if (!window.__RDZ_INTERNALS__ || !nav || !(nav.domContentLoadedEventStart > 0)) return null;
  return performance.timeOrigin + nav.domContentLoadedEventStart;`;

const LOADED = `return document.readyState === "complete" && !!document.getElementById("root")?.firstChild;`;

// A page's own account of its start, wall clock: navigation start, the page
// received, parsed (DOMContentLoaded), the boot chunk run, the view's chunk
// in, and (main only) the engine started.
const PAGE_TIMES = `
  const o = performance.timeOrigin;
  const nav = performance.getEntriesByType("navigation")[0];
  const mark = (name) => { const e = performance.getEntriesByName(name)[0]; return e ? o + e.startTime : null; };
  return {
    navigation: o,
    response: nav ? o + nav.responseEnd : null,
    dcl: nav ? o + nav.domContentLoadedEventStart : null,
    boot: mark("rdz:boot"),
    view: mark("rdz:view"),
    engine: mark("rdz:engine-start"),
  };`;

export const SIGNED_IN = `return document.querySelector('[data-testid="app-frame"]')?.dataset.user || "";`;

// One request on a connection of its own: while a page is still being
// replaced an evaluation may never be answered, and on the shared connection
// a lost answer would shift every later one.
export function evalOnce(socketPath, window, script, timeoutMs = 250) {
  return new Promise((resolve) => {
    const socket = net.createConnection(socketPath);
    let buffer = "";
    const done = (value) => {
      clearTimeout(timer);
      socket.destroy();
      resolve(value);
    };
    const timer = setTimeout(() => done(null), timeoutMs);
    socket.on("error", () => done(null));
    socket.setEncoding("utf8");
    socket.on("connect", () => socket.write(JSON.stringify({ op: "eval", window, script }) + "\n"));
    socket.on("data", (d) => {
      buffer += d;
      const nl = buffer.indexOf("\n");
      if (nl < 0) return;
      const answer = JSON.parse(buffer.slice(0, nl));
      done(answer.ok ? answer.value : null);
    });
  });
}

/**
 * Starts the program and waits until all three pages have loaded. Returns
 * the shell, the memory sampler (already running) and the start-up times:
 * `t0` just before the spawn, main's DOMContentLoaded, the first snapshot
 * heard in main, the native marks and each page's own times.
 */
export async function startProgram({ env = {}, program } = {}) {
  const Shell = await shellClass();
  const t0 = now();
  const shell = await Shell.start({ env, ...(program ? { program } : {}) });
  const samples = sampler(shell.child.pid);
  let early = null;
  for (let i = 0; i < 400 && early === null; i++) {
    early = await evalOnce(shell.socketPath, "main", EARLY);
    if (early === null) await sleep(2);
  }
  let dcl = null;
  for (let i = 0; i < 1000 && !dcl; i++) {
    dcl = await evalOnce(shell.socketPath, "main", DCL);
    if (!dcl) await sleep(10);
  }
  const first = await shell
    .waitFor("main", "return window.__rdzBench && window.__rdzBench.first", { timeout: 10000, interval: 10 })
    .catch(() => null);
  for (const w of WINDOWS) {
    let loaded = false;
    for (let i = 0; i < 1000 && !loaded; i++) {
      loaded = await evalOnce(shell.socketPath, w, LOADED, 1000);
      if (!loaded) await sleep(20);
    }
    if (!loaded) throw new Error(`the ${w} window did not load`);
  }
  const marks = await shell.request({ op: "marks" }).catch(() => ({}));
  const pages = {};
  for (const w of WINDOWS) pages[w] = await shell.eval(w, PAGE_TIMES).catch(() => ({}));
  return { shell, t0, samples, dcl, first, caughtFirst: early === true, marks, pages };
}

/** The start-up steps of one run, in milliseconds since the spawn, in order. */
export function startupSteps(p) {
  const at = (t) => (Number.isFinite(t) && t > 0 ? t - p.t0 : NaN);
  const main = p.pages.main ?? {};
  return [
    ["process start → main() entered", at(p.marks.entered)],
    ["context built (its own thread)", at(p.marks.context)],
    ["single-instance guard", at(p.marks.single_instance)],
    ["GTK and the desktop's services", at(p.marks.gtk)],
    ["three views created, pages requested", at(p.marks.windows)],
    ["main page: navigation started", at(main.navigation)],
    ["main page: received", at(main.response)],
    ["main page: parsed (DOMContentLoaded)", at(main.dcl)],
    ["main page: boot chunk evaluated", at(main.boot)],
    // The engine's chunk is a part of the view's graph and starts first.
    ["main page: engine started, first snapshot published", at(main.engine)],
    ["main page: view chunk evaluated", at(main.view)],
    ["first snapshot heard back in main", p.caughtFirst && p.first ? at(p.first) : NaN],
    ["overlay page: parsed", at(p.pages.overlay?.dcl)],
    ["panel page: parsed", at(p.pages.panel?.dcl)],
  ];
}

/** Signs the demo user in once and leaves the session in the keyring, so later runs start signed in. */
export async function signIn() {
  const p = await startProgram();
  const script = `
    const key = ${JSON.stringify(settings.anonKey)};
    const r = await fetch("${BACKEND}/auth/v1/token?grant_type=password", {
      method: "POST",
      headers: { apikey: key, authorization: "Bearer " + key, "content-type": "application/json" },
      body: JSON.stringify({ email: "demo@rarederuza.test", password: "demo-password" }),
    });
    const s = await r.json();
    if (!s.access_token) return "sign-in refused: " + JSON.stringify(s);
    if (!s.expires_at) s.expires_at = Math.floor(Date.now() / 1000) + s.expires_in;
    await window.__RDZ_INTERNALS__.invoke("secure_set", { key: "sb-127-auth-token", value: JSON.stringify(s) });
    return "ok";`;
  let answer;
  try {
    answer = await p.shell.eval("main", script);
  } catch (e) {
    answer = String(e.message ?? e);
  }
  await p.shell.stop();
  p.samples.stop();
  return answer;
}

/** Forgets the stored session, so the next run starts signed out. */
export function signOutStored() {
  try {
    execFileSync("secret-tool", ["clear", "service", "app.rarederuza.desktop", "account", "sb-127-auth-token"]);
  } catch {
    // Nothing stored.
  }
}

/** Puts the pointer at the screen corner farthest from a window. */
export function pointerAway(xid) {
  const geo = execFileSync("xdotool", ["getwindowgeometry", String(xid)], { encoding: "utf8" });
  const [, x, y] = geo.match(/Position: (\d+),(\d+)/) ?? [];
  const screen = execFileSync("xdotool", ["getdisplaygeometry"], { encoding: "utf8" }).trim().split(" ").map(Number);
  const awayX = Number(x) > screen[0] / 2 ? 5 : screen[0] - 5;
  const awayY = Number(y) > screen[1] / 2 ? 5 : screen[1] - 5;
  execFileSync("xdotool", ["mousemove", String(awayX), String(awayY)]);
}
