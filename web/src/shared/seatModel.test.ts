import { describe, expect, it } from "vitest";
import { buddiesOf, buddyStatus, hereCount, isAtDesk, mySeat, statusLine, type RoomMember } from "./seatModel";

const NOW = Date.parse("2025-03-01T10:00:00.000Z");
const ago = (minutes: number) => new Date(NOW - minutes * 60_000).toISOString();

function member(over: Partial<RoomMember>): RoomMember {
  return {
    userId: "u",
    name: "Ana",
    avatarId: 2,
    seat: 1,
    isMe: false,
    status: "seated",
    visitId: "v",
    awaySince: null,
    hiddenScope: null,
    pose: "working",
    workingOn: "Slides",
    stuckWith: null,
    celebrating: null,
    visitJoinedAt: ago(60),
    profession: null,
    timeZone: null,
    pet: null,
    ...over,
  };
}

describe("who is at a desk", () => {
  it.each<[string, Partial<RoomMember>, boolean]>([
    ["seated", {}, true],
    ["away for 29 minutes", { status: "away", awaySince: ago(29) }, true],
    ["away for 31 minutes", { status: "away", awaySince: ago(31) }, false],
    ["away without a time", { status: "away" }, false],
    ["away with an unreadable time", { status: "away", awaySince: "soon" }, false],
    ["without a visit", { visitId: null }, false],
    ["hidden as a person", { hiddenScope: "person" }, false],
    ["hidden for messages only", { hiddenScope: "messages" }, true],
    ["left", { status: "left" }, false],
  ])("%s", (_name, over, expected) => {
    const m = member(over);
    expect(isAtDesk(m, NOW) && m.visitId !== null).toBe(expected);
    expect(hereCount([m], NOW)).toBe(expected ? 1 : 0);
    expect(buddiesOf([m], NOW)).toHaveLength(expected ? 1 : 0);
  });

  it("drops the user's own seat to out once the away hold ends", () => {
    expect(mySeat([member({ isMe: true, status: "away", awaySince: ago(29) })], NOW)).toBe("away");
    expect(mySeat([member({ isMe: true, status: "away", awaySince: ago(31) })], NOW)).toBe("out");
    expect(mySeat([member({ isMe: true })], NOW)).toBe("seated");
    expect(mySeat([member({ isMe: true, visitId: null })], NOW)).toBe("out");
    expect(mySeat([member({})], NOW)).toBe("out");
  });
});

describe("buddies", () => {
  it("lists others by desk number, then the user, with names and defaults filled in", () => {
    const list = buddiesOf(
      [
        member({ userId: "me", isMe: true, seat: 1, name: " ", avatarId: null }),
        member({ userId: "c", seat: 3, name: "  ", profession: " Designer " }),
        member({ userId: "b", seat: 2, name: " Ben " }),
      ],
      NOW,
    );
    expect(list.map((b) => [b.userId, b.name, b.avatarId])).toEqual([
      ["b", "Ben", 2],
      ["c", "Someone", 2],
      ["me", "You", 1],
    ]);
    expect(list[1]!.profession).toBe("Designer");
  });

  it.each<[string, Partial<RoomMember>, string, string]>([
    ["away", { status: "away", awaySince: ago(1), pose: "need_hand" }, "away", "Stepped away"],
    ["hand up with a text", { pose: "need_hand", stuckWith: " CSS grid " }, "needs_hand", "CSS grid"],
    ["hand up without one", { pose: "need_hand" }, "needs_hand", "Could use a hand"],
    ["celebrating", { pose: "celebrating", celebrating: "  " }, "celebrating", "Something to celebrate"],
    ["working", {}, "working", "Slides"],
    ["working on nothing yet", { workingOn: null }, "working", "Getting started"],
  ])("status of someone %s", (_name, over, status, line) => {
    expect([buddyStatus(member(over)), statusLine(member(over))]).toEqual([status, line]);
  });
});
