import { describe, expect, it } from "vitest";
import {
  canSave,
  checkForm,
  formChanged,
  normaliseLink,
  professionSuggestions,
  shownLink,
  writePlan,
  type ProfileForm,
} from "./profileForm";
import { PANEL_TEXTS as T } from "./profilePanelTexts";

const FORM: ProfileForm = {
  name: "Dana",
  profession: "Designer",
  workLine: "Drawing the new onboarding",
  askMeAbout: "",
  links: ["https://dana.design"],
  pet: "cat",
  petName: "Miso",
  cover: null,
};
const form = (over: Partial<ProfileForm>): ProfileForm => ({ ...FORM, ...over });

describe("normaliseLink", () => {
  it.each([
    ["a bare host in mixed case with a path and a trailing slash", "Dana.Design/Work/", "https://dana.design/Work"],
    ["https in any case", "HTTPS://GitHub.com/dana", "https://github.com/dana"],
    ["white space around it", "  dribbble.com/dana  ", "https://dribbble.com/dana"],
    ["a port", "example.com:8080/x", "https://example.com:8080/x"],
    ["a port after the scheme", "https://example.com:443", "https://example.com:443"],
    ["a query and a fragment", "x.com/dana?tab=1#top", "https://x.com/dana?tab=1#top"],
    ["an @ in the path", "medium.com/@dana", "https://medium.com/@dana"],
    ["several trailing slashes", "https://example.com///", "https://example.com"],
    ["200 characters", `example.com/${"a".repeat(180)}`, `https://example.com/${"a".repeat(180)}`],
    ["a subdomain with hyphens", "my-site.co.uk", "https://my-site.co.uk"],
  ])("takes %s", (_case, typed, stored) => {
    expect(normaliseLink(typed)).toBe(stored);
  });

  it.each([
    ["an empty text", "   "],
    ["the http scheme", "http://example.com"],
    ["another scheme with slashes", "ftp://example.com"],
    ["mailto:", "mailto:dana@example.com"],
    ["javascript:", "javascript:alert(1)"],
    ["a scheme-like prefix without slashes or a port", "https:example.com"],
    ["an @ in the host", "https://dana@evil.example"],
    ["an @ in a bare host", "user:pass@example.com"],
    ["white space inside", "example.com/my work"],
    ["a backslash", "example.com\\@evil.com"],
    ["a control character", "example.com/\u0007"],
    ["a top-level part of one letter", "example.c"],
    ["a top-level part with digits", "10.0.0.1"],
    ["no dot", "localhost"],
    ["a port of six digits", "example.com:123456"],
    ["an underscore in the host", "my_site.com"],
    ["11 characters", "https://a.b"],
    ["201 characters", `example.com/${"a".repeat(181)}`],
  ])("refuses %s", (_case, typed) => {
    expect(normaliseLink(typed)).toBeNull();
  });

  it("shows a stored link without its https://", () => {
    expect(shownLink("https://dana.design/work")).toBe("dana.design/work");
  });
});

describe("checkForm", () => {
  it.each<[string, Partial<ProfileForm>, { field: string; message: string; row?: number }]>([
    ["a blank name before a blank profession", { name: "  ", profession: "" }, { field: "name", message: T.nameError }],
    ["a name over 30 letters", { name: "a".repeat(31) }, { field: "name", message: T.nameError }],
    [
      "a blank profession before a long ask-me-about",
      { profession: " ", askMeAbout: "a".repeat(161) },
      { field: "profession", message: T.professionError },
    ],
    ["a profession over 60", { profession: "a".repeat(61) }, { field: "profession", message: T.professionError }],
    [
      "a long ask-me-about before a bad link",
      { askMeAbout: "a".repeat(161), links: ["nope"] },
      { field: "askMeAbout", message: T.askMeAboutError },
    ],
    [
      "the first bad link, on its row",
      { links: ["dana.design", "http://x.com", "nope"] },
      { field: "links", message: T.linkError, row: 1 },
    ],
    [
      "a bad link before too many links",
      { links: ["a.com", "b.com", "c.com", "nope"] },
      { field: "links", message: T.linkError, row: 3 },
    ],
    [
      "four links before a long pet name",
      { links: ["a.com", "b.com", "c.com", "d.com"], petName: "a".repeat(25) },
      { field: "links", message: T.tooManyLinks },
    ],
    ["a pet name over 24", { petName: "a".repeat(25) }, { field: "petName", message: T.petNameError }],
  ])("stops at %s", (_case, over, failure) => {
    expect(checkForm(form(over))).toEqual({ ok: false, ...failure });
  });

  it("trims the values, drops blank rows and keeps one of two links that normalise alike", () => {
    const checked = checkForm(
      form({ name: " Dana ", workLine: " Icons ", links: ["", "Dana.Design/", "  ", "https://dana.design"], petName: " Rex " }),
    );
    expect(checked).toEqual({
      ok: true,
      values: form({ name: "Dana", workLine: "Icons", links: ["https://dana.design"], petName: "Rex" }),
    });
  });

  it("counts an emoji as one letter at the limit", () => {
    expect(checkForm(form({ name: "🐱".repeat(30) })).ok).toBe(true);
  });
});

