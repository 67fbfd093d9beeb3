// The local backend's seeded start-up, the two ways tests start it: a process
// (`node dist/main.js --seed demo`, spawn to its ready line) and in the test's
// own process (startBackend, call to listening). Either loads the embedded
// database from the seed's ready data directory and brings it up to the
// clock. Medians of several starts; prints one JSON line last.
//   node bench/backend-boot.bench.mjs [runs]
import { spawn, execFileSync } from "node:child_process";
import path from "node:path";

const dir = path.resolve(import.meta.dirname, "../local-backend");
const runs = Number(process.argv[2] ?? 7);

// Builds the server and the ready data directories first; that is build time, not start-up.
execFileSync("npm", ["run", "--silent", "build"], { cwd: dir, stdio: ["ignore", "ignore", "inherit"] });

function bootOnce() {
  return new Promise((resolve, reject) => {
    const t0 = performance.now();
    const child = spawn(process.execPath, ["dist/main.js", "--seed", "demo", "--test-mode", "--port", "0"], { cwd: dir, stdio: ["ignore", "pipe", "inherit"] });
    let out = "";
    child.stdout.on("data", (d) => {
      out += d;
      if (/local backend ready on /.test(out)) {
        const ms = performance.now() - t0;
        child.once("exit", () => resolve(ms));
        child.kill("SIGTERM");
      }
    });
    child.on("error", reject);
    child.on("exit", (code) => {
      if (!/local backend ready on /.test(out)) reject(new Error(`the backend ended (${code}) before it was ready: ${out}`));
    });
  });
}

async function inProcessOnce() {
  const { startBackend } = await import(path.join(dir, "dist/server.js"));
  const t0 = performance.now();
  const running = await startBackend({ port: 0, testMode: true, seed: "demo", log: () => {} });
  const ms = performance.now() - t0;
  await running.stop();
  return ms;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const spawned = [];
const inProcess = [];
for (let i = 0; i < runs; i++) {
  spawned.push(await bootOnce());
  inProcess.push(await inProcessOnce());
}
const medianMs = median(spawned);
const inProcessMs = median(inProcess);
console.log(`backend-boot: process ${medianMs.toFixed(0)} ms, in-process ${inProcessMs.toFixed(0)} ms (medians of ${runs} starts)`);
console.log(JSON.stringify({ medianMs, inProcessMs, runs }));
