import { describe, expect, it } from "vitest";
import type { PetKind } from "../../../shared/pets";
import { drawnSwitch, namesPet, pickerPets } from "./petPickerView";

describe("pickerPets", () => {
  it.each<[string, string[], PetKind | null, boolean, PetKind[]]>([
    ["nothing unlocked", [], "cat", false, ["cat", "dog", "hamster"]],
    ["the dragon unlocked", ["dragon"], null, false, ["cat", "dog", "hamster", "dragon"]],
    ["the dragon as the current pet", [], "dragon", false, ["cat", "dog", "hamster", "dragon"]],
    ["a build that offers it to all", [], null, true, ["cat", "dog", "hamster", "dragon"]],
  ])("offers %s", (_case, unlocks, current, dragonOn, pets) => {
    expect(pickerPets(unlocks, current, dragonOn)).toEqual(pets);
  });
});

describe("Done", () => {
  it.each<[string, { kind: PetKind | null; drawnId: string | null }, string | null, { id: string | null } | undefined]>([
    ["the drawn pet in use kept", { kind: "cat", drawnId: "p1" }, "p1", undefined],
    ["another drawn pet", { kind: "cat", drawnId: "p2" }, "p1", { id: "p2" }],
    ["a base pet over a drawn one", { kind: "dog", drawnId: null }, "p1", { id: null }],
    ["a base pet with none drawn", { kind: "dog", drawnId: null }, null, undefined],
    ["no pet", { kind: null, drawnId: null }, "p1", { id: null }],
  ])("switches drawn pets for %s", (_case, choice, inUse, call) => {
    expect(drawnSwitch(choice, inUse)).toEqual(call);
  });

  it("names only a base pet with no drawn pet", () => {
    expect(namesPet({ kind: "dog", drawnId: null })).toBe(true);
    expect(namesPet({ kind: "dog", drawnId: "p1" })).toBe(false);
    expect(namesPet({ kind: null, drawnId: null })).toBe(false);
  });
});
