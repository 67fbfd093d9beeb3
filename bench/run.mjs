// `make bench` driver (scripts/run-bench runs it inside the private desktop,
// with the local backend). Starts the test build of the release program and
// the bare WebKitGTK reference alternately and prints one line per figure:
// value, reference, ratio, target and whether it is met; medians over
// several runs. Then the start-up breakdown, the idle findings, and
// bench/RESULTS.md.
//   node bench/run.mjs --build build/bench --reference build/bench/reference
//        [--runs 5] [--idle 60] [--long 10]
// --idle 0 skips the two idle figures, --long 0 the memory-over-time figure.
import { execFileSync } from "node:child_process";
import { existsSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { cpuSeconds, memory, names, processCpu, sampler, tree } from "./lib/proc.mjs";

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
const longMinutes = Number(opt("long", "10"));
const settleMs = 4000;
const steadyMs = 2000;
const BUS_ROUNDS = 200;
const BUS_WARMUP = 20;
// The test build's switch for the other process layout (one web process for
// the three views); the product itself reads no environment.
const RELATED = { RDZ_TEST_RELATED_VIEWS: "1" };

process.env.RDZ_TEST_BINARY = path.join(build, "rarederuza-test");
const lib = await import("./lib/program.mjs");
const { secondClient } = await import("./lib/secondClient.mjs");
// The second demo user signs in once a run: the backend limits how often an
// e-mail code may be sent.
let second = null;
const maya = () => (second ??= secondClient());

const median = (xs) => {
  const s = [...xs].filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
  if (s.length === 0) return NaN;
  const m = Math.floor(s.length / 2);
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};
const quantile = (xs, q) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))] : NaN;
};
const log = (...a) => console.error("bench:", ...a);
const mb = (b) => b / (1024 * 1024);

// ---- memory over one run -------------------------------------------------------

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

async function referenceRun() {
  const ref = lib.startReference(reference);
  const samples = sampler(ref.child.pid);
  await ref.ready;
  const mem = await memoryPhase(ref.child.pid, samples);
  await lib.stopReference(ref.child);
  const times = Object.values(ref.dcl);
  return { dclMain: ref.dcl.main - ref.t0, dclAll: Math.max(...times) - ref.t0, ...mem };
}

async function programRun(env) {
  const p = await lib.startProgram({ env });
  // The signed-in frame shows once the stored session has been read back.
  const user = await p.shell.waitFor("main", lib.SIGNED_IN, { timeout: 5000 }).catch(() => "");
  const mem = await memoryPhase(p.shell.child.pid, p.samples);
  await p.shell.stop();
  return {
    dclMain: p.dcl - p.t0,
    // The host publishes its first snapshot as it starts, just before the
    // page marks the engine's start; a listener through the control socket
    // is often too late to hear it on a loaded machine.
    firstSnapshot: p.pages.main?.engine ? p.pages.main.engine - p.t0 : NaN,
    firstHeard: p.caughtFirst && p.first ? p.first - p.t0 : NaN,
    steps: lib.startupSteps(p),
    signedIn: !!user,
    ...mem,
  };
}

// ---- idle ----------------------------------------------------------------------

function perProcess(rootPid) {
  const out = new Map();
  for (const pid of tree(rootPid)) out.set(pid, processCpu(pid));
  return out;
}

// Which web process serves which view: each view in turn spends a moment
// of CPU, and the process that used it is that view's.
async function viewProcesses(p) {
  const roles = new Map([[p.shell.child.pid, "program (UI process)"]]);
  for (const w of lib.WINDOWS) {
    const before = perProcess(p.shell.child.pid);
    await p.shell.eval(w, "const end = performance.now() + 1000; while (performance.now() < end); return true;");
    const after = perProcess(p.shell.child.pid);
    let best = null, most = 0;
    for (const [pid, t] of after) if (before.has(pid) && t - before.get(pid) > most) [best, most] = [pid, t - before.get(pid)];
    // On a loaded machine the loop may not get its whole second; half of it tells.
    if (best !== null && best !== p.shell.child.pid && most >= 0.5) roles.set(best, roles.has(best) ? `${roles.get(best)}+${w}` : `web process (${w})`);
  }
  for (const pid of tree(p.shell.child.pid)) {
    if (roles.has(pid)) continue;
    const name = names(pid)[0] ?? "";
    roles.set(pid, /Network/.test(name) ? "network process" : name);
  }
  return roles;
}

