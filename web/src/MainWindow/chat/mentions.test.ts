import { describe, expect, it } from "vitest";
import table from "./mentionTokens.table.json";
import {
  applyMention,
  buildMentionTokens,
  findActiveMention,
  isWordChar,
  mentionCandidates,
  mentionPeople,
  splitMentions,
  type MentionPerson,
} from "./mentions";

const person = (id: string, name: string, seat = 0): MentionPerson => ({ id, name, seat, avatarId: 1, look: null });

describe("the shared token table", () => {
  // The backend's tests run the same table against its mention detection.
  const people = table.people.map((p) => person(p.key, p.name, p.seat));

  it.each(table.cases)("$name", ({ body, mentions }) => {
    const found = splitMentions(body, people, null).flatMap((s) => (s.mention ? [s.mention.userId] : []));
    expect(found).toEqual(mentions);
  });
});

describe("buildMentionTokens", () => {
  it("numbers namesakes by seat, then user id, each first keeping its own spelling", () => {
    const tokens = buildMentionTokens([
      person("u2", "ana", 3),
      person("u1", "Ana", 1),
      person("u9", "Sam", 2),
      person("u3", "Sam", 2),
      person("u4", "Bo", 0),
    ]);
    expect(Object.fromEntries(tokens.map((t) => [t.member.id, t.token]))).toEqual({
      u1: "@Ana",
      u2: "@ana2",
      u3: "@Sam",
      u9: "@Sam2",
      u4: "@Bo",
    });
  });
});

describe("isWordChar", () => {
  it.each([
    ["a", true],
    ["É", true],
    ["李", true],
    ["٣", true],
    ["_", true],
    ["𝒜", true],
    ["-", false],
    ["(", false],
    [" ", false],
    ["😀", false],
    [undefined, false],
  ])("%s → %s", (char, word) => expect(isWordChar(char)).toBe(word));
});

describe("findActiveMention", () => {
  it.each([
    ["a start of text", "@sa", 3, { start: 0, query: "sa" }],
    ["after a space", "hi @", 4, { start: 3, query: "" }],
    ["after an opening parenthesis", "(@An", 4, { start: 1, query: "An" }],
    ["the last @ before the caret", "@Sam and @Bo", 12, { start: 9, query: "Bo" }],
    ["a caret inside the text", "@Sam rest", 3, { start: 0, query: "Sa" }],
    ["an address", "name@host", 9, null],
    ["a letter outside the basic plane before the @", "𝒜@x", 4, null],
    ["an emoji before the @", "😀@x", 4, { start: 2, query: "x" }],
    ["no @", "hello", 5, null],
    ["a line break in the query", "@Sam\nrest", 9, null],
    ["30 characters", `@${"a".repeat(30)}`, 31, { start: 0, query: "a".repeat(30) }],
    ["31 characters", `@${"a".repeat(31)}`, 32, null],
    ["30 emoji count as 30", `@${"😀".repeat(30)}`, 61, { start: 0, query: "😀".repeat(30) }],
  ])("%s", (_, text, caret, expected) => expect(findActiveMention(text, caret)).toEqual(expected));
});

describe("mentionCandidates", () => {
  const people = [
    person("me", "Sam", 1),
    person("b", "sam", 4),
    person("c", "Bea", 2),
    person("d", "ben", 3),
    person("e", "Al", 5),
    person("f", "Cy", 6),
    person("g", "Di", 7),
    person("h", "Ed", 8),
  ];

  it("leaves the user out and orders by name, then seat", () => {
    expect(mentionCandidates(people, "me", "b").map((c) => c.name)).toEqual(["Bea", "ben"]);
  });

  it("matches a numbered token as well as the name", () => {
    // "sam" (seat 4) is the second Sam: @sam2.
    expect(mentionCandidates(people, "me", "sam2")).toEqual([
      { userId: "b", name: "sam", token: "@sam2", avatarId: 1, look: null },
    ]);
  });

  it("offers five at most, everyone for an empty query", () => {
    expect(mentionCandidates(people, "me", "").map((c) => c.userId)).toEqual(["e", "c", "d", "f", "g"]);
  });
});

describe("applyMention", () => {
  const sam = { token: "@Sam" };

  it("replaces the query with the token and one space, the caret after it", () => {
    const text = "hi @sa";
    expect(applyMention(text, { start: 3, query: "sa" }, sam, 6)).toEqual({ text: "hi @Sam ", caret: 8 });
  });

  it("adds no second space before an existing one and puts the caret after it", () => {
    const text = "hi @sa there";
    expect(applyMention(text, { start: 3, query: "sa" }, sam, 6)).toEqual({ text: "hi @Sam there", caret: 8 });
  });
});

describe("splitMentions", () => {
  const people = [person("me", "Sam", 1), person("b", "Bo", 2)];

  it("keeps plain text in one run and marks the user's own name", () => {
    expect(splitMentions("hey @sam, ask @Bo.", people, "me")).toEqual([
      { text: "hey " },
      { text: "@sam", mention: { userId: "me", isMe: true } },
      { text: ", ask " },
      { text: "@Bo", mention: { userId: "b", isMe: false } },
      { text: "." },
    ]);
  });

  it("gives a body without mentions as one plain run", () => {
    expect(splitMentions("no names here @", people, "me")).toEqual([{ text: "no names here @" }]);
  });
});

describe("mentionPeople", () => {
  it("takes one person per author, in the map's order", () => {
    const authors = {
      u2: { name: "Bo", avatarId: 3, look: null, seat: 2 },
      u1: { name: "Ana", avatarId: 1, look: null, seat: 1 },
    };
    expect(mentionPeople(authors).map((p) => [p.id, p.name, p.seat, p.avatarId])).toEqual([
      ["u2", "Bo", 2, 3],
      ["u1", "Ana", 1, 1],
    ]);
  });
});
