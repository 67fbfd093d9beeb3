// Compiles the local backend once, before the test files that start it.
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";

export default function setup() {
  const dir = resolve(dirname(fileURLToPath(import.meta.url)), "../local-backend");
  if (!existsSync(`${dir}/node_modules/.bin/tsc`)) return;
  execFileSync(`${dir}/node_modules/.bin/tsc`, ["-p", "."], { cwd: dir, stdio: "inherit" });
}
