import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import sharp from "sharp";
import { afterAll, describe, expect, it } from "vitest";
import { builtInCatalogue } from "../src/MainWindow/decor/builtInCatalogue.ts";
import { parseCatalogue } from "../src/MainWindow/decor/catalogue.ts";
import { writeDecorBucket } from "./decorBucket.ts";
import { decorPictures } from "./manifest.ts";
import { rasterise } from "./render.ts";

/** Width and height of a picture and the box of its visible pixels (right and bottom exclusive). */
async function measure(bytes: Buffer) {
  const { data, info } = await sharp(bytes).ensureAlpha().raw().toBuffer({ resolveWithObject: true });
  let [l, t, r, b] = [info.width, info.height, 0, 0];
  for (let y = 0; y < info.height; y++)
    for (let x = 0; x < info.width; x++)
      if (data[(y * info.width + x) * info.channels + 3]! > 8) {
        l = Math.min(l, x);
        t = Math.min(t, y);
        r = Math.max(r, x + 1);
        b = Math.max(b, y + 1);
      }
  return { width: info.width, height: info.height, box: [l, t, r, b] as const };
}

describe("decor pictures", () => {
  const items = new Map(builtInCatalogue().items.map((i) => [`items/${i.key}.webp`, i]));

  it("draw every item of the built-in catalogue", () => {
    expect(decorPictures().map((p) => p.name)).toEqual([...items.keys()]);
  });

  it.each(decorPictures().map((p) => [p.name, p] as const))("%s stands on the floor and fills its picture", async (name, picture) => {
    const item = items.get(name)!;
    const { width, height, box } = await measure(await rasterise(picture.drawing, "png"));
    expect([width, height]).toEqual([item.widthPx, item.heightPx]);
    const [l, t, r, b] = box;
    // The picture's bottom edge is where the item meets the floor.
    expect(b).toBe(height);
    expect(r - l).toBeGreaterThanOrEqual(0.6 * width);
    expect(b - t).toBeGreaterThanOrEqual(0.6 * height);
  });
});

describe("the decor bucket", () => {
  const bucket = mkdtempSync(join(tmpdir(), "rdz-decor-"));
  afterAll(() => rmSync(bucket, { recursive: true, force: true }));

  it("holds the built-in catalogue and every item's picture at its size", async () => {
    expect(await writeDecorBucket(bucket)).toBe(67);
    const catalogue = JSON.parse(readFileSync(join(bucket, "v1", "catalog.json"), "utf8"));
    expect(parseCatalogue(catalogue)).toEqual(builtInCatalogue());
    const files = readdirSync(join(bucket, "v1", "items")).sort();
    expect(files).toEqual(builtInCatalogue().items.map((i) => `${i.key}.webp`).sort());
    for (const item of builtInCatalogue().items) {
      const meta = await sharp(join(bucket, "v1", "items", `${item.key}.webp`)).metadata();
      expect([meta.format, meta.width, meta.height, meta.hasAlpha]).toEqual(["webp", item.widthPx, item.heightPx, true]);
    }
  });
});
