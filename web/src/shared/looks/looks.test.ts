import { describe, expect, it } from "vitest";
import { parseBuilder, setBuilderField, styleFor, builderFromRow, allBuilderLooks, builderKey } from "./builderLook";
import { parseCatalog, defaultCatalog } from "./catalog";
import {
  avatarIdFor,
  builderOf,
  classicFromBuilder,
  lookFromRow,
  parseLook,
  presetLook,
  saveCall,
  switchGender,
} from "./classicLook";
import { DEFAULT_LOOK } from "./lookData";

describe("builder looks", () => {
  it.each([
    ["bald with a hair colour", { style: "m-bald-none", skin: "tan", hair: "black", eye: "blue" }, null],
    [
      "bald with hair none",
      { style: "m-bald-none", skin: "tan", hair: "none", eye: "blue" },
      { style: "m-bald-none", skin: "tan", hair: "none", eye: "blue" },
    ],
    [
      "bald without hair",
      { style: "m-bald-none", skin: "tan", eye: "blue" },
      { style: "m-bald-none", skin: "tan", hair: "none", eye: "blue" },
    ],
    ["a cut without hair", { style: "f-bob", skin: "tan", hair: "none", eye: "blue" }, null],
    ["an unknown style", { style: "m-mohawk-none", skin: "tan", hair: "black", eye: "blue" }, null],
    ["an unknown eye", { style: "f-bob", skin: "tan", hair: "black", eye: "red" }, null],
    [
      "a valid one",
      { style: "f-wavy", skin: "deep", hair: "blonde", eye: "green" },
      { style: "f-wavy", skin: "deep", hair: "blonde", eye: "green" },
    ],
    ["not an object", "f-wavy", null],
  ])("%s", (_, value, expected) => {
    expect(parseBuilder(value)).toEqual(expected);
  });

  it("changes fields only to their choices and keeps hair in step with the style", () => {
    const bald = { style: "m-bald-none", skin: "tan", hair: "none", eye: "brown" };
    expect(setBuilderField(bald, "style", "m-short-none").hair).toBe("brown");
    expect(setBuilderField({ ...bald, style: "f-bob", hair: "black" }, "style", "m-bald-none").hair).toBe("none");
    expect(setBuilderField(bald, "hair", "black")).toBe(bald);
    expect(setBuilderField(bald, "skin", "purple")).toBe(bald);
  });

  it("finds styles and reads rows", () => {
    expect(styleFor("m", "long", true)).toBe("m-long-beard");
    expect(styleFor("f", "buzz", true)).toBe("f-buzz");
    expect(styleFor("f", "long", false)).toBe("f-bob");
    expect(builderFromRow({ build_style: null, build_skin: null, build_hair: null, build_eye: null })).toBeNull();
    expect(
      builderFromRow({ build_style: "m-bald-beard", build_skin: "brown", build_hair: "black", build_eye: "blue" }),
    ).toEqual({
      style: "m-bald-beard",
      skin: "brown",
      hair: "black",
      eye: "blue",
    });
  });

  it("can be every one of 480 distinct looks", () => {
    const keys = allBuilderLooks().map(builderKey);
    expect(new Set(keys).size).toBe(480);
    expect(allBuilderLooks().every((l) => parseBuilder(l) !== null)).toBe(true);
  });
});

