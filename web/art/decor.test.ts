import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import sharp from "sharp";
import { afterAll, describe, expect, it } from "vitest";
import { builtInCatalogue } from "../src/MainWindow/decor/builtInCatalogue.ts";
import { parseCatalogue } from "../src/MainWindow/decor/catalogue.ts";
import { writeDecorBucket } from "./decorBucket.ts";
import { writeRoomDecorBucket } from "./roomDecorBucket.ts";
import { ICON_SIZE, SEEDED_ITEMS } from "./seedItems.ts";
import { decorPictures } from "./manifest.ts";
import { rasterise } from "./render.ts";
import { visibleBox } from "./visibleBox.ts";

describe("decor pictures", () => {
  const items = new Map(builtInCatalogue().items.map((i) => [`items/${i.key}.webp`, i]));

  it("draw every item of the built-in catalogue", () => {
    expect(decorPictures().map((p) => p.name)).toEqual([...items.keys()]);
  });

  it.each(decorPictures().map((p) => [p.name, p] as const))(
    "%s stands on the floor and fills its picture",
    async (name, picture) => {
      const item = items.get(name)!;
      // Faint anti-aliasing does not count as standing on the floor.
      const { size, box } = await visibleBox(await rasterise(picture.drawing, "png"), 8);
      const [width, height] = size;
      expect([width, height]).toEqual([item.widthPx, item.heightPx]);
      const [l, t, r, b] = box;
      // The picture's bottom edge is where the item meets the floor.
      expect(b).toBe(height);
      expect(r - l).toBeGreaterThanOrEqual(0.6 * width);
      expect(b - t).toBeGreaterThanOrEqual(0.6 * height);
    },
  );
});

describe("the decor bucket", () => {
  const bucket = mkdtempSync(join(tmpdir(), "rdz-decor-"));
  afterAll(() => rmSync(bucket, { recursive: true, force: true }));

  it("holds the built-in catalogue and every item's picture at its size", async () => {
    expect(await writeDecorBucket(bucket)).toBe(67);
    const catalogue = JSON.parse(readFileSync(join(bucket, "v1", "catalog.json"), "utf8"));
    expect(parseCatalogue(catalogue)).toEqual(builtInCatalogue());
    const files = readdirSync(join(bucket, "v1", "items")).sort();
    expect(files).toEqual(
      builtInCatalogue()
        .items.map((i) => `${i.key}.webp`)
        .sort(),
    );
    for (const item of builtInCatalogue().items) {
      const meta = await sharp(join(bucket, "v1", "items", `${item.key}.webp`)).metadata();
      expect([meta.format, meta.width, meta.height, meta.hasAlpha]).toEqual([
        "webp",
        item.widthPx,
        item.heightPx,
        true,
      ]);
    }
  });
});

describe("the room-decor bucket", () => {
  const bucket = mkdtempSync(join(tmpdir(), "rdz-room-decor-"));
  afterAll(() => rmSync(bucket, { recursive: true, force: true }));

  it("holds each seeded drawn item's sprite standing on its bottom edge, and its square icon", async () => {
    expect(await writeRoomDecorBucket(bucket)).toBe(2 * SEEDED_ITEMS.length);
    for (const { id, width, height } of SEEDED_ITEMS) {
      const sprite = readFileSync(join(bucket, id, "v1", "sprite.png"));
      const { size, box } = await visibleBox(sprite, 8);
      expect(size).toEqual([width, height]);
      expect(box[3]).toBe(height);
      const icon = await sharp(join(bucket, id, "v1", "icon.png")).metadata();
      expect([icon.format, icon.width, icon.height, icon.hasAlpha]).toEqual(["png", ICON_SIZE, ICON_SIZE, true]);
    }
  });
});
