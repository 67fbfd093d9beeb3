import { describe, expect, it } from "vitest";
import type { PetKind } from "../../shared/pets";
import { flightPose, markInUse, petFrame, petGeometryKind, petPictureFor, petScale, petSpriteUrl } from "./petFrames";

describe("pet frames", () => {
  it("give the canvas and the visible box of a pose the kind has", () => {
    expect(petFrame("dog", "walk4")).toEqual({ w: 158, h: 144, left: 13, top: 19, right: 145, bottom: 142 });
    expect(petFrame("dragon", "hover")).toEqual({ w: 128, h: 128, left: 7, top: 11, right: 121, bottom: 116 });
  });

  it.each<[string, PetKind, string, string]>([
    ["a dog cannot stretch", "dog", "stretch", "/pets/dog-sit.png"],
    ["the dragon does not walk", "dragon", "walk2", "/pets/dragon-sit.png"],
    ["a cat stretches", "cat", "stretch", "/pets/cat-stretch.png"],
    ["an unknown pose", "hamster", "toString", "/pets/hamster-sit.png"],
  ])("%s", (_, kind, pose, url) => {
    expect(petSpriteUrl(kind, pose)).toBe(url);
    if (url.endsWith("-sit.png")) expect(petFrame(kind, pose)).toBeNull();
  });

  it("scale the dragon up a little", () => {
    expect([petScale("cat"), petScale("dog"), petScale("hamster"), petScale("dragon")]).toEqual([1, 1, 1, 1.25]);
  });
});

describe("flight poses", () => {
  it.each<[PetKind, string, number, string]>([
    ["dragon", "travel", 0, "fly1"],
    ["dragon", "travel", 5, "fly2"],
    ["dragon", "travel", -1, "fly4"],
    ["dragon", "travel", -6, "fly3"],
    ["dragon", "hover", 2, "hover"],
    ["dragon", "turn", 2, "sit"],
    ["cat", "travel", 1, "sit"],
    ["cat", "hover", 0, "sit"],
  ])("%s %s at frame %i flies %s", (kind, motion, index, pose) => {
    expect(flightPose(kind, motion, index)).toBe(pose);
  });
});

describe("a person's pet picture", () => {
  const base = "https://b.example/storage/v1/object/public/pets";
  it.each<[string, Parameters<typeof petPictureFor>[0], PetKind, string, string | null, string]>([
    ["a built-in pet", null, "dog", "sleep", base, "/pets/dog-sleep.png"],
    [
      "a drawn pet's own file for the pose",
      { id: "p1", files: { sleep: "/own/sleep.png" } },
      "dog",
      "sleep",
      base,
      "/own/sleep.png",
    ],
    ["a drawn pet's stored picture", { id: "p1" }, "dog", "walk3", base, `${base}/p1/v1/walk3.png`],
    [
      "a pose drawn pets lack asks for sit",
      { id: "p1", files: { sit: "/own/sit.png" } },
      "dragon",
      "hover",
      base,
      "/own/sit.png",
    ],
    [
      "no storage and no file falls back to the built-in pet",
      { id: "p1" },
      "hamster",
      "walk1",
      null,
      "/pets/hamster-walk1.png",
    ],
    ["…with the built-in fallback for that pose", { id: "p1", files: {} }, "dog", "stretch", null, "/pets/dog-sit.png"],
    [
      "without the pose's file, its sit file",
      { id: "p1", files: { sit: "/own/sit.png" } },
      "cat",
      "sleep",
      null,
      "/own/sit.png",
    ],
  ])("%s", (_, pet, kind, pose, at, url) => {
    expect(petPictureFor(pet, kind, pose, at)).toBe(url);
  });

  it("stands a drawn pet by the cat's frames", () => {
    expect(petGeometryKind({ id: "p1" }, "hamster")).toBe("cat");
    expect(petGeometryKind(null, "hamster")).toBe("hamster");
  });
});

describe("marking the pet in use", () => {
  it("marks exactly the chosen one and keeps entries that are already right", () => {
    const pets = [
      { id: "a", name: "Mo", inUse: true },
      { id: "b", name: "Bo", inUse: false },
      { id: "c", name: "Jo", inUse: false },
    ];
    const marked = markInUse(pets, "b");
    expect(marked.map((p) => [p.id, p.inUse])).toEqual([
      ["a", false],
      ["b", true],
      ["c", false],
    ]);
    expect(marked[2]).toBe(pets[2]);
    expect(pets[0]!.inUse).toBe(true);
    expect(markInUse(pets, null).every((p) => !p.inUse)).toBe(true);
  });
});
