import { describe, expect, it } from "vitest";
import { petPictures } from "./manifest.ts";
import { PET_FRAMES, type PetKind } from "./pets.ts";
import { rasterise } from "./render.ts";
import { visibleBox } from "./visibleBox.ts";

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