/** CPU of the program's tree and the reference's over the same period, with the program's per process. */
async function idlePeriod(p, ref, roles) {
  const c0 = perProcess(p.shell.child.pid), r0 = cpuSeconds(ref.child.pid), t0 = performance.now();
  await sleep(idleSeconds * 1000);
  const seconds = (performance.now() - t0) / 1000;
  const c1 = perProcess(p.shell.child.pid), r1 = cpuSeconds(ref.child.pid);
  const parts = [];
  let total = 0;
  for (const [pid, t] of c1) {
    const used = (100 * (t - (c0.get(pid) ?? 0))) / seconds;
    total += used;
    parts.push({ what: roles.get(pid) ?? names(pid)[0] ?? String(pid), cpu: used });
  }
  return { cpu: total, ref: (100 * (r1 - r0)) / seconds, parts };
}

async function idleSignedOut() {
  lib.signOutStored();
  const p = await lib.startProgram();
  p.samples.stop();
  const ref = lib.startReference(reference);
  try {
    await ref.ready;
    lib.pointerAway(await p.shell.xid("main"));
    const roles = await viewProcesses(p);
    await sleep(settleMs);
    return await idlePeriod(p, ref, roles);
  } finally {
    await lib.stopReference(ref.child);
    await p.shell.stop();
  }
}

// Seated in the demo room with the overlay shown: a desk taken and the day's
// check-in made, as a user at work has them. The overlay shows itself once
// its user holds a desk.
const SEAT = `
  const I = window.__RDZ_INTERNALS__;
  let latest = null;
  const stop = await I.listen("qm://state", (m) => (latest = m.payload));
  const until = async (ok, ms) => {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      if (latest && ok(latest)) return true;
      await new Promise((r) => setTimeout(r, 50));
    }
    return false;
  };
  try {
    await I.emit("qm://get-state", null);
    await until((s) => s.auth === "signed_in" && s.room !== null, 10000);
    // A second try when the first answer never came: the figures need a seated user.
    for (let attempt = 0; attempt < 2 && latest?.mySeat !== "seated"; attempt++) {
      await I.emit("qm://command", { type: "sit_down" });
      await until((s) => s.mySeat === "seated", 8000);
    }
    if (latest?.needsCheckIn) {
      await I.emit("qm://command", { type: "check_in", workingOn: "The benchmarks" });
      await until((s) => !s.needsCheckIn, 8000);
    }
  } finally {
    stop();
  }
  return {
    signedIn: latest?.auth === "signed_in",
    seated: latest?.mySeat === "seated" && !latest?.needsCheckIn,
    saw: latest
      ? {
          auth: latest.auth,
          mySeat: latest.mySeat,
          needsCheckIn: latest.needsCheckIn,
          room: latest.room?.id ?? null,
          hereCount: latest.hereCount,
          deskTaken: latest.deskTaken,
          pending: latest.pending,
          stillTrying: latest.stillTrying,
          error: latest.error,
          notice: latest.notice,
        }
      : null,
  };`;

async function seat(p) {
  const state = await p.shell.eval("overlay", SEAT);
  let shown = false;
  for (let i = 0; i < 50 && !shown; i++) {
    shown = !!(await p.shell.windows()).find((w) => w.label === "overlay")?.visible;
    if (!shown) await sleep(100);
  }
  return { ...state, shown };
}

// ---- what runs by itself while idle --------------------------------------------

const PROFILE_SECONDS = 30;
// Counts, in one page over a period, every timer and animation frame asked
// for (by delay), and lists the animations still running at its end, hidden
// elements included. Timers set up before the period and repeating on their
// own (setInterval) show only in the CPU figures.
const PERIODIC = `
  const counts = new Map();
  const add = (what) => counts.set(what, (counts.get(what) ?? 0) + 1);
  const real = { setTimeout: window.setTimeout, setInterval: window.setInterval, raf: window.requestAnimationFrame };
  window.setTimeout = function (fn, ms, ...rest) {
    add("setTimeout " + Math.round(Number(ms) || 0) + " ms");
    return real.setTimeout.call(window, fn, ms, ...rest);
  };
  window.setInterval = function (fn, ms, ...rest) {
    add("setInterval " + Math.round(Number(ms) || 0) + " ms");
    return real.setInterval.call(window, fn, ms, ...rest);
  };
  window.requestAnimationFrame = function (cb) {
    add("requestAnimationFrame");
    return real.raf.call(window, cb);
  };
  try {
    await new Promise((r) => real.setTimeout.call(window, r, ${PROFILE_SECONDS * 1000}));
  } finally {
    window.setTimeout = real.setTimeout;
    window.setInterval = real.setInterval;
    window.requestAnimationFrame = real.raf;
  }
  const animations = document
    .getAnimations()
    .filter((a) => a.playState === "running")
    .map((a) => (a.animationName || a.constructor.name) + " on ." + String(a.effect?.target?.className || "?").split(" ")[0]);
  return { calls: [...counts], animations };`;

async function periodicWork(p) {
  const out = {};
  await Promise.all(
    lib.WINDOWS.map(async (w) => {
      out[w] = await lib.evalOnce(p.shell.socketPath, w, PERIODIC, (PROFILE_SECONDS + 10) * 1000);
    }),
  );
  return out;
}

