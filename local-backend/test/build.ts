import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";

// The process test runs the compiled server, so every test run compiles it first.
export default function setup(): void {
  const tsc = createRequire(import.meta.url).resolve("typescript/bin/tsc");
  execFileSync(process.execPath, [tsc, "-p", "."], { stdio: "inherit" });
}
