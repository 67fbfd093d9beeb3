import { describe, expect, it } from "vitest";
import type { AgainCandidate } from "../../people/againApi";
import { visitRowOf } from "../../people/visitHistory";
import {
  afterKudos,
  answered,
  forYouView,
  linkText,
  recentRows,
  referralOf,
  shortDuration,
  skipsOnClose,
  startWalk,
  timeAtDesk,
  walkCaption,
} from "./homeCardsView";

const person = (userId: string, name = userId): AgainCandidate => ({
  userId,
  name,
  avatarId: null,
  roomId: "room-1",
  day: "2025-03-04",
  minutes: 30,
});
const three = () => startWalk([person("sam", "Sam"), person("leo", "Leo"), person("kim", "")]);

describe("the cowork-again walk", () => {
  it("skips the two left in one answer when closed after the first", () => {
    const walk = answered(three(), "skip");
    expect(walk.at).toBe(1);
    expect(skipsOnClose(walk)).toEqual([
      { ratee: "leo", answer: "skip" },
      { ratee: "kim", answer: "skip" },
    ]);
  });

  it("goes through the kudos step after a yes, naming who is next", () => {
    const walk = answered(three(), "yes");
    expect(walk).toMatchObject({ at: 0, step: "kudos" });
    expect(walkCaption(walk, "Quillmoor")).toEqual({ i: 1, n: 3, next: "Leo" });
    expect(skipsOnClose(walk).map((a) => a.ratee)).toEqual(["leo", "kim"]);
    const second = afterKudos(walk);
    expect(second).toMatchObject({ at: 1, step: "ask" });
  });

  it("ends after the last one, with nobody left to skip", () => {
    let walk = answered(three(), "skip");
    walk = answered(walk, "skip");
    expect(walkCaption(answered(walk, "yes"), "Quillmoor")).toEqual({ i: 3, n: 3, next: null });
    walk = afterKudos(answered(walk, "yes"));
    expect(walk.at).toBeNull();
    expect(skipsOnClose(walk)).toEqual([]);
  });
});

describe("small texts", () => {
  it.each([
    [0, "0m"],
    [45, "45m"],
    [60, "1h"],
    [90, "1h 30m"],
    [125.4, "2h 5m"],
  ])("%s minutes read %s", (m, text) => expect(shortDuration(m)).toBe(text));

  it.each([
    ["https://rarederuza.app/i/K2X9/", "rarederuza.app/i/K2X9"],
    ["http://localhost:5173//", "localhost:5173"],
    ["rarederuza://invite/ABC", "invite/ABC"],
  ])("shows %s as %s", (url, text) => expect(linkText(url)).toBe(text));

  it.each([
    [null, null],
    ["2025-03-04T14:10:00Z", null],
    ["2025-03-04T13:35:30Z", "24 min"],
    ["2025-03-04T12:55:00Z", "1 h 5 min"],
  ])("time at the desk since %s", (start, text) =>
    expect(timeAtDesk(start, Date.parse("2025-03-04T14:00:00Z"))).toBe(text),
  );
});

describe("recent visits", () => {
  const visit = (id: string, user: string, joined: string, left: string | null, extra = {}) =>
    visitRowOf({ visit_id: id, user_id: user, joined_at: joined, left_at: left, here_seconds: 3930, ...extra });
  it("keeps each person's newest visit, newest first, five at most", () => {
    const visits = [
      visit("a1", "ana", "2025-03-04T08:00:00", "2025-03-04T09:05:30", { name: "Ana" }),
      visit("a2", "ana", "2025-03-04T10:00:00", null, { name: "Ana" }),
      visit("b1", "ben", "2025-03-04T09:00:00", "2025-03-04T10:05:00", { name: " ", is_member: false }),
      ...["c", "d", "e", "f"].map((u, i) => visit(`${u}1`, u, `2025-03-03T0${i + 1}:00:00`, "2025-03-03T09:00:00")),
    ];
    const rows = recentRows(visits, "New quillmoor", " · left the room", " · here");
    expect(rows.map((r) => [r.name, r.span])).toEqual([
      ["Ana", "10:00 – now · here"],
      ["New quillmoor · left the room", "9:00 – 10:05 · 1h 6m"],
      ["New quillmoor", "4:00 – 9:00 · 1h 6m"],
      ["New quillmoor", "3:00 – 9:00 · 1h 6m"],
      ["New quillmoor", "2:00 – 9:00 · 1h 6m"],
    ]);
  });
});

