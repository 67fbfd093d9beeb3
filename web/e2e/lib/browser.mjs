// Headless Chromium from the system package, driven by playwright-core.

import { existsSync } from "node:fs";
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = dirname(fileURLToPath(import.meta.url));

/** The built front-end: the build's copy when the test run names one, else web/dist. */
export function distDir() {
  const dir = process.env.RDZ_WEB_DIST ? resolve(process.env.RDZ_WEB_DIST) : resolve(here, "../../dist");
  if (!existsSync(resolve(dir, "index.html"))) {
    throw new Error(`no built front-end in ${dir}: run "cd web && npx vite build" first`);
  }
  return dir;
}

/** `args`: more Chromium switches (a fake camera, say). */
export async function launch({ args = [] } = {}) {
  const executablePath = ["/usr/bin/chromium", "/usr/bin/chromium-browser"].find((p) => existsSync(p));
  if (!executablePath) throw new Error("Chromium is missing: apt-get install -y chromium");
  return chromium.launch({ executablePath, headless: true, args: ["--no-sandbox", ...args] });
}

/** Names of the view chunks a page requested. */
export function viewChunks(urls) {
  return urls
    .map((url) => /\/assets\/(MainWindow|Overlay|Panel)-[^/]+\.js$/.exec(new URL(url).pathname)?.[1])
    .filter(Boolean);
}
