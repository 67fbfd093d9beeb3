import { describe, expect, it } from "vitest";
import { makeSeatedMember } from "../../../testing/factories";
import { cardPeopleOf, firstStep, joinToken, newRoomName, submitFailure } from "./addRoomView";

const TOKEN = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQ";
const NOW = Date.parse("2026-12-27T12:00:00Z");

describe("the code field", () => {
  it.each([
    ["a code typed in pairs", "ab-cd-ef", "ABCDEF"],
    ["a code with spaces", " x7k 9pq ", "X7K9PQ"],
    ["a room link", `rarederuza://i/${TOKEN}`, TOKEN],
    ["a bare token", TOKEN, TOKEN],
    ["a code with a letter codes leave out", "ab-cd-e0", null],
    ["five letters", "abcde", null],
    ["a friend invite link", `rarederuza://d/${TOKEN}`, null],
    ["nothing", "   ", null],
  ])("%s", (_name, text, token) => {
    expect(joinToken(text)).toBe(token);
  });
});

describe("where the dialog starts", () => {
  it.each([
    ["new", "new"],
    ["code", "choose"],
  ] as const)("%s mode starts on %s", (mode, step) => {
    expect(firstStep(mode)).toBe(step);
  });
});

const member = makeSeatedMember;

describe("the invite card's people", () => {
  const me = { name: "Dana", avatarId: 4 };

  it("puts the user first, then the others by seat, leaving out who is gone, hidden or long away", () => {
    const members = [
      member("cy", { seat: 5, avatarId: 7 }),
      member("bo", { seat: 2, avatarId: 3 }),
      member("me", { seat: 9, avatarId: 4, isMe: true }),
      member("gone", { seat: 1, visitId: null }),
      member("hidden", { seat: 3, hiddenScope: "person" }),
      member("long", { seat: 4, status: "away", awaySince: new Date(NOW - 3_600_000).toISOString() }),
      member("brief", { seat: 6, avatarId: 11, status: "away", awaySince: new Date(NOW - 60_000).toISOString() }),
    ];
    expect(cardPeopleOf(me, members, NOW)).toEqual({
      inviterName: "Dana",
      inviterAvatar: 4,
      here: 4,
      people: [4, 3, 7, 11],
    });
  });

  it.each([
    ["nobody at a desk", []],
    ["the members could not be read", null],
  ])("shows just the user when %s", (_name, members) => {
    expect(cardPeopleOf(me, members, NOW)).toMatchObject({ here: 1, people: [4] });
  });
});

describe("a failed submission", () => {
  it.each([
    ["its own words", new Error("This room is full."), "This room is full."],
    ["no words", new Error(""), "That did not work. Try again."],
    ["not an error", "offline", "That did not work. Try again."],
  ])("says %s", (_name, failure, text) => {
    expect(submitFailure(failure)).toBe(text);
  });
});

describe("a new room's name", () => {
  it.each([
    ["blank", "   ", { name: "My room" }],
    ["only invisible marks", "\u200b\u202e", { name: "My room" }],
    ["spaced out", "  Thesis   sprint ", { name: "Thesis sprint" }],
    ["40 characters", "x".repeat(40), { name: "x".repeat(40) }],
    ["41 characters", "x".repeat(41), { problem: "That name is too long. Keep it to 40 characters or fewer." }],
  ])("%s", (_name, text, result) => {
    expect(newRoomName(text)).toEqual(result);
  });
});
