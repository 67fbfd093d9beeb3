// Runs the desktop-services probe (tests/desktop/probe) built next to the
// test program.
import { execFile, spawn } from "node:child_process";
import path from "node:path";
import { promisify } from "node:util";

const root = path.resolve(import.meta.dirname, "../../..");
export const probe =
  process.env.RDZ_TEST_PROBE ?? path.join(path.dirname(process.env.RDZ_TEST_BINARY ?? path.join(root, "build/dev/x")), "tests/desktop_probe");
export const run = promisify(execFile);

/** One probe call that prints one JSON line. */
export async function probeOnce(args, { env = process.env, timeout = 10000 } = {}) {
  try {
    const { stdout } = await run(probe, args, { env, timeout });
    return JSON.parse(stdout.trim());
  } catch (e) {
    if (e.stdout) return JSON.parse(e.stdout.trim());
    throw e;
  }
}

/** A long-running probe whose JSON output lines are collected. */
export function probeStream(args, { env = process.env } = {}) {
  const child = spawn(probe, args, { env, stdio: ["ignore", "pipe", "pipe"] });
  const lines = [];
  let buffer = "";
  let stderr = "";
  child.stdout.setEncoding("utf8");
  child.stdout.on("data", (d) => {
    buffer += d;
    let nl;
    while ((nl = buffer.indexOf("\n")) >= 0) {
      lines.push(JSON.parse(buffer.slice(0, nl)));
      buffer = buffer.slice(nl + 1);
    }
  });
  child.stderr.on("data", (d) => (stderr += d));
  return { child, lines, stderr: () => stderr };
}
