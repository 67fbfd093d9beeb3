import { describe, expect, it } from "vitest";
import type { KeyStorage } from "../../shared/storageSlot";
import { defaultDraft } from "./draft";
import { createDraftStore, ONBOARDING_DRAFT_KEY, readStoredDraft, type StoredDraft } from "./draftStore";

const LOOK = {
  gender: "m",
  hair: "crop",
  hairColour: "black",
  facial: "none",
  accessory: "cap",
  skin: "s4",
  outfit: "grey",
} as const;

const stored = (value: unknown) => JSON.stringify(value);
const withDraft = (draft: Record<string, unknown>, rest: Record<string, unknown> = {}) =>
  readStoredDraft(stored({ userId: "u-1", draft, ...rest }));

class MemoryStorage implements KeyStorage {
  items = new Map<string, string>();
  getItem = (key: string) => this.items.get(key) ?? null;
  setItem = (key: string, value: string) => void this.items.set(key, value);
  removeItem = (key: string) => void this.items.delete(key);
}

const refusing: KeyStorage = {
  getItem: () => {
    throw new Error("denied");
  },
  setItem: () => {
    throw new Error("quota");
  },
  removeItem: () => {
    throw new Error("denied");
  },
};

describe("reading a stored draft", () => {
  it.each([
    ["nothing stored", null],
    ["text that is not JSON", "{draft"],
    ["a list", stored([{ userId: null, draft: {} }])],
    ["a number for the user", stored({ userId: 7, draft: {} })],
    ["no user at all", stored({ draft: {} })],
    ["a draft that is text", stored({ userId: null, draft: "Maya" })],
    ["a draft that is a list", stored({ userId: null, draft: [] })],
    ["no draft", stored({ userId: "u-1" })],
  ])("%s reads as no draft", (_name, text) => {
    expect(readStoredDraft(text)).toBeNull();
  });

  it("reads an empty draft as the default one", () => {
    expect(readStoredDraft(stored({ userId: null, draft: {} }))).toEqual({ userId: null, draft: defaultDraft() });
  });

  it("keeps each field only when it is well formed", () => {
    const entry = withDraft({
      name: "  Maya ",
      profession: "   ",
      workLine: 42,
      askMeAbout: "Pricing pages",
      struggles: ["phone", "bored", 3, "other"],
      struggleOther: "",
      avatarId: 2.5,
      look: { ...LOOK, hair: "mohawk" },
      pet: "unicorn",
      petName: "Miso",
      saved: "true",
      signUpTracked: 1,
      noPet: "yes",
    });
    expect(entry?.draft).toEqual({
      ...defaultDraft(),
      name: "  Maya ",
      askMeAbout: "Pricing pages",
      struggles: ["phone", "other"],
      pet: "cat",
      petName: "Miso",
    });
  });

  it("drops the pet and its name when the user chose none", () => {
    expect(withDraft({ pet: "dog", petName: "Biscuit", noPet: true })?.draft).toMatchObject({
      pet: null,
      petName: null,
      noPet: true,
    });
  });

  it.each([
    ["a look object", { ...LOOK }, { ...LOOK }],
    [
      "a look written in the older short form",
      "f-bob-glasses~auburn",
      {
        gender: "f",
        hair: "bob",
        accessory: "glasses",
        hairColour: "auburn",
        facial: "none",
        skin: "s3",
        outfit: "grey",
      },
    ],
    ["a short form that does not read", "f-bob~", null],
    ["a number", 5, null],
  ])("reads %s as a look", (_name, look, expected) => {
    expect(withDraft({ look })?.draft.look).toEqual(expected);
  });

  it("keeps the flags, the avatar and the known steps", () => {
    const entry = withDraft(
      { avatarId: 7, saved: true, signUpTracked: true },
      { step: "pet", viewed: ["character", "lobby", "name", 3] },
    );
    expect(entry).toMatchObject({
      step: "pet",
      viewed: ["character", "name"],
      draft: { avatarId: 7, saved: true, signUpTracked: true },
    });
    expect(withDraft({}, { step: "lobby", viewed: ["lobby"] })).toEqual({ userId: "u-1", draft: defaultDraft() });
  });
});

describe("the draft store", () => {
  const entry: StoredDraft = {
    userId: "u-1",
    draft: { ...defaultDraft(), name: "Maya", look: { ...LOOK } },
    step: "work",
    viewed: ["character", "name"],
  };

  it("keeps a draft across stores on the same storage and forgets it when cleared", () => {
    const storage = new MemoryStorage();
    createDraftStore(() => storage).write(entry);
    expect(createDraftStore(() => storage).read()).toEqual(entry);
    createDraftStore(() => storage).clear();
    expect(storage.items.has(ONBOARDING_DRAFT_KEY)).toBe(false);
    expect(createDraftStore(() => storage).read()).toBeNull();
  });

  it("leaves out the viewed steps while there are none", () => {
    const storage = new MemoryStorage();
    createDraftStore(() => storage).write({ userId: null, draft: defaultDraft(), viewed: [] });
    expect(JSON.parse(storage.items.get(ONBOARDING_DRAFT_KEY)!)).toEqual({ userId: null, draft: defaultDraft() });
  });

  it.each([
    ["without local storage", () => null],
    ["when storage refuses every call", () => refusing],
  ])("keeps the draft in memory %s", (_name, storage) => {
    const store = createDraftStore(storage);
    expect(() => store.write(entry)).not.toThrow();
    expect(store.read()).toEqual(entry);
    expect(() => store.clear()).not.toThrow();
    expect(store.read()).toBeNull();
  });
});