describe("for-you items", () => {
  it("words the first four by kind", () => {
    const item = (kind: string, extra = {}) => ({
      kind,
      actorId: "u",
      actorName: " Maya ",
      at: "t",
      body: null,
      roomId: "r",
      roomName: "The Greenhouse",
      ...extra,
    });
    const views = forYouView([
      item("stuck", { body: " the login loop " }),
      item("mention", { actorName: "" }),
      item("congrats"),
      item("joined"),
      item("stuck"),
    ]);
    expect(views.map((v) => [v.title, v.detail, v.canHelp])).toEqual([
      ["Maya is stuck", "the login loop", true],
      ["Someone mentioned you", "The Greenhouse", false],
      ["Maya cheered you on", "The Greenhouse", false],
      ["Maya joined The Greenhouse", "The Greenhouse", false],
    ]);
    expect(views[0]!.key).toBe("stuck-u-t");
  });
});

describe("the referral summary's faces", () => {
  const face = (id: string, extra: Record<string, unknown> = {}) => ({ user_id: id, name: id, avatar_id: 3, ...extra });
  const faces = (row: unknown) => referralOf(row, "Someone").faces.map((f) => f.userId);

  it.each([
    [
      "the newest four, in the order sent",
      { joined_count: 6, joined: ["f", "e", "d", "c", "b"].map((id) => face(id)) },
      ["f", "e", "d", "c"],
    ],
    ["fewer than four as they are", { joined_count: 2, joined: [face("b"), face("a")] }, ["b", "a"]],
    ["a person sent twice once", { joined_count: 2, joined: [face("b"), face("b"), face("a")] }, ["b", "a"]],
    [
      "entries without an id left out",
      { joined_count: 3, joined: [null, { name: "Ghost" }, face(""), face("a")] },
      ["a"],
    ],
    ["no list from an older backend", { joined_count: 2, gems_earned: 100 }, []],
    ["nothing readable", "oops", []],
  ])("%s", (_, row, ids) => expect(faces(row)).toEqual(ids));

  it.each([
    ["counts as sent", { joined_count: 5, gems_earned: 200, joined: [face("a")] }, 5, 200],
    ["nothing for junk numbers", { joined_count: "many", gems_earned: -100 }, 0, 0],
    ["at least as many as the faces", { joined_count: 0, joined: [face("a"), face("b")] }, 2, 0],
    ["whole numbers", { joined_count: "3", gems_earned: 150.7 }, 3, 150],
  ])("the line %s", (_, row, joinedCount, gemsEarned) =>
    expect(referralOf(row, "Someone")).toMatchObject({ joinedCount, gemsEarned }),
  );

  it("keeps a face's look, avatar and name, with the fallbacks for what is missing", () => {
    const [looked, bare] = referralOf(
      {
        joined_count: 2,
        joined: [
          {
            user_id: "a",
            name: " Ana ",
            avatar_id: 4,
            gender: "f",
            hair: "bob",
            hair_colour: "black",
            accessory: "glasses",
            skin: "s2",
          },
          { user_id: "b", name: "   ", avatar_id: null, gender: null, hair: null },
        ],
      },
      "Someone",
    ).faces;
    expect(looked).toMatchObject({
      userId: "a",
      name: "Ana",
      avatarId: 4,
      look: { gender: "f", hair: "bob", accessory: "glasses" },
    });
    expect(bare).toEqual({ userId: "b", name: "Someone", avatarId: null, look: null });
  });
});
