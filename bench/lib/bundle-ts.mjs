// Bundles a TypeScript entry of the front-end into a plain module and imports
// it, so the benches time the shipped code without a test runner around it.
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

export const root = new URL("../..", import.meta.url).pathname;

export async function importTs(entry) {
  const { rolldown } = await import(pathToFileURL(join(root, "web/node_modules/rolldown/dist/index.mjs")).href);
  // Outside a Vite build the front-end's build settings are all unset.
  const bundle = await rolldown({
    input: join(root, entry),
    logLevel: "silent",
    transform: { define: { "import.meta.env": "{}" } },
  });
  const { output } = await bundle.generate({ format: "esm" });
  const dir = mkdtempSync(join(tmpdir(), "rdz-bench-"));
  const file = join(dir, "entry.mjs");
  writeFileSync(file, output[0].code);
  try {
    return await import(pathToFileURL(file).href);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