// ---- the bus through the engine ---------------------------------------------------

// Round trips from the overlay: a command goes out, the main window's engine
// acts and publishes, the overlay hears the outcome and paints a frame.
// `command(i)` and `outcome(i, snapshot)` are script text.
const busScript = (command, outcome, setup = "") => `
  const I = window.__RDZ_INTERNALS__;
  ${setup}
  let waiting = null;
  const stop = await I.listen("qm://state", (m) => {
    const w = waiting;
    if (w && w.done(m.payload)) { waiting = null; w.resolve(m.payload); }
  });
  const frame = () => new Promise((r) => requestAnimationFrame(() => r()));
  const heard = [], painted = [], failed = [], sentAt = [], heardAt = [];
  const wall = (t) => performance.timeOrigin + t;
  try {
    for (let i = 0; i < ${BUS_ROUNDS + BUS_WARMUP}; i++) {
      const t = performance.now();
      const got = new Promise((resolve, reject) => {
        waiting = { done: (s) => (${outcome}), resolve };
        setTimeout(() => reject(new Error("no outcome within 10 s in round " + i)), 10000);
      });
      ${command}
      const seen = await got;
      const h = performance.now();
      await frame();
      if (seen && seen.overlayResult && seen.overlayResult.ok === false) failed.push(i);
      if (i >= ${BUS_WARMUP}) {
        heard.push(h - t);
        painted.push(performance.now() - t);
        sentAt.push(wall(t));
        heardAt.push(wall(h));
      }
    }
  } finally {
    stop();
  }
  return { heard, painted, failed: failed.length, sentAt, heardAt };`;

// In the main window, while the overlay's rounds run: when each command
// arrived and when each snapshot went out (the sender hears its own events),
// wall clock, so a round splits into its legs.
const MAIN_TAP = `
  const I = window.__RDZ_INTERNALS__;
  const tap = (window.__busTap = { command: [], state: [], stops: [] });
  const wall = () => performance.timeOrigin + performance.now();
  tap.stops.push(await I.listen("qm://command", () => tap.command.push(wall())));
  tap.stops.push(await I.listen("qm://state", () => tap.state.push(wall())));
  return true;`;
const MAIN_TAP_READ = `
  const tap = window.__busTap;
  for (const stop of tap.stops) stop();
  window.__busTap = null;
  return { command: tap.command, state: tap.state };`;

/** Each round's legs: overlay → main (command), main acting and publishing, main → overlay (snapshot), then the frame. */
function busLegs(r, tap) {
  const after = (xs, t) => xs.find((x) => x >= t);
  const legs = { command: [], engine: [], snapshot: [], frame: [] };
  r.sentAt.forEach((sent, i) => {
    const arrived = after(tap.command, sent);
    const published = arrived === undefined ? undefined : after(tap.state, arrived);
    if (arrived === undefined || published === undefined || published > r.heardAt[i]) return;
    legs.command.push(arrived - sent);
    legs.engine.push(published - arrived);
    legs.snapshot.push(r.heardAt[i] - published);
    legs.frame.push(r.painted[i] - r.heard[i]);
  });
  return legs;
}

const BUS_GET = busScript(`I.emit("qm://get-state", null);`, "true");
const BUS_LOCAL = busScript(
  `I.emit("qm://command", { type: "set_overlay_size", size: i % 2 ? "small" : "medium" });`,
  `s.overlaySize === (i % 2 ? "small" : "medium")`,
);
const busCheer = (userId) =>
  busScript(
    `I.emit("qm://command", { type: "cheer", userId: ${JSON.stringify(userId)}, requestId: "bench-" + i });`,
    `s.overlayResult && s.overlayResult.requestId === "bench-" + i`,
  );

