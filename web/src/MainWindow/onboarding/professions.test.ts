import { describe, expect, it } from "vitest";
import { matchProfession, POPULAR_PROFESSIONS, PROFESSIONS, searchProfessions } from "./professions";

describe("professions", () => {
  it("offers 45 suggestions and 11 popular chips, each chip on the list", () => {
    expect(new Set(PROFESSIONS).size).toBe(45);
    expect(new Set(POPULAR_PROFESSIONS).size).toBe(11);
    expect(POPULAR_PROFESSIONS.filter((chip) => !PROFESSIONS.includes(chip))).toEqual([]);
  });

  it.each([
    ["designer", "Designer"],
    ["  software   ENGINEER ", "Software engineer"],
    ["phd\tstudent", "PhD student"],
    ["design", null],
    ["", null],
  ])("matches %j to %j", (text, match) => expect(matchProfession(text)).toBe(match));

  it.each<[string, number | undefined, string[]]>([
    ["eng", undefined, ["Engineer", "Engineering manager", "Software engineer"]],
    ["ENG ", undefined, ["Engineer", "Engineering manager", "Software engineer"]],
    // starts with, then a later word, then anywhere inside
    [
      "de",
      undefined,
      [
        "Developer",
        "Designer",
        "Web developer",
        "Mobile developer",
        "UX designer",
        "Graphic designer",
        "Founder",
        "Student",
      ],
    ],
    ["data  an", undefined, ["Data analyst"]],
    ["ist", undefined, ["Data scientist", "Therapist", "Virtual assistant"]],
    ["des", 6, ["Designer", "UX designer", "Graphic designer"]],
    ["er", 2, ["Software engineer", "Developer"]],
    ["zebra", undefined, []],
  ])("searching %j (at most %s)", (text, limit, results) => {
    expect(searchProfessions(text, limit)).toEqual(results);
  });

  it("gives at most eight results unless told otherwise", () => {
    expect(searchProfessions("e")).toHaveLength(8);
  });
});
