// The local backend's seeded start-up, as every test starts it: from
// spawning `node dist/main.js --seed demo` to its ready line (the embedded
// database loaded from the seed's ready data directory and brought up to the
// clock). Median of several starts; prints one JSON line last.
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

const times = [];
for (let i = 0; i < runs; i++) times.push(await bootOnce());
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(`backend-boot: median ${median.toFixed(0)} ms over ${runs} starts (min ${times[0].toFixed(0)}, max ${times.at(-1).toFixed(0)})`);
console.log(JSON.stringify({ medianMs: median, runs }));