async function liveRuns() {
  const result = { bus: {} };
  const p = await lib.startProgram();
  p.samples.stop();
  const ref = idleSeconds > 0 ? lib.startReference(reference) : null;
  try {
    Object.assign(result, await seat(p));
    if (!result.seated) {
      log("the demo user is not seated; the engine's last snapshot:", JSON.stringify(result.saw));
      const exit = p.shell.child.exitCode ?? p.shell.child.signalCode;
      log(`the program ${exit === null ? "still runs" : `ended (${exit})`}; its last output:\n${p.shell.stderr.split("\n").slice(-20).join("\n")}`);
    }
    if (!result.shown) log("the overlay did not show itself; idle is measured with it hidden");
    lib.pointerAway(await p.shell.xid("overlay"));
    let roles = new Map();
    if (ref) {
      await ref.ready;
      roles = await viewProcesses(p);
      await sleep(settleMs);
      log(`idle, seated, overlay shown: ${idleSeconds} s`);
      result.idle = await idlePeriod(p, ref, roles);
      log(`periodic work in the three pages: ${PROFILE_SECONDS} s`);
      result.periodic = await periodicWork(p);
    }
    log("bus round trips");
    const once = (script) => p.shell.request({ op: "eval", window: "overlay", script }, { timeout: 180000 });
    // Commands are tapped in main; get-state answers are not commands.
    const run = async (script, tapped = true) => {
      if (tapped) await p.shell.eval("main", MAIN_TAP);
      const r = await once(script);
      if (tapped) r.legs = busLegs(r, await p.shell.eval("main", MAIN_TAP_READ));
      return r;
    };
    result.bus.get = await run(BUS_GET, false).catch((e) => ({ error: e.message }));
    result.bus.local = await run(BUS_LOCAL).catch((e) => ({ error: e.message }));
    try {
      const other = await maya();
      await other.celebrate();
      // The celebration reaches the engine through the room's channel.
      await sleep(1500);
      result.bus.cheer = await run(busCheer(other.id));
    } catch (e) {
      result.bus.cheer = { error: e.message };
    }
    if (ref) {
      // The companion's usual day: the main window closed, the overlay on the desktop.
      await p.shell.request({ op: "hide", window: "main" });
      await sleep(settleMs);
      log(`idle, seated, overlay shown, main window closed: ${idleSeconds} s`);
      result.idleClosed = await idlePeriod(p, ref, roles);
    }
  } finally {
    if (ref) await lib.stopReference(ref.child);
    await p.shell.stop();
  }
  return result;
}

// ---- memory over time -----------------------------------------------------------

async function memoryOverTime() {
  const p = await lib.startProgram();
  p.samples.stop();
  let other;
  try {
    other = await maya();
  } catch (e) {
    await p.shell.stop();
    throw e;
  }
  const start = performance.now();
  const pssOver = async (ms) => {
    const xs = [];
    const end = performance.now() + ms;
    while (performance.now() < end) {
      xs.push(memory(p.shell.child.pid).pss);
      await sleep(500);
    }
    return median(xs);
  };
  const at = (minutes) => sleep(Math.max(0, start + minutes * 60000 - performance.now()));
  let posts = 0, failures = 0;
  const timer = setInterval(() => {
    other.nextText().then(
      () => posts++,
      () => failures++,
    );
  }, 5000);
  try {
    const { seated } = await seat(p);
    lib.pointerAway(await p.shell.xid("overlay"));
    await at(1);
    const first = await pssOver(5000);
    for (let m = 2; m <= longMinutes; m++) {
      await at(m);
      log(`memory over time: ${m} of ${longMinutes} minutes`);
    }
    const last = await pssOver(5000);
    return { first, last, posts, failures, seated };
  } finally {
    clearInterval(timer);
    await p.shell.stop();
  }
}

// ---- node-side benches ----------------------------------------------------------------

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

// Each section may fail on its own; the others still report.
async function section(name, work) {
  try {
    return await work();
  } catch (e) {
    log(`${name} failed:`, e.stack ?? e.message);
    return null;
  }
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
    meets: meets === null || !Number.isFinite(value) ? "—" : meets(value, ratio) ? "yes" : "NO",
  });
}
const within = (limit) => (_v, ratio) => ratio <= limit;
const below = (limit) => (v) => v <= limit;

function table(header, lines) {
  const widths = header.map((h, i) => Math.max(h.length, ...lines.map((l) => l[i].length)));
  const text = (cells) => cells.map((c, i) => c.padEnd(widths[i])).join("  ");
  return [text(header), ...lines.map(text)].join("\n");
}
const markdown = (header, lines) =>
  [`| ${header.join(" | ")} |`, `|${header.map(() => "---").join("|")}|`, ...lines.map((l) => `| ${l.join(" | ")} |`)].join("\n");

