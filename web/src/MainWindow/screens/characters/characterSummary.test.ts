import { describe, expect, it } from "vitest";
import type { BuilderLook } from "../../../shared/snapshot";
import { characterSummary } from "./characterSummary";

const look = (style: string, skin = "tan", hair = "brown"): BuilderLook => ({ style, skin, hair, eye: "brown" });

describe("characterSummary", () => {
  it.each<[string, BuilderLook | null, string]>([
    ["a bald man", look("m-bald-none", "light", "none"), "Man · Bald · Light skin · No beard"],
    ["a bald man with a beard", look("m-bald-beard", "deep", "black"), "Man · Bald · Black · Deep skin · Beard"],
    ["a man with a buzz cut", look("m-buzz-none", "brown", "blonde"), "Man · Buzz cut hair · Blonde · Brown skin · No beard"],
    ["a woman with a bob", look("f-bob", "tan", "black"), "Woman · Bob hair · Black · Tan skin"],
    ["a woman with a ponytail", look("f-ponytail", "light", "blonde"), "Woman · Ponytail hair · Blonde · Light skin"],
    ["no look", null, "Your built character"],
  ])("describes %s", (_case, given, line) => {
    expect(characterSummary(given)).toBe(line);
  });
});
