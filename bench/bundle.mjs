// Sizes of what each window loads before its view shows, brotli compressed
// as the program stores them: the page, the boot chunk and its styles, and
// everything the boot chunk's dynamic import of the view brings (the view's
// chunk, the chunks it imports statically and their styles, as the build's
// own preload list for that import names them). Also each of the main
// window's gates (the chunks its root loads on demand) beyond the boot path,
// and the whole stored table. Prints one JSON line.
// Usage: node bench/bundle.mjs <web-dist> [stored-table.bin]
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
const assets = readdirSync(join(dist, "assets"));

// Static imports of a chunk, followed to the end: `import{a}from"./x.js"`,
// `import"./x.js"`, `export*from"./x.js"`. Dynamic ones load later.
function staticClosure(start, seen = new Set()) {
  if (seen.has(start)) return seen;
  seen.add(start);
  const code = read(start).toString();
  for (const m of code.matchAll(/(?:^|[^\w$.])(?:import|export)\s*(?:[\w$*{}\s,]*?\s*from\s*)?["'`]\.\/([^"'`]+\.js)["'`]/g)) {
    staticClosure(`assets/${m[1]}`, seen);
  }
  return seen;
}

// What one dynamic import loads: the build lists, for each `import()` of a
// chunk, the chunk and everything it needs (scripts and styles) in the
// importing chunk's `__vite__mapDeps` table.
const dynamicDeps = new Map();
for (const file of assets.filter((f) => f.endsWith(".js"))) {
  const code = read(`assets/${file}`).toString();
  const table = code.match(/m\.f\|\|\(m\.f=\[([^\]]*)\]\)/);
  const names = table ? [...table[1].matchAll(/"\.\/([^"]+)"/g)].map((m) => `assets/${m[1]}`) : [];
  const parts = code.split(/import\(\s*[`"']\.\/([^`"']+\.js)[`"']\s*\)/);
  for (let i = 1; i < parts.length; i += 2) {
    const chunk = `assets/${parts[i]}`;
    const tail = parts[i + 1] ?? "";
    const deps = tail.match(/^[^]{0,400}?__vite__mapDeps\(\[([\d,]*)\]\)/);
    const files = new Set([chunk]);
    if (deps) for (const n of deps[1].split(",").filter(Boolean)) if (names[Number(n)]) files.add(names[Number(n)]);
    for (const f of [...files]) if (f.endsWith(".js")) staticClosure(f, files);
    dynamicDeps.set(chunk, new Set([...(dynamicDeps.get(chunk) ?? []), ...files]));
  }
}

function sizes(files) {
  let raw = 0, br = 0, gz = 0;
  for (const f of files) {
    const data = read(f);
    raw += data.length;
    br += brotli(data);
    gz += gzipSync(data, { level: 9 }).length;
  }
  return { files: [...files].sort(), raw, brotli: br, gzip: gz };
}

const html = read("index.html").toString();
const entry = [...html.matchAll(/(?:src|href)="\.?\/?(assets\/[^"]+\.(?:js|css))"/g)].map((m) => m[1]);
const bootJs = entry.find((f) => f.endsWith(".js"));
const boot = new Set(["index.html", ...entry, ...staticClosure(bootJs)]);
const chunkOf = (prefix) => assets.find((f) => f.startsWith(`${prefix}-`) && f.endsWith(".js"));

const views = { main: "MainWindow", overlay: "Overlay", panel: "Panel" };
const result = { windows: {}, gates: {}, table: null };
const paths = {};
for (const [label, prefix] of Object.entries(views)) {
  const chunk = chunkOf(prefix);
  const files = new Set(boot);
  if (chunk) for (const f of dynamicDeps.get(`assets/${chunk}`) ?? staticClosure(`assets/${chunk}`)) files.add(f);
  paths[label] = files;
  result.windows[label] = { chunk: chunk ?? null, ...sizes(files) };
}

// The main window's gates, each beyond the boot path.
const gates = { "sign-in (with consent and notice)": "signInGate", onboarding: "OnboardingFlow", "signed-in frame": "SignedInFrame" };
for (const [label, prefix] of Object.entries(gates)) {
  const chunk = chunkOf(prefix);
  if (!chunk) continue;
  const own = [...(dynamicDeps.get(`assets/${chunk}`) ?? [`assets/${chunk}`])].filter((f) => !paths.main.has(f));
  result.gates[label] = { chunk, ...sizes(own) };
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
