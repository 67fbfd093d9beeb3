import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";

// The process test runs the compiled server, and every backend starts from a
// ready data directory: each test run builds both first.
export default function setup(): void {
  const tsc = createRequire(import.meta.url).resolve("typescript/bin/tsc");
  execFileSync(process.execPath, [tsc, "-p", "."], { stdio: "inherit" });
  execFileSync(process.execPath, ["dist/prepare.js"], { stdio: "inherit" });
}
