import { describe, expect, it } from "vitest";
import { createLookStore, LOOK_KEY_PREFIX, readStoredLook } from "./lookStore";

describe("reading a stored look", () => {
  const woman = {
    gender: "f",
    hair: "bob",
    accessory: "glasses",
    hairColour: "black",
    facial: "none",
    skin: "s3",
    outfit: "grey",
  };
  const man = {
    gender: "m",
    hair: "crop",
    facial: "stubble",
    accessory: "none",
    hairColour: "black",
    skin: "s3",
    outfit: "grey",
  };
  it.each([
    ["a woman's compact form", "f-bob-glasses~black", woman],
    ["a man's compact form", "m-crop-stubble-none~black", man],
    ["the compact form stored as a JSON string", JSON.stringify("f-bob-glasses~black"), woman],
    ["a JSON object, normalised", JSON.stringify({ ...woman, skin: undefined, outfit: undefined }), woman],
    ["a third ~ part", "f-bob-glasses~black~x", null],
    ["a woman's form with a man's number of parts", "f-bob-stubble-glasses~black", null],
    ["a man's form with a woman's number of parts", "m-crop-none~black", null],
    ["an unknown hair", "f-mohawk-glasses~black", null],
    ["nothing stored", null, null],
    ["a number", "42", null],
  ])("%s", (_, text, expected) => {
    expect(readStoredLook(text)).toEqual(expected);
  });

  it("keeps a written look in browser storage under the user's key, and in memory without storage", () => {
    const look = readStoredLook("m-crop-stubble-none~black")!;
    createLookStore(localStorage).write("u-1", look);
    expect(JSON.parse(localStorage.getItem(`${LOOK_KEY_PREFIX}u-1`)!)).toEqual(look);
    expect(createLookStore(localStorage).read("u-1")).toEqual(look);
    const memory = createLookStore(null);
    memory.write("u-2", look);
    expect([memory.read("u-2"), memory.read("u-1")]).toEqual([look, null]);
    localStorage.clear();
  });
});
