// Sizes of what each window loads before its view shows (the page, the boot
// chunk with its styles, the view's chunk and the chunks it imports), brotli
// compressed as the program stores them, and the whole stored table.
// Prints one JSON line. Usage: node bench/bundle.mjs <web-dist> [stored-table.bin]
import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const [dist, table] = process.argv.slice(2);
if (!dist || !existsSync(join(dist, "index.html"))) {
  console.error("usage: node bench/bundle.mjs <web-dist> [stored-table.bin]");
  process.exit(2);
}

const brotli = (data) =>
  brotliCompressSync(data, { params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: data.length } }).length;
const read = (rel) => readFileSync(join(dist, rel));

const html = read("index.html").toString();
const entry = [...html.matchAll(/(?:src|href)="\.?\/?(assets\/[^"]+\.(?:js|css))"/g)].map((m) => m[1]);
const bootJs = entry.find((f) => f.endsWith(".js"));

// Static imports of a chunk, followed to the end; dynamic ones are skipped
// because they load later, on demand.
function staticClosure(start, seen = new Set()) {
  if (seen.has(start)) return seen;
  seen.add(start);
  const code = read(start).toString();
  for (const m of code.matchAll(/(?:^|[;}\s])(?:import|export)\s*(?:[^"'`()]*?\sfrom\s*)?["'`]\.\/([^"'`]+\.js)["'`]/g)) {
    staticClosure(`assets/${m[1]}`, seen);
  }
  return seen;
}

const boot = new Set(["index.html", ...entry, ...staticClosure(bootJs)]);
const assets = readdirSync(join(dist, "assets"));
const views = { main: "MainWindow", overlay: "Overlay", panel: "Panel" };
const result = { windows: {}, table: null };
for (const [label, prefix] of Object.entries(views)) {
  const chunk = assets.find((f) => f.startsWith(`${prefix}-`) && f.endsWith(".js"));
  const files = new Set(boot);
  if (chunk) {
    for (const f of staticClosure(`assets/${chunk}`)) files.add(f);
    // Styles split off with the view load with it.
    const css = assets.find((f) => f.startsWith(`${prefix}-`) && f.endsWith(".css"));
    if (css) files.add(`assets/${css}`);
  }
  let raw = 0, br = 0, gz = 0;
  for (const f of files) {
    const data = read(f);
    raw += data.length;
    br += brotli(data);
    gz += gzipSync(data, { level: 9 }).length;
  }
  result.windows[label] = { chunk: chunk ?? null, files: [...files].sort(), raw, brotli: br, gzip: gz };
}

let rawAll = 0, count = 0;
const walk = (dir) => {
  for (const name of readdirSync(dir)) {
    const p = join(dir, name);
    if (statSync(p).isDirectory()) walk(p);
    else { rawAll += statSync(p).size; count++; }
  }
};
walk(dist);
result.table = { files: count, raw: rawAll, stored: table && existsSync(table) ? statSync(table).size : null };
console.log(JSON.stringify(result));