async function main() {
  for (const f of [process.env.RDZ_TEST_BINARY, reference]) {
    if (!existsSync(f)) throw new Error(`missing ${f}; run make bench`);
  }
  const load = [os.loadavg()[0]];
  let idleOut = null;
  if (idleSeconds > 0) {
    log(`idle, signed out, overlay hidden: ${idleSeconds} s`);
    idleOut = await section("idle signed out", idleSignedOut);
  }
  log("signing in the demo user against the local backend");
  const signed = await lib.signIn();
  log("sign-in:", signed);

  const refRuns = [], progRuns = [], relatedRuns = [];
  for (let i = 0; i < runs; i++) {
    log(`start-up and memory, run ${i + 1} of ${runs}`);
    const r = await section("reference run", referenceRun);
    const p = await section("program run", () => programRun({}));
    const q = await section("program run, related views", () => programRun(RELATED));
    if (r) refRuns.push(r);
    if (p) progRuns.push(p);
    if (q) relatedRuns.push(q);
  }
  load.push(os.loadavg()[0]);
  const live = (await section("idle and bus", liveRuns)) ?? { bus: {} };
  load.push(os.loadavg()[0]);
  log("publish cost, layout engine, bundle sizes, local backend start-up");
  const publish = await section("publish", () => nodeJson("bench/publish.bench.mjs"));
  const layout = (await section("layout", layoutBench)) ?? [];
  const bundle = await section("bundle", () =>
    nodeJson("bench/bundle.mjs", path.join(build, "web-dist"), path.join(build, "app_files.bin")),
  );
  const boot = await section("backend", () => nodeJson("bench/backend-boot.bench.mjs"));
  let long = null;
  if (longMinutes > 0) {
    log(`memory over ${longMinutes} minutes with a second user`);
    long = await section("memory over time", memoryOverTime);
  }
  load.push(os.loadavg()[0]);
  if (second) await (await second.catch(() => null))?.stop().catch(() => {});

  const pm = (runsOf, k) => median(runsOf.map((r) => r[k]));
  const rm = (k) => median(refRuns.map((r) => r[k]));
  const tag = progRuns.every((r) => r.signedIn) ? "" : " (signed out)";
  const caught = progRuns.filter((r) => Number.isFinite(r.firstSnapshot)).length;
  const heardIn = progRuns.filter((r) => Number.isFinite(r.firstHeard)).length;

  row("start-up: process → main DOMContentLoaded", pm(progRuns, "dclMain"), " ms", { ref: rm("dclMain"), target: "≤ 1.2× ref", meets: within(1.2), digits: 0 });
  row(`start-up: process → first snapshot published (${caught}/${progRuns.length} runs)`, pm(progRuns, "firstSnapshot"), " ms", {
    ref: rm("dclAll"), target: "≤ 1.2× ref (all 3 pages loaded)", meets: within(1.2), digits: 0,
  });
  row(`memory: peak RSS of the tree${tag}`, mb(pm(progRuns, "peakRss")), " MiB", { ref: mb(rm("peakRss")), target: "≤ 1.3× ref", meets: within(1.3) });
  row(`memory: steady RSS of the tree${tag}`, mb(pm(progRuns, "steadyRss")), " MiB", { ref: mb(rm("steadyRss")), target: "≤ 1.3× ref", meets: within(1.3) });
  row(`memory: steady PSS of the tree${tag}`, mb(pm(progRuns, "steadyPss")), " MiB", { ref: mb(rm("steadyPss")), target: "≤ 1.3× ref", meets: within(1.3) });
  const relatedPss = pm(relatedRuns, "steadyPss"), ownPss = pm(progRuns, "steadyPss");
  row(`related views (one web process): steady PSS`, mb(relatedPss), " MiB", {
    ref: mb(ownPss), target: "adopt if ≤ 0.75× three views", meets: below(0.75 * mb(ownPss)),
  });
  row(`related views: process → main DOMContentLoaded`, pm(relatedRuns, "dclMain"), " ms", { ref: pm(progRuns, "dclMain"), digits: 0 });
  if (heardIn) row(`start-up: process → first snapshot heard back in main (${heardIn}/${progRuns.length} runs)`, pm(progRuns, "firstHeard"), " ms", { digits: 0 });
  row(`related views: process → first snapshot`, pm(relatedRuns, "firstSnapshot"), " ms", { ref: pm(progRuns, "firstSnapshot"), digits: 0 });
  const how = live.seated && live.shown ? "seated, overlay shown" : `seated ${live.seated}, overlay shown ${live.shown}`;
  for (const [run, main] of [[live.idle, "open"], [live.idleClosed, "closed"]]) {
    if (!run) continue;
    row(`idle: CPU over ${idleSeconds} s, ${how}, main window ${main}, pointer away`, run.cpu, " % core", {
      ref: run.ref, target: "≤ 0.5 % of a core", meets: below(0.5), digits: 2,
    });
  }
  if (idleOut) {
    row(`idle: CPU over ${idleSeconds} s, signed out, overlay hidden`, idleOut.cpu, " % core", {
      ref: idleOut.ref, target: "≤ 1.2× ref", meets: within(1.2), digits: 2,
    });
  }
  const busRows = (label, r, target) => {
    if (!r || r.error) return row(`bus: ${label} (${r?.error ?? "not run"})`, NaN, " ms");
    const failed = r.failed ? `, ${r.failed} refused` : "";
    row(`bus: ${label}, p50 (n=${r.heard.length}${failed})`, quantile(r.painted, 0.5), " ms", { digits: 1 });
    row(`bus: ${label}, p95`, quantile(r.painted, 0.95), " ms", target ? { target: "≤ 80 ms", meets: below(80), digits: 1 } : { digits: 1 });
  };
  busRows("overlay cheer → engine → backend → snapshot → overlay painted", live.bus.cheer, true);
  busRows("overlay set_overlay_size (local) → engine → snapshot → painted", live.bus.local, true);
  busRows("overlay get-state → host → overlay painted (no throttle)", live.bus.get, false);
  const legHeader = ["round trip (p50 / p95, ms)", "overlay → main", "engine + throttle", "main → overlay", "to the frame"];
  const legLines = [];
  for (const [label, r] of [["cheer", live.bus.cheer], ["set_overlay_size", live.bus.local]]) {
    if (!r?.legs) continue;
    const pq = (xs) => (xs.length ? `${quantile(xs, 0.5).toFixed(1)} / ${quantile(xs, 0.95).toFixed(1)}` : "—");
    legLines.push([`${label} (${r.legs.command.length} rounds matched)`, pq(r.legs.command), pq(r.legs.engine), pq(r.legs.snapshot), pq(r.legs.frame)]);
  }
  if (publish) {
    row("publish: build snapshot (10 buddies, 200 lines)", publish.buildMs, " ms", { digits: 3 });
    row(`publish: build + JSON text (${(publish.bytes / 1024).toFixed(0)} KiB)`, publish.publishMs, " ms", { digits: 3 });
  }
  if (boot) {
    row(`backend: seeded start-up, process spawn → ready (median of ${boot.runs})`, boot.medianMs, " ms", { target: "≤ 1000 ms", meets: below(1000), digits: 0 });
    row(`backend: seeded start-up, in the test's process`, boot.inProcessMs, " ms", { target: "≤ 1000 ms", meets: below(1000), digits: 0 });
  }
  for (const c of layout) row(`layout: ${c.name}`, c.ms, " ms", { target: "≤ 0.2 ms", meets: below(0.2), digits: 4 });
  if (bundle) {
    for (const [label, w] of Object.entries(bundle.windows)) {
      const budget = label === "main" ? 250 : 100;
      row(`bundle: ${label} boot path, brotli (gzip ${(w.gzip / 1000).toFixed(1)} KB)`, w.brotli / 1000, " KB", {
        target: `≤ ${budget} KB`, meets: below(budget),
      });
    }
    for (const [label, g] of Object.entries(bundle.gates)) row(`bundle: main's ${label} gate, beyond the boot path`, g.brotli / 1000, " KB");
    row(`bundle: whole stored table (${bundle.table.files} files, ${(bundle.table.raw / 1e6).toFixed(2)} MB raw)`, bundle.table.stored / 1000, " KB");
  }
  if (long) {
    const growth = (100 * (long.last - long.first)) / long.first;
    row(`memory over time: PSS after ${longMinutes} min vs 1 min, seated, a second user posting every 5 s (${long.posts} posts)`, growth, " %", {
      target: "≤ 5 %", meets: below(5),
    });
  }

  const header = ["figure", "value", "reference", "ratio", "target", "meets"];
  const cols = ["name", "value", "ref", "ratio", "target", "meets"];
  const lines = rows.map((r) => cols.map((c) => r[c]));
  console.log(table(header, lines));

  const stepNames = progRuns[0]?.steps.map(([n]) => n) ?? [];
  const stepAt = (runsOf, i) => median(runsOf.map((r) => r.steps[i][1]));
  const stepLines = stepNames.map((n, i) => {
    const at = stepAt(progRuns, i), prev = i > 0 ? stepAt(progRuns, i - 1) : 0;
    const rel = stepAt(relatedRuns, i);
    return [n, Number.isFinite(at) ? at.toFixed(0) : "—", Number.isFinite(at - prev) ? (at - prev).toFixed(0) : "—", Number.isFinite(rel) ? rel.toFixed(0) : "—"];
  });
  stepLines.push(["reference: main page parsed", rm("dclMain").toFixed(0), "", ""]);
  stepLines.push(["reference: all three pages parsed", rm("dclAll").toFixed(0), "", ""]);
  const stepHeader = ["start-up step (medians)", "ms since spawn", "since previous", "related views"];
  console.log("\n" + table(stepHeader, stepLines));

  const idleHeader = ["process", "seated, main window open", "seated, main window closed", "signed out"];
  const idleRuns = [live.idle, live.idleClosed, idleOut];
  const idleWhats = [...new Set(idleRuns.flatMap((run) => run?.parts ?? []).map((p) => p.what))];
  const idleOf = (run, what) => {
    const v = run?.parts.filter((p) => p.what === what).reduce((s, p) => s + p.cpu, 0);
    return run ? `${v.toFixed(3)} %` : "—";
  };
  const idleLines = idleWhats.map((w) => [w, ...idleRuns.map((run) => idleOf(run, w))]);
  if (idleLines.length) console.log("\n" + table(idleHeader, idleLines));
  if (legLines.length) console.log("\n" + table(legHeader, legLines));
  const periodicHeader = ["page", `asked for over ${PROFILE_SECONDS} s, seated, overlay shown`, "animations running at the end"];
  const periodicLines = lib.WINDOWS.filter((w) => live.periodic?.[w]).map((w) => {
    const { calls, animations } = live.periodic[w];
    const asked = calls.length ? calls.map(([what, n]) => `${what} ×${n}`).join(", ") : "nothing";
    return [w, asked, animations.length ? animations.join(", ") : "none"];
  });
  if (periodicLines.length) console.log("\n" + table(periodicHeader, periodicLines));

  writeResults({
    figures: markdown(header, lines),
    steps: markdown(stepHeader, stepLines),
    idle: idleLines.length ? markdown(idleHeader, idleLines) : "(idle not measured)",
    periodic: periodicLines.length ? markdown(periodicHeader, periodicLines) : "(not measured)",
    legs: legLines.length ? markdown(legHeader, legLines) : "(not measured)",
    signed,
    load,
    progRuns,
    refRuns,
    long,
  });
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
    `- Display: Xvfb ${q("sh", ["-c", "xdpyinfo | sed -n 's/^  dimensions: *//p' | head -1"])} with openbox and picom (scripts/with-desktop); software rendering`,
  ].join("\n");
}

