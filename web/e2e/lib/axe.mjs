// Runs axe-core, the accessibility rules engine, over a page.

import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const AXE = require.resolve("axe-core/axe.min.js");

/**
 * The violations axe reports for the whole page, as "rule: target, …" lines.
 * With `frames: false` the page's frames are left out (they are checked on their own).
 */
export async function axeViolations(page, { frames = true } = {}) {
  if (!(await page.evaluate(() => "axe" in window))) await page.addScriptTag({ path: AXE });
  const violations = await page.evaluate(
    async (iframes) => (await window.axe.run(document, { resultTypes: ["violations"], iframes })).violations,
    frames,
  );
  return violations.map(
    (v) => `${v.id} (${v.impact}): ${v.help} — ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`,
  );
}
