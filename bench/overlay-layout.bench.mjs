// Times one overlay render's geometry: layoutOverlay + placePanels + hitRects
// for ten buddies with a chat notice and two open panels, in each style.
// Run from the repository root: node bench/overlay-layout.bench.mjs
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

const root = new URL("..", import.meta.url).pathname;
const { rolldown } = await import(pathToFileURL(join(root, "web/node_modules/rolldown/dist/index.mjs")).href);

// The engine is TypeScript; bundle it once into a plain module for Node.
const bundle = await rolldown({ input: join(root, "web/src/shared/overlayLayout/index.ts"), logLevel: "silent" });
const { output } = await bundle.generate({ format: "esm" });
const dir = mkdtempSync(join(tmpdir(), "overlay-layout-bench-"));
const file = join(dir, "overlayLayout.mjs");
writeFileSync(file, output[0].code);
const engine = await import(pathToFileURL(file).href);
rmSync(dir, { recursive: true, force: true });

const statuses = ["working", "needs_hand", "celebrating", "away"];
const buddies = Array.from({ length: 10 }, (_, i) => ({ isMe: i === 9, status: statuses[i % 4] }));
const requests = [
  { kind: "card", w: 260, h: 180, anchorX: 120, anchorY: 100 },
  { kind: "toast", w: 220, h: 40 },
];

function render(style, size) {
  const layout = engine.layoutOverlay({
    buddies,
    size,
    quiet: false,
    align: "right",
    dock: "up",
    style,
    roomName: "Morning crew",
    notice: { buddyIndex: 2, text: "Anyone up for a quick review of the deck before lunch?" },
    selfActions: { focus: true, help: true },
  });
  const zoom = engine.clampZoom(1.25, layout);
  const placed = engine.placePanels(engine.applyZoom(layout, zoom), requests, "up", "right");
  return engine.hitRects(placed).length;
}

const cases = [
  ["desk medium (heads)", "desk", "medium"],
  ["desk large (grid)", "desk", "large"],
  ["bar", "bar", "medium"],
  ["stack", "stack", "medium"],
];

let sink = 0;
for (const [name, style, size] of cases) {
  for (let i = 0; i < 2000; i++) sink += render(style, size); // warm-up
  const budgetMs = 500;
  let runs = 0;
  const start = performance.now();
  let elapsed = 0;
  while (elapsed < budgetMs) {
    for (let i = 0; i < 200; i++) sink += render(style, size);
    runs += 200;
    elapsed = performance.now() - start;
  }
  const opsPerSec = (runs / elapsed) * 1000;
  console.log(`overlay-layout ${name}: ${Math.round(opsPerSec)} ops/s (${((elapsed * 1000) / runs).toFixed(2)} µs/op)`);
}
if (sink === 0) console.log("unexpected: no hit rectangles");
