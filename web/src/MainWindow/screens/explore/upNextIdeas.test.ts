import { describe, expect, it } from "vitest";
import type { HouseSession } from "../../backend/plansRecords";
import { flipVote, ideaOf, ideasIn, movedText, tabOf, type Idea } from "./ideasView";
import { startsIn, upNextLine } from "./upNextView";

const NOW = Date.parse("2027-01-13T10:00:00Z"); // a Wednesday
const MIN = 60_000;

describe("when a session starts", () => {
  it.each([
    [90_000, "in 2 min"],
    [10_000, "in 1 min"],
    [59 * MIN, "in 59 min"],
    [60 * MIN, "in 1h"],
    [150 * MIN, "in 3h"],
  ])("%i ms ahead reads %s", (ahead, text) => {
    expect(startsIn(NOW + ahead, NOW)).toBe(text);
  });

  const session = (startsAt: string, inProgress = false): HouseSession => ({
    sessionId: "s",
    roomId: "r",
    title: "Sprint",
    houseTopic: "writing",
    tableNo: 1,
    startsAt,
    forDate: startsAt.slice(0, 10),
    minutes: 50,
    inProgress,
    rsvped: false,
  });
  const clock = () => "9:00 AM";
  it.each([
    [session("2027-01-13T10:30:00Z"), "Writing table · Today 9:00 AM · in 30 min"],
    [session("2027-01-13T09:50:00Z", true), "Writing table · Today 9:00 AM · in progress"],
    [session("2027-01-14T09:00:00Z"), "Writing table · Tomorrow 9:00 AM · in 23h"],
    [session("2027-01-16T09:00:00Z"), "Writing table · Sat 9:00 AM · in 71h"],
  ])("%#", (s, line) => {
    expect(upNextLine(s, "Writing table", NOW, "UTC", clock)).toBe(line);
  });
});

const idea = (id: string, patch: Partial<Idea> = {}): Idea => ({
  id,
  title: id,
  detail: null,
  status: "open",
  voteCount: 0,
  iVoted: false,
  createdAt: "2027-01-01T00:00:00Z",
  ...patch,
});

describe("the ideas board", () => {
  it.each([
    ["open", "open", "Open"],
    ["planned", "planned", "Planned"],
    ["building", "planned", "In progress"],
    ["in_progress", "planned", "In progress"],
    ["shipped", "shipped", "Shipped"],
  ])("an idea %s stands under %s", (status, tab) => {
    const read = ideaOf({ id: "i", title: "t", status, vote_count: 2, created_at: "x" })!;
    expect(tabOf(read)).toBe(tab);
  });

  it("leaves out declined ideas and broken rows", () => {
    expect(ideaOf({ id: "i", title: "t", status: "declined" })).toBeNull();
    expect(ideaOf({ title: "t", status: "open" })).toBeNull();
  });

  it("orders a tab by votes, then the oldest first", () => {
    const list = [
      idea("new", { voteCount: 2, createdAt: "2027-01-05T00:00:00Z" }),
      idea("old", { voteCount: 2, createdAt: "2027-01-02T00:00:00Z" }),
      idea("top", { voteCount: 9 }),
      idea("gone", { status: "shipped", voteCount: 50 }),
    ];
    expect(ideasIn(list, "open").map((i) => i.id)).toEqual(["top", "old", "new"]);
  });

  it("flips a vote with the count, never below 0", () => {
    expect(flipVote(idea("a", { voteCount: 3 }))).toMatchObject({ iVoted: true, voteCount: 4 });
    expect(flipVote(idea("a", { voteCount: 0, iVoted: true }))).toMatchObject({ iVoted: false, voteCount: 0 });
  });

  it("says how an idea moved", () => {
    expect(
      ["shipped", "planned", "in_progress"].map((status) =>
        movedText({ title: "Pets", status: status as Idea["status"] }),
      ),
    ).toEqual(["Pets shipped", "Pets is planned", "Pets is in progress"]);
  });
});