describe("classic looks", () => {
  const man = { gender: "m", hair: "crop", hairColour: "black", accessory: "none" };
  it.each([
    ["defaults for missing facial, skin and outfit", man, { ...man, facial: "none", skin: "s3", outfit: "grey" }],
    [
      "a woman's beard reads as none",
      { ...man, gender: "f", hair: "bob", facial: "beard" },
      { ...man, gender: "f", hair: "bob", facial: "none", skin: "s3", outfit: "grey" },
    ],
    ["a capital outfit", { ...man, outfit: "Grey" }, null],
    [
      "an unlisted outfit word",
      { ...man, outfit: "mustard" },
      { ...man, facial: "none", skin: "s3", outfit: "mustard" },
    ],
    ["a women's cut on a man", { ...man, hair: "bob" }, null],
    ["an unknown man's facial", { ...man, facial: "sideburns" }, null],
    ["an unknown skin", { ...man, skin: "s9" }, null],
    ["no accessory", { gender: "m", hair: "crop", hairColour: "black" }, null],
  ])("%s", (_, value, expected) => {
    expect(parseLook(value)).toEqual(expected);
  });

  it("keeps a valid builder and drops an invalid one", () => {
    const builder = { style: "f-bob", skin: "tan", hair: "black", eye: "blue" };
    expect(parseLook({ ...man, builder })?.builder).toEqual(builder);
    expect(parseLook({ ...man, builder: { ...builder, eye: "red" } })).not.toHaveProperty("builder");
  });

  it("converts both ways", () => {
    expect(builderOf({ ...DEFAULT_LOOK, hair: "curly", facial: "goatee", skin: "s5", hairColour: "auburn" })).toEqual({
      style: "m-medium-beard",
      skin: "brown",
      hair: "brown",
      eye: "brown",
    });
    expect(builderOf({ ...DEFAULT_LOOK, gender: "f", hair: "braids", skin: "s2", hairColour: "blonde" })).toEqual({
      style: "f-ponytail",
      skin: "light",
      hair: "blonde",
      eye: "brown",
    });
    const bald = { style: "m-bald-beard", skin: "deep", hair: "none", eye: "green" };
    expect(classicFromBuilder(bald)).toEqual({
      gender: "m",
      hair: "buzz",
      hairColour: "black",
      facial: "beard",
      accessory: "none",
      skin: "s6",
      outfit: "grey",
      builder: bald,
    });
  });

  it("reads rows with either or both generations", () => {
    const classic = {
      gender: "f",
      hair: "pony",
      hair_colour: "blonde",
      facial: null,
      accessory: "glasses",
      skin: "s1",
      outfit: "navy",
    };
    const build = { build_style: "f-wavy", build_skin: "light", build_hair: "blonde", build_eye: "blue" };
    expect(lookFromRow({ ...classic, ...build })?.builder?.style).toBe("f-wavy");
    expect(lookFromRow({ ...classic })?.builder?.style).toBe("f-ponytail");
    expect(lookFromRow({ ...build })?.hair).toBe("wavy");
    expect(lookFromRow({ gender: null })).toBeNull();
  });

  it("picks the nearest built-in avatar, the cap before the beard", () => {
    expect(avatarIdFor({ ...DEFAULT_LOOK, accessory: "cap", facial: "beard" })).toBe(5);
    expect(avatarIdFor({ ...DEFAULT_LOOK, hair: "fade" })).toBe(10);
    expect(avatarIdFor(DEFAULT_LOOK)).toBe(8);
    expect(avatarIdFor({ ...DEFAULT_LOOK, gender: "f", hair: "braids", accessory: "glasses" })).toBe(6);
    expect(avatarIdFor({ ...DEFAULT_LOOK, gender: "f", hair: "bob" })).toBe(9);
  });

  it("switches gender at the same cut position and saves through the right call", () => {
    const switched = switchGender({ ...DEFAULT_LOOK, hair: "fade", facial: "beard", builder: builderOf(DEFAULT_LOOK) });
    expect(switched).toMatchObject({ gender: "f", hair: "wavy", facial: "none" });
    expect(switched).not.toHaveProperty("builder");
    expect(switchGender({ ...DEFAULT_LOOK, gender: "f", hair: "braids" }).hair).toBe("afro");
    expect(saveCall(DEFAULT_LOOK).name).toBe("set_look");
    expect(saveCall(presetLook(3)!)).toEqual({
      name: "set_build",
      args: { p_style: "m-short-beard", p_skin: "brown", p_hair: "black", p_eye: "brown" },
    });
    expect(presetLook(0)).toBeNull();
  });
});

describe("the catalogue", () => {
  it.each([
    ["nothing", null, defaultCatalog()],
    [
      "unknown entries dropped",
      { skins: ["s1", "s9"], outfits: ["navy", "Bad", "x"], hairColours: ["pink"] },
      { ...defaultCatalog(), skins: ["s1"], outfits: ["navy"] },
    ],
    ["bad generations", { heads: "4", builder: "b", version: "" }, defaultCatalog()],
    [
      "good generations and maps",
      { heads: "v7", builder: "b2", looks: [], overrides: { a: "v1", b: 3 } },
      { ...defaultCatalog(), heads: "v7", builder: "b2", overrides: { a: "v1" } },
    ],
  ])("%s", (_, json, expected) => {
    expect(parseCatalog(json)).toEqual(expected);
  });
});