describe("writePlan", () => {
  const workroom = { name: "Dana", profession: "Designer", workLine: "Drawing the new onboarding", askMeAbout: "" };
  it.each<[string, Partial<ProfileForm>, Partial<ReturnType<typeof writePlan>>]>([
    ["nothing but the fields", { name: "Dana" }, { extras: null, clearPet: false, refreshRoom: false, cover: null }],
    [
      "links only",
      { links: ["https://dana.design", "https://github.com/dana"] },
      { extras: { links: ["https://dana.design", "https://github.com/dana"] }, refreshRoom: false, clearPet: false },
    ],
    [
      "a new pet with a name",
      { pet: "dog", petName: "Rex" },
      { extras: { pet: "dog", petName: "Rex" }, clearPet: false, refreshRoom: true },
    ],
    ["the pet's name only", { petName: "Tom" }, { extras: { petName: "Tom" }, refreshRoom: true }],
    ["the pet removed", { pet: null, petName: "" }, { extras: null, clearPet: true, refreshRoom: true }],
    ["the cover only", { cover: "tatami" }, { extras: null, clearPet: false, refreshRoom: false, cover: { theme: "tatami" } }],
  ])("for %s", (_case, over, plan) => {
    expect(writePlan(form(over), FORM)).toMatchObject({ workroom: expect.any(Object), ...plan });
  });

  it("always saves the four fields", () => {
    expect(writePlan(FORM, FORM).workroom).toEqual(workroom);
  });

  it("clears the cover back to the room's scene", () => {
    expect(writePlan(form({ cover: null }), form({ cover: "tatami" })).cover).toEqual({ theme: null });
  });
});

describe("formChanged and canSave", () => {
  it.each<[string, Partial<ProfileForm>, boolean]>([
    ["the loaded form", {}, false],
    ["a changed name", { name: "Dana B" }, true],
    ["a typed link row", { links: ["https://dana.design", ""] }, true],
    ["a different pet", { pet: null }, true],
    ["a cover", { cover: "tatami" }, true],
  ])("%s", (_case, over, changed) => {
    expect(formChanged(form(over), FORM)).toBe(changed);
  });

  it.each<[string, Partial<ProfileForm>, boolean, boolean]>([
    ["a complete form", {}, false, true],
    ["while saving", {}, true, false],
    ["a blank name", { name: " " }, false, false],
    ["a blank profession", { profession: "" }, false, false],
  ])("Save profile with %s", (_case, over, saving, enabled) => {
    expect(canSave(form(over), saving)).toBe(enabled);
  });
});

describe("professionSuggestions", () => {
  it("ranks those starting with the text, then a word starting with it, then containing it, at most six", () => {
    expect(professionSuggestions("des")).toEqual(["Designer", "UX designer", "Graphic designer"]);
    expect(professionSuggestions("er")).toHaveLength(6);
    expect(professionSuggestions("an")).toEqual([
      "Data analyst",
      "Financial analyst",
      "Product manager",
      "Accountant",
      "Consultant",
      "Engineering manager",
    ]);
    expect(professionSuggestions("  ")).toEqual([]);
  });
});
