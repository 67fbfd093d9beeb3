import sharp from "sharp";
import { describe, expect, it } from "vitest";
import { petPictures } from "./manifest.ts";
import { PET_FRAMES, type PetKind } from "./pets.ts";
import { rasterise } from "./render.ts";

/** The visible-pixel box of a picture: left, top, right and bottom, the last two exclusive. */
async function visibleBox(png: Buffer) {
  const { data, info } = await sharp(png).ensureAlpha().raw().toBuffer({ resolveWithObject: true });
  let [l, t, r, b] = [info.width, info.height, 0, 0];
  for (let y = 0; y < info.height; y++)
    for (let x = 0; x < info.width; x++)
      if (data[(y * info.width + x) * info.channels + 3]! > 0) {
        l = Math.min(l, x);
        t = Math.min(t, y);
        r = Math.max(r, x + 1);
        b = Math.max(b, y + 1);
      }
  return { size: [info.width, info.height], box: [l, t, r, b] };
}

describe("pet frames", () => {
  it("are the 26 frames of the four kinds", () => {
    expect(petPictures().map((p) => p.name)).toHaveLength(26);
  });

  it.each(petPictures().map((p) => [p.name, p] as const))(
    "%s fills exactly its box on its kind's canvas",
    async (name, picture) => {
      const [, kind, pose] = /^pets\/(\w+)-(\w+)\.png$/.exec(name)!;
      const frames = PET_FRAMES[kind as PetKind];
      const measured = await visibleBox(await rasterise(picture.drawing, "png"));
      expect(measured.size).toEqual([...frames.canvas]);
      expect(measured.box).toEqual([...frames.frames[pose!]!]);
    },
  );
});
