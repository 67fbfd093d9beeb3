// `make bench` driver (scripts/run-bench runs it inside the private desktop).
// Starts the test build of the release program and the bare WebKitGTK
// reference alternately, and prints one line per figure: value, reference,
// ratio, target and whether it is met. Medians over several runs.
//   node bench/run.mjs --build build/bench --reference build/bench/reference [--runs 5] [--idle 60]
import { spawn, execFileSync } from "node:child_process";
import { readFileSync, writeFileSync, existsSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import net from "node:net";
import { setTimeout as sleep } from "node:timers/promises";
import { cpuSeconds, memory, names, sampler } from "./lib/proc.mjs";

const root = path.resolve(import.meta.dirname, "..");
const args = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = args.indexOf(`--${name}`);
  return i >= 0 ? args[i + 1] : fallback;
};
const build = path.resolve(root, opt("build", "build/bench"));
const reference = path.resolve(root, opt("reference", path.join(build, "reference")));
const runs = Number(opt("runs", "5"));
const idleSeconds = Number(opt("idle", process.env.CI ? "0" : "60"));
const settleMs = 4000;
const steadyMs = 2000;

process.env.RDZ_TEST_BINARY = path.join(build, "rarederuza-test");
const { Shell } = await import("../tests/desktop/lib/shell.mjs");

const now = () => performance.timeOrigin + performance.now();
const median = (xs) => {
  const s = [...xs].filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
  if (s.length === 0) return NaN;
  const m = Math.floor(s.length / 2);
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};
const quantile = (xs, q) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(q * s.length))];
};
const log = (...a) => console.error("bench:", ...a);

// ---- memory over one run -----------------------------------------------------

async function memoryPhase(pid, samples) {
  await sleep(settleMs);
  const from = performance.now();
  await sleep(steadyMs);
  const all = samples.stop();
  const steady = all.filter((s) => s.t >= from);
  return {
    peakRss: Math.max(...all.map((s) => s.rss)),
    steadyRss: median(steady.map((s) => s.rss)),
    steadyPss: median(steady.map((s) => s.pss)),
    processes: names(pid),
  };
}

// ---- the reference ------------------------------------------------------------

function startReference() {
  const t0 = now();
  const child = spawn(reference, [], { stdio: ["ignore", "pipe", "pipe"] });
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
  return { child, t0, dcl, ready };
}

async function stopReference(child) {
  if (child.exitCode !== null) return;
  const exited = new Promise((r) => child.once("exit", r));
  child.kill("SIGTERM");
  await exited;
}

async function referenceRun() {
  const ref = startReference();
  const samples = sampler(ref.child.pid);
  await ref.ready;
  const mem = await memoryPhase(ref.child.pid, samples);
  await stopReference(ref.child);
  const times = Object.values(ref.dcl);
  return { dclMain: ref.dcl.main - ref.t0, dclAll: Math.max(...times) - ref.t0, ...mem };
}

// ---- the program ---------------------------------------------------------------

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
const SIGNED_IN = `return document.querySelector('[data-testid="app-frame"]')?.dataset.user || "";`;

