import { describe, expect, it } from "vitest";
import { builderKey } from "../../../shared/looks/builderLook";
import type { BuilderLook } from "../../../shared/snapshot";
import { asBuilderForm, withBody } from "./builderLooks";
import { builderView, gridStep } from "./builderView";

const look = (style: string, hair = "black"): BuilderLook => ({ style, skin: "tan", hair, eye: "blue" });

describe("switching the body", () => {
  it.each([
    ["a ponytail becomes short hair on the male body", look("f-ponytail"), "m", look("m-short-none")],
    ["a buzz cut stays a buzz cut, without the beard", look("m-buzz-beard"), "f", look("f-buzz")],
    ["a bald head becomes a bob with brown hair", look("m-bald-none", "none"), "f", look("f-bob", "brown")],
    ["the body already chosen changes nothing", look("m-long-beard"), "m", look("m-long-beard")],
  ] as const)("%s", (_case, from, gender, expected) => {
    expect(withBody(from, gender)).toEqual(expected);
  });
});

describe("the builder's options", () => {
  it("offers the male body's cuts with the beard kept, each named as its style", () => {
    const view = builderView(look("m-short-beard"));
    expect(view.cuts.map((cut) => [cut.label, cut.look.style, cut.pressed])).toEqual([
      ["Bald, beard", "m-bald-beard", false],
      ["Buzz cut, beard", "m-buzz-beard", false],
      ["Short, beard", "m-short-beard", true],
      ["Medium, beard", "m-medium-beard", false],
      ["Long, beard", "m-long-beard", false],
    ]);
    expect(view.beard?.map((option) => [option.label, option.pressed, option.look.style])).toEqual([
      ["None", false, "m-short-none"],
      ["Beard", true, "m-short-beard"],
    ]);
    expect(view.bodies.map((body) => [body.label, body.caption, body.pressed])).toEqual([
      ["Male body", "Man", true],
      ["Female body", "Woman", false],
    ]);
  });

  it("offers no beard on the female body", () => {
    const view = builderView(look("f-wavy"));
    expect(view.beard).toBeNull();
    expect(view.cuts.map((cut) => cut.label)).toEqual(["Bob", "Wavy", "Ponytail", "Buzz cut"]);
  });

  it.each([
    ["m-bald-beard", "black", ["Hair · Black", "Skin · Tan", "Eyes · Blue"]],
    ["m-bald-none", "none", ["Skin · Tan", "Eyes · Blue"]],
    ["f-bob", "blonde", ["Hair · Blonde", "Skin · Tan", "Eyes · Blue"]],
  ])("titles the colour rows of %s", (style, hair, titles) => {
    expect(builderView(look(style, hair)).swatchRows.map((row) => row.title)).toEqual(titles);
  });

  it("names and colours each swatch from the builder's vocabulary, and makes the look it shows", () => {
    const skin = builderView(look("f-bob")).swatchRows.find((row) => row.field === "skin")!;
    expect(skin.swatches.map(({ label, colour, pressed }) => [label, colour, pressed])).toEqual([
      ["Light", "#F4CDA4", false],
      ["Tan", "#E2A06A", true],
      ["Brown", "#A8693F", false],
      ["Deep", "#6E4028", false],
    ]);
    expect(skin.swatches[3]!.look).toEqual({ ...look("f-bob"), skin: "deep" });
  });

  it("preloads each offered look once, and draws the five poses", () => {
    const view = builderView(look("m-medium-none", "brown"));
    const keys = view.offered.map(builderKey);
    expect(new Set(keys).size).toBe(keys.length);
    expect(keys).toContain("f-bob-tan-brown-blue");
    expect(keys).toContain("m-medium-beard-tan-brown-blue");
    expect(view.poses.map((p) => p.label)).toEqual([
      "Working",
      "Stuck",
      "Celebrating",
      "Side-eye left",
      "Side-eye right",
    ]);
  });

  it("turns a catalogue look or no look into the builder's form", () => {
    expect(asBuilderForm(null).builder).toEqual({ style: "m-short-none", skin: "tan", hair: "brown", eye: "brown" });
    const classic = {
      gender: "f",
      hair: "pony",
      hairColour: "blonde",
      facial: "none",
      accessory: "glasses",
      skin: "s1",
      outfit: "grey",
    } as const;
    expect(asBuilderForm(classic).builder).toEqual({
      style: "f-ponytail",
      skin: "light",
      hair: "blonde",
      eye: "brown",
    });
  });
});

describe("moving through the cut grid", () => {
  it.each([
    ["ArrowRight", 0, 5, 1],
    ["ArrowRight", 2, 5, 3],
    ["ArrowRight", 4, 5, null],
    ["ArrowLeft", 0, 5, null],
    ["ArrowDown", 1, 5, 4],
    ["ArrowDown", 2, 5, null],
    ["ArrowUp", 4, 5, 1],
    ["ArrowUp", 2, 5, null],
    ["Home", 3, 4, 0],
    ["End", 0, 4, 3],
    ["Enter", 0, 4, null],
  ])("%s from %i of %i goes to %s", (key, from, count, to) => {
    expect(gridStep(key, from, count)).toBe(to);
  });
});
