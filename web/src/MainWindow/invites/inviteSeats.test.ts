import { describe, expect, it } from "vitest";
import { avatarOf, CARD_PICTURES, InviteSeats, leadLine } from "./inviteSeats";

describe("InviteSeats", () => {
  it.each([
    // desks, here, people, inviter, rows (desks per feet line), line, tone
    ["10 desks, 3 here", 10, 3, [], undefined, [5, 5], "3 here now · 7 desks open", "open"],
    ["empty room with the inviter", 10, 0, [], 4, [5, 5], "Quiet now · 9 desks open", "quiet"],
    ["one open desk is singular", 5, 4, [], undefined, [5], "4 here now · 1 desk open", "open"],
    ["more here than desks", 5, 9, [], undefined, [5], "5 here now · desks free up through the day", "full"],
    ["a one-desk room taken by the inviter", 1, 0, [], 4, [1], "Quiet now · desks free up through the day", "quiet"],
    ["nobody and no inviter", 3, 0, [], undefined, [3], "Quiet now · 3 desks open", "quiet"],
    ["people outnumber here", 8, 1, [2, 3, 4], undefined, [4, 4], "3 here now · 5 desks open", "open"],
    ["7 desks", 7, null, [], undefined, [4, 3], null, null],
    ["9 desks", 9, null, [], undefined, [5, 4], null, null],
    ["not a number", Number.NaN, null, [], undefined, [5, 5], null, null],
    ["zero desks", 0, null, [], undefined, [1], null, null],
    ["fractions floor", 6.9, null, [], undefined, [4, 2], null, null],
  ] as const)("%s", (_name, desks, here, people, inviter, rows, line, tone) => {
    const model = InviteSeats(desks, here, people, inviter);
    const byRow = new Map<number, number>();
    for (const d of model.desks) byRow.set(d.box.bottom, (byRow.get(d.box.bottom) ?? 0) + 1);
    // Back rows stand higher (a larger bottom), so they come first.
    expect([...byRow.entries()].sort((a, b) => b[0] - a[0]).map(([, n]) => n)).toEqual(rows);
    expect(model.line?.text ?? null).toBe(line);
    expect(model.line?.tone ?? null).toBe(tone);
  });

  it("places a row of five on the pitch, front row at the feet line", () => {
    const { desks } = InviteSeats(10, 3, [7, 8, 9]);
    expect(desks.slice(5).map((d) => d.box.left)).toEqual([0.015, 0.215, 0.415, 0.615, 0.815]);
    expect(desks[0]!.box.bottom).toBe(0.34);
    expect(desks[5]!.box.bottom).toBe(0.05);
    expect(desks.map((d) => d.occupied)).toEqual([true, true, true, false, false, false, false, false, false, false]);
    expect(desks.slice(0, 3).map((d) => d.avatar)).toEqual([7, 8, 9]);
  });

  it("seats the inviter at the first desk of an empty room", () => {
    const { desks, occupied, open } = InviteSeats(4, 0, [], "h3");
    expect([desks[0]!.avatar, occupied, open]).toEqual(["h3", 1, 3]);
  });
});

describe("card avatars and pictures", () => {
  it.each([
    [7, 7],
    ["avatar-07", 7],
    ["AVATAR-7", 7],
    ["h7", 7],
    ["7", 7],
    ["12", 12],
    ["avatar-13", null],
    [0, null],
    [2.5, null],
    ["h", null],
    ["007", null],
    [null, null],
  ])("%s → %s", (value, number) => {
    expect(avatarOf(value)).toBe(number);
  });

  it("falls back to number one and to the greenhouse", () => {
    expect([CARD_PICTURES.sprite("avatar-13"), CARD_PICTURES.head("h7")]).toEqual(["sprite-01.webp", "head-07.webp"]);
    expect([CARD_PICTURES.room("tatami"), CARD_PICTURES.room("castle")]).toEqual([
      "room-tatami.webp",
      "room-greenhouse.webp",
    ]);
  });

  it.each([
    ["Dana Lee", "Dana saved you a desk in"],
    ["  ", "Someone saved you a desk in"],
    [null, "Someone saved you a desk in"],
  ])("lead line for %j", (name, text) => {
    expect(leadLine(name)).toBe(text);
  });
});
