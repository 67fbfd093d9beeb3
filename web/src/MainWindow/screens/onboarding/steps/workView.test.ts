import { describe, expect, it } from "vitest";
import { professionFor, searchFor, workView, type WorkSearch } from "./workView";

const HINT = "Type what you do in your own words.";

function typed(search: WorkSearch) {
  const profession = professionFor(search);
  const drawing = workView(search, profession, HINT);
  return {
    profession,
    matches: drawing.matches?.map((chip) => (chip.pressed ? `[${chip.label}]` : chip.label)) ?? null,
    pressed: drawing.popular.filter((chip) => chip.pressed).map((chip) => chip.label),
    hint: drawing.hint,
    seenAs: drawing.seenAs,
  };
}

describe("the work step's search", () => {
  it.each<[string, WorkSearch, ReturnType<typeof typed>]>([
    [
      "an exact match, in any case, takes the list's spelling and shows no matches (it is a popular chip)",
      { text: "  designer ", other: false },
      {
        profession: "Designer",
        matches: null,
        pressed: ["Designer"],
        hint: null,
        seenAs: "How your room sees you: Designer",
      },
    ],
    [
      "a start of a word shows up to six matches and chooses nothing",
      { text: "des", other: false },
      {
        profession: null,
        matches: ["Designer", "UX designer", "Graphic designer"],
        pressed: [],
        hint: null,
        seenAs: null,
      },
    ],
    [
      "many matches are cut to six, starts of the text first, then starts of a word",
      { text: "e", other: false },
      {
        profession: null,
        matches: [
          "Engineer",
          "Engineering manager",
          "Software engineer",
          "Video editor",
          "Real estate agent",
          "Developer",
        ],
        pressed: [],
        hint: null,
        seenAs: null,
      },
    ],
    [
      "an exact match that is no popular chip shows among the matches, pressed",
      { text: "lawyer", other: false },
      {
        profession: "Lawyer",
        matches: ["[Lawyer]"],
        pressed: [],
        hint: null,
        seenAs: "How your room sees you: Lawyer",
      },
    ],
    [
      "text that matches nothing chooses nothing outside Other",
      { text: "Bookbinder", other: false },
      { profession: null, matches: [], pressed: [], hint: null, seenAs: null },
    ],
    [
      "in Other mode the text itself is the profession, without matches",
      { text: " Bookbinder ", other: true },
      {
        profession: "Bookbinder",
        matches: null,
        pressed: [],
        hint: HINT,
        seenAs: "How your room sees you: Bookbinder",
      },
    ],
    [
      "empty text chooses nothing, even in Other mode",
      { text: "   ", other: true },
      { profession: null, matches: null, pressed: [], hint: HINT, seenAs: null },
    ],
  ])("%s", (_, search, want) => {
    expect(typed(search)).toEqual(want);
  });

  it("comes back to a typed profession in Other mode, and to a listed one as a choice", () => {
    expect(searchFor("Bookbinder")).toEqual({ text: "Bookbinder", other: true });
    expect(searchFor("Designer")).toEqual({ text: "Designer", other: false });
    expect(searchFor(null)).toEqual({ text: "", other: false });
  });
});