// One request on a connection of its own: while a page is still being
// replaced an evaluation may never be answered, and on the shared connection
// a lost answer would shift every later one.
function evalOnce(socketPath, window, script, timeoutMs = 250) {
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

async function startProgram() {
  const t0 = now();
  const shell = await Shell.start();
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
  for (const w of ["main", "overlay", "panel"]) {
    let loaded = false;
    for (let i = 0; i < 1000 && !loaded; i++) {
      loaded = await evalOnce(shell.socketPath, w, LOADED, 1000);
      if (!loaded) await sleep(20);
    }
    if (!loaded) throw new Error(`the ${w} window did not load`);
  }
  return { shell, t0, samples, dcl, first, caughtFirst: early === true };
}

async function programRun() {
  const p = await startProgram();
  // The signed-in frame shows once the stored session has been read back.
  const user = await p.shell.waitFor("main", SIGNED_IN, { timeout: 5000 }).catch(() => "");
  const mem = await memoryPhase(p.shell.child.pid, p.samples);
  await p.shell.stop();
  return {
    dclMain: p.dcl - p.t0,
    firstSnapshot: p.caughtFirst && p.first ? p.first - p.t0 : NaN,
    signedIn: !!user,
    ...mem,
  };
}

// Signs the demo user in once against the local backend and leaves the
// session in the keyring, so the measured runs start signed in.
async function signIn() {
  const settings = JSON.parse(readFileSync(path.join(root, "local-backend/settings.json"), "utf8"));
  const p = await startProgram();
  const script = `
    const key = ${JSON.stringify(settings.anonKey)};
    const r = await fetch("http://127.0.0.1:54321/auth/v1/token?grant_type=password", {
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

// ---- idle and bus (one long run) -------------------------------------------------

function pointerAway(shell, xid) {
  try {
    const geo = execFileSync("xdotool", ["getwindowgeometry", String(xid)], { encoding: "utf8" });
    const [, x, y] = geo.match(/Position: (\d+),(\d+)/) ?? [];
    const screen = execFileSync("xdotool", ["getdisplaygeometry"], { encoding: "utf8" }).trim().split(" ").map(Number);
    const awayX = Number(x) > screen[0] / 2 ? 5 : screen[0] - 5;
    const awayY = Number(y) > screen[1] / 2 ? 5 : screen[1] - 5;
    execFileSync("xdotool", ["mousemove", String(awayX), String(awayY)]);
  } catch (e) {
    log("could not move the pointer away:", e.message);
  }
}

// Round trips on the real router: the overlay asks for the state, the main
// window's host publishes it, the overlay hears it and paints a frame.
const BUS = `
  const I = window.__RDZ_INTERNALS__;
  let waiting = null;
  const stop = await I.listen("qm://state", () => { const w = waiting; waiting = null; if (w) w(); });
  const frame = () => new Promise((r) => requestAnimationFrame(() => r()));
  const heard = [], painted = [];
  for (let i = 0; i < 220; i++) {
    const t = performance.now();
    const got = new Promise((r) => (waiting = r));
    I.emit("qm://get-state", null);
    await got;
    const h = performance.now();
    await frame();
    if (i >= 20) { heard.push(h - t); painted.push(performance.now() - t); }
  }
  stop();
  return { heard, painted };`;

async function idleAndBus() {
  const p = await startProgram();
  p.samples.stop();
  const ref = idleSeconds > 0 ? startReference() : null;
  const result = {};
  try {
    result.signedIn = !!(await p.shell.waitFor("main", SIGNED_IN, { timeout: 5000 }).catch(() => ""));
    await p.shell.request({ op: "show", window: "overlay" });
    // Take a desk, as a seated user would have; the room answers or not.
    await p.shell.eval("overlay", `await window.__RDZ_INTERNALS__.emit("qm://command", { type: "sit_down" }); return true;`);
    pointerAway(p.shell, await p.shell.xid("overlay"));
    if (ref) await ref.ready;
    await sleep(settleMs);
    if (idleSeconds > 0) {
      const c0 = cpuSeconds(p.shell.child.pid), r0 = cpuSeconds(ref.child.pid), t0 = performance.now();
      await sleep(idleSeconds * 1000);
      const seconds = (performance.now() - t0) / 1000;
      result.idle = (100 * (cpuSeconds(p.shell.child.pid) - c0)) / seconds;
      result.idleRef = (100 * (cpuSeconds(ref.child.pid) - r0)) / seconds;
    }
    const bus = await p.shell.request({ op: "eval", window: "overlay", script: BUS }, { timeout: 60000 });
    result.bus = bus;
  } finally {
    if (ref) await stopReference(ref.child);
    await p.shell.stop();
  }
  return result;
}

// ---- node-side benches -------------------------------------------------------------

function nodeJson(script, ...a) {
  const out = execFileSync(process.execPath, [path.join(root, script), ...a], { cwd: root, encoding: "utf8" });
  return JSON.parse(out.trim().split("\n").pop());
}

function layoutBench() {
  const out = execFileSync(process.execPath, [path.join(root, "bench/overlay-layout.bench.mjs")], { cwd: root, encoding: "utf8" });
  const cases = [];
  for (const line of out.split("\n")) {
    const m = line.match(/^overlay-layout (.+): \d+ ops\/s \(([\d.]+) µs\/op\)/);
    if (m) cases.push({ name: m[1], ms: Number(m[2]) / 1000 });
  }
  return cases;
}

// ---- report ---------------------------------------------------------------------------

const rows = [];
function row(name, value, unit, { ref = NaN, target = "", meets = null, digits = 1 } = {}) {
  const f = (x) => (Number.isFinite(x) ? x.toFixed(digits) + unit : "—");
  const ratio = Number.isFinite(ref) && ref > 0 && Number.isFinite(value) ? value / ref : NaN;
  rows.push({
    name,
    value: f(value),
    ref: f(ref),
    ratio: Number.isFinite(ratio) ? ratio.toFixed(2) + "×" : "—",
    target: target || "—",
    meets: meets === null ? "—" : meets(value, ratio) ? "yes" : "NO",
  });
}
const mb = (b) => b / (1024 * 1024);

async function main() {
  for (const f of [process.env.RDZ_TEST_BINARY, reference]) {
    if (!existsSync(f)) throw new Error(`missing ${f}; run make bench`);
  }
  log("signing in the demo user against the local backend");
  const signed = await signIn();
  log("sign-in:", signed);

  const refRuns = [], progRuns = [];
  for (let i = 0; i < runs; i++) {
    log(`start-up and memory, run ${i + 1} of ${runs}`);
    refRuns.push(await referenceRun());
    progRuns.push(await programRun());
  }
  log(idleSeconds > 0 ? `idle cost over ${idleSeconds} s, then bus latency` : "bus latency (idle cost skipped)");
  const live = await idleAndBus();
  log("publish cost, layout engine, bundle sizes");
  const publish = nodeJson("bench/publish.bench.mjs");
  log("local backend start-up");
  const boot = nodeJson("bench/backend-boot.bench.mjs");
  const layout = layoutBench();
  const bundle = nodeJson("bench/bundle.mjs", path.join(build, "web-dist"), path.join(build, "app_files.bin"));

  const pm = (k) => median(progRuns.map((r) => r[k]));
  const rm = (k) => median(refRuns.map((r) => r[k]));
  const within = (limit) => (_v, ratio) => ratio <= limit;
  const below = (limit) => (v) => v <= limit;
  const signedIn = progRuns.every((r) => r.signedIn);
  const tag = signedIn ? "" : " (signed out)";
  const caught = progRuns.filter((r) => Number.isFinite(r.firstSnapshot)).length;

  row("start-up: process → main DOMContentLoaded", pm("dclMain"), " ms", { ref: rm("dclMain"), target: "≤ 1.2× ref", meets: within(1.2), digits: 0 });
  row(`start-up: process → first snapshot published (${caught}/${runs} runs)`, pm("firstSnapshot"), " ms", {
    ref: rm("dclAll"), target: "≤ 1.2× ref (all 3 pages loaded)", meets: within(1.2), digits: 0,
  });
  row(`memory: peak RSS of the tree${tag}`, mb(pm("peakRss")), " MiB", { ref: mb(rm("peakRss")), target: "≤ 1.3× ref", meets: within(1.3) });
  row(`memory: steady RSS of the tree${tag}`, mb(pm("steadyRss")), " MiB", { ref: mb(rm("steadyRss")), target: "≤ 1.3× ref", meets: within(1.3) });
  row(`memory: steady PSS of the tree${tag}`, mb(pm("steadyPss")), " MiB", { ref: mb(rm("steadyPss")), target: "≤ 1.3× ref", meets: within(1.3) });
  if (live.idle !== undefined) {
    row(`idle: CPU over ${idleSeconds} s, overlay shown${live.signedIn ? "" : " (signed out)"}`, live.idle, " % core", {
      ref: live.idleRef, target: "≤ 0.5 % of a core", meets: below(0.5), digits: 2,
    });
  }
  const heard = live.bus.heard, painted = live.bus.painted;
  row(`bus: overlay → host → overlay heard, p50 (n=${heard.length})`, quantile(heard, 0.5), " ms", { digits: 2 });
  row(`bus: overlay → host → overlay heard, p95`, quantile(heard, 0.95), " ms", { target: "≤ 80 ms", meets: below(80), digits: 2 });
  row(`bus: … and next frame painted, p50`, quantile(painted, 0.5), " ms", { digits: 2 });
  row(`bus: … and next frame painted, p95`, quantile(painted, 0.95), " ms", { target: "≤ 80 ms", meets: below(80), digits: 2 });
  row("publish: build snapshot (10 buddies, 200 lines)", publish.buildMs, " ms", { digits: 3 });
  row(`publish: build + JSON text (${(publish.bytes / 1024).toFixed(0)} KiB)`, publish.publishMs, " ms", { digits: 3 });
  row(`backend: seeded start-up, process spawn → ready (median of ${boot.runs})`, boot.medianMs, " ms", { target: "≤ 1000 ms", meets: below(1000), digits: 0 });
  row(`backend: seeded start-up, in the test's process`, boot.inProcessMs, " ms", { target: "≤ 1000 ms", meets: below(1000), digits: 0 });
  for (const c of layout) row(`layout: ${c.name}`, c.ms, " ms", { target: "≤ 0.2 ms", meets: below(0.2), digits: 4 });
  for (const [label, w] of Object.entries(bundle.windows)) {
    const limited = label !== "main";
    row(`bundle: ${label} boot path, brotli (gzip ${(w.gzip / 1000).toFixed(1)} KB)`, w.brotli / 1000, " KB", {
      target: limited ? "≤ 100 KB" : "", meets: limited ? below(100) : null,
    });
  }
  row(`bundle: whole stored table (${bundle.table.files} files, ${(bundle.table.raw / 1e6).toFixed(2)} MB raw)`, bundle.table.stored / 1000, " KB");

  const header = ["figure", "value", "reference", "ratio", "target", "meets"];
  const cols = ["name", "value", "ref", "ratio", "target", "meets"];
  const widths = cols.map((c, i) => Math.max(header[i].length, ...rows.map((r) => r[c].length)));
  const line = (cells) => cells.map((c, i) => c.padEnd(widths[i])).join("  ");
  console.log(line(header));
  for (const r of rows) console.log(line(cols.map((c) => r[c])));

  writeResults({ header, cols, signed, progRuns, refRuns });
}

function machine() {
  const cpu = os.cpus()[0]?.model ?? "?";
  const q = (cmd, a) => {
    try {
      return execFileSync(cmd, a, { encoding: "utf8" }).trim();
    } catch {
      return "?";
    }
  };
  return [
    `- CPU: ${cpu}, ${os.cpus().length} logical cores; memory ${(os.totalmem() / 2 ** 30).toFixed(1)} GiB`,
    `- Kernel: ${os.type()} ${os.release()}; ${q("sh", ["-c", ". /etc/os-release && echo $PRETTY_NAME"])}`,
    `- WebKitGTK ${q("pkg-config", ["--modversion", "webkit2gtk-4.1"])}, GTK ${q("pkg-config", ["--modversion", "gtk+-3.0"])}, Node ${process.version}`,
    `- Display: Xvfb ${q("sh", ["-c", "xdpyinfo | sed -n 's/^  dimensions: *//p' | head -1"])} with openbox (scripts/with-desktop); software rendering`,
  ].join("\n");
}

function writeResults({ header, cols, signed, progRuns, refRuns }) {
  const table = [
    `| ${header.join(" | ")} |`,
    `|${header.map(() => "---").join("|")}|`,
    ...rows.map((r) => `| ${cols.map((c) => r[c]).join(" | ")} |`),
  ].join("\n");
  const text = `# Benchmark results

Written by \`make bench\` (bench/run.mjs); the last run's figures. Medians of
${runs} start-up/memory runs of each program, alternating; the reference is
bench/reference.c (three bare WebKitGTK views on a page served from memory),
measured in the same run. These are not tests: compare ratios, not absolute
times, on these noisy machines.

## Machine

${machine()}

Run: ${new Date().toISOString()}; demo sign-in: ${signed}; processes in the
program's tree: ${progRuns.at(-1)?.processes.join(", ")}; in the reference's:
${refRuns.at(-1)?.processes.join(", ")}.

## Figures

${table}

## How each figure is taken

- Start-up: from just before the process is spawned to the main page's
  \`DOMContentLoaded\` (navigation timing, wall clock), and to the first
  \`qm://state\` event arriving back in the main window (a listener placed
  through the control socket while the page's root is still empty; runs where
  it came too late are left out and counted). The reference's figures are its
  first page's \`DOMContentLoaded\` and the last of its three.
- Memory: resident set of the program and every process below it (WebKit's
  web and network processes), sampled every 100 ms; peak over the whole run,
  steady as the median over ${steadyMs / 1000} s after ${settleMs / 1000} s of rest. PSS splits shared
  pages between processes and is the fairer total.
- Idle: user + system CPU of the tree over the period, the overlay shown, a
  desk asked for, the pointer at the screen corner away from the overlay; the
  reference idles alongside.
- Bus: the overlay emits \`qm://get-state\` through the router, the main
  window's host publishes, the overlay hears \`qm://state\` (and then waits
  for its next animation frame); 200 round trips after 20 warm-ups. The
  overlay view does not yet send engine commands, so this is the bus path
  without the 50 ms publish throttle.
- Publish: buildSnapshot + the JSON text of the event, in Node.
- Layout: bench/overlay-layout.bench.mjs (layoutOverlay + zoom + placePanels +
  hitRects), per call.
- Bundle: page + boot chunk and its styles + the view's chunk and its static
  imports, brotli quality 11 as the program stores them; the stored table is
  the size of the compressed table built into the program.
`;
  writeFileSync(path.join(root, "bench/RESULTS.md"), text);
}

await main();