function writeResults({ figures, steps, idle, periodic, legs, signed, load, progRuns, refRuns, long }) {
  const text = `# Benchmark results

Written by \`make bench\` (bench/run.mjs); the last run's figures. Medians of
${runs} start-up/memory runs of each program, alternating; the reference is
bench/reference.c (three bare WebKitGTK views on a page served from memory),
measured in the same run. These are not tests: compare ratios, not absolute
times, on these noisy machines. \`make bench\` runs every row, the
${longMinutes || 10}-minute memory row included; \`make bench-quick\` (or
\`BENCH_LONG=0 make bench\`) leaves that row out.

## Machine

${machine()}

Run: ${new Date().toISOString()}; load average (1 min) at the start, after
the start-up runs, after the live runs and at the end: ${load.map((l) => l.toFixed(1)).join(", ")};
demo sign-in: ${signed}; processes in the program's tree:
${progRuns.at(-1)?.processes.join(", ")}; in the reference's: ${refRuns.at(-1)?.processes.join(", ")}.

## Figures

${figures}

## Start-up breakdown

Each step's median time since the spawn (the program's own marks for the
native steps, the main page's navigation timing and marks for the rest),
with the two layouts of web processes.

${steps}

## Idle, per process

CPU of each process of the program's tree over the idle figures' periods.

${idle}

## Periodic work while idle

What each page asked for by itself over ${PROFILE_SECONDS} s after the seated idle
period (timers and animation frames by delay), and the animations still
running at its end, hidden elements included.

${periodic}

Where these come from (as found while profiling this work): main's 25 s
timer is the realtime client's heartbeat; the overlay's and the panel's one
timer of about 30 s is the delay to the next whole minute (+ 20 ms), the
minute clock of their time-dependent views; the panel's entrance animation
waits for the panel to show (a hidden view draws nothing, so it costs
nothing). Intervals set up before the period (the status bar's 30 s
re-render; the engine's 60 s desk heartbeat, room refresh and unread count;
the 30 s idle poll; the focus tick) do not appear in this count, and the
cursor poll (every 150 ms with the pointer away) runs in the program itself:
their cost is inside the per-process CPU above. No animation frame loop and
no animation on a hidden element was left running.

What the processes themselves spent it on (profiled with perf and per-thread
counts from /proc while working on this, load under 2):
- The program's main thread: the cursor poll, one pointer query to the X
  server each 150 ms (about 14 wake-ups a second, 0.27–0.30 % of a core).
  Its interval is given, so this is a floor under the seated figures;
  with the reference's three idle views (0.33–0.40 %) it is above 0.5 %.
- Each web process measured its own memory footprint every 30 s by walking
  /proc/self/smaps (more than half of the signed-out samples, in bursts
  every 30 s; the reference does the same). The program now has WebKit do
  this every 120 s.
- With the main window open on Home, its clock changes once a minute and
  the window is drawn again; on this machine that drawing is software
  OpenGL (llvmpipe, 15 threads), 0.2–0.3 s of CPU a minute, about 0.4 %
  of a core. Closed, the main window draws nothing.

## Where the memory goes

As measured per process while working on this (signed in, seated, the
main window open on Home; PSS from /proc/PID/smaps_rollup, load under 2):
the program 58 MiB, the overlay's and the panel's web processes 60 and
64 MiB, the network process 20 MiB, all near their counterparts in the
reference (44, 63–77 and 17 MiB); the main window's web process 295 MiB
against 64–77 MiB for a bare view. Of that, about 130 MiB is WebKit's
GPU drawing (Skia) on this machine's software OpenGL: with WebKit's CPU
drawing (WEBKIT_SKIA_ENABLE_CPU_RENDERING=1, for the program and the
reference alike) main's process falls to 162–176 MiB and the tree's ratio
from 1.6–1.7× to 1.3–1.5×; with a GPU those buffers are the driver's. The
rest is the signed-in main window's own page: its code, heap, document and
pictures. A steady PSS within 1.3× of the reference would need about
110 MiB less in that page, or the CPU drawing on machines without a GPU.

## Bus round trips, by leg

Each round split at the main window's arrival of the command and its
publish of the snapshot (the main page hears its own events).

${legs}

Where a cheer's engine leg goes (as profiled while working on this, at
load 35–55 on 15 cores, p50: the main page's fetches timed one by one, the
local backend's requests and transactions timed inside it): the engine
reads the room's status discussions, then calls \`reply_cheer\`, one call
after the other. The backend answers them in 6 ms and 10 ms, of which the
caller's transaction and role set-up (begin, the claims and role settings,
commit) is about 2 ms a call in both database modes and the gateway's own
handling (token checks, routing, JSON) under 1 ms; the page's fetch adds
3–6 ms around each; before each call the backend client reads the stored
session from the keychain (\`secure_get\`: 6 ms p50, 14 ms p95, against
1 ms for a command that leaves the keychain alone), about 7 ms from the
command's arrival to the first call and 7 ms between the two; after the
answer come the 50 ms trailing publish and its timer's lateness, 58 ms
in all. So the backend is about 16 ms of a 97 ms leg, and a p95 of 80 ms
through the throttle would need fewer calls per cheer or no keychain read
per call.
${long ? `\nMemory over time: PSS ${(long.first / 2 ** 20).toFixed(1)} MiB after 1 minute, ${(long.last / 2 ** 20).toFixed(1)} MiB after ${longMinutes}; the second user's posts: ${long.posts} made, ${long.failures} failed; seated: ${long.seated}.\n` : ""}
## How each figure is taken

- Start-up: from just before the process is spawned to the main page's
  \`DOMContentLoaded\` (navigation timing, wall clock), and to the first
  snapshot published (the main page's mark as its engine starts, right after
  the host's first \`qm://state\`); where a listener placed through the
  control socket while the page's root was still empty heard that event come
  back, that time too. The reference's figures are its
  first page's \`DOMContentLoaded\` and the last of its three.
- Memory: resident set of the program and every process below it (WebKit's
  web and network processes), sampled every 100 ms; peak over the whole run,
  steady as the median over ${steadyMs / 1000} s after ${settleMs / 1000} s of rest. PSS splits shared
  pages between processes and is the fairer total.
- Related views: the same runs with the overlay's and the panel's views made
  related to the main view (one web process for the three; the test build's
  \`RDZ_TEST_RELATED_VIEWS\`), against the three-process layout the program uses.
- Idle: user + system CPU of the tree over the period, the pointer at the
  screen corner away from the overlay, the reference idling alongside. Seated:
  signed in, a desk taken and the day's check-in made, the overlay shown;
  first with the main window open on Home (as it is after signing in), then,
  after the bus rounds, with it closed. Signed out: no stored session, the
  overlay hidden.
- Bus: from the overlay, a command through the router to the main window's
  engine, which acts (for a cheer: reads the room's status discussions and
  calls \`reply_cheer\` on the local backend) and publishes (with the 50 ms
  throttle), until the overlay hears the snapshot carrying the outcome and
  paints its next frame; ${BUS_ROUNDS} rounds after ${BUS_WARMUP} warm-ups. The cheered person is a
  second demo user, signed in through the official client.
- Memory over time: the whole tree's PSS (median over 5 s) after 1 minute and
  after ${longMinutes || 10} minutes, signed in and seated, while the second demo user changes
  what she is working on (\`set_pose\` with a new text) every 5 s.
- Publish: buildSnapshot + the JSON text of the event, in Node.
- Backend start-up: bench/backend-boot.bench.mjs, spawn of the seeded local
  backend to its ready line, and the same start in the test's own process,
  medians of 7.
- Layout: bench/overlay-layout.bench.mjs (layoutOverlay + zoom + placePanels +
  hitRects), per call.
- Bundle: page + boot chunk and its styles + everything the boot chunk's
  import of the view brings (the view's chunk, its static imports and their
  styles, as the build's preload list names them), brotli quality 11 as the
  program stores them; each main-window gate's chunks beyond that boot path;
  the stored table is the size of the compressed table built into the program.
`;
  writeFileSync(path.join(root, "bench/RESULTS.md"), text);
}

await main();
