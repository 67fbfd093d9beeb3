// Screenshots of the main states, kept under build/screens/ for people to
// look at (never committed).

import { mkdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
export const SCREENS_DIR = resolve(here, "../../../build/screens");

/**
 * Saves a screenshot of a page, or of a locator's box with `margin` pixels of
 * the page around it, as build/screens/<name>.png (a name may hold folders);
 * returns its path.
 */
export async function saveScreen(target, name, { margin = 0 } = {}) {
  const path = join(SCREENS_DIR, `${name}.png`);
  mkdirSync(dirname(path), { recursive: true });
  if (margin > 0 && "boundingBox" in target) {
    const box = await target.boundingBox();
    const x = Math.max(0, box.x - margin);
    const y = Math.max(0, box.y - margin);
    const clip = { x, y, width: box.width + box.x - x + margin, height: box.height + box.y - y + margin };
    await target.page().screenshot({ path, clip, animations: "disabled" });
  } else {
    await target.screenshot({ path, animations: "disabled" });
  }
  return path;
}
