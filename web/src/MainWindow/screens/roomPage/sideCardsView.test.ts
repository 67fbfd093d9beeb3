import { describe, expect, it } from "vitest";
import type { ForYouItem, RecentPerson } from "../../backend/records";
import type { Idea } from "../explore/ideasView";
import { forYouRows, ideaUpdateLine, joinRequestLine, nextIdeas, recentRows } from "./sideCardsView";

const item = (patch: Partial<ForYouItem>): ForYouItem => ({
  kind: "stuck",
  roomId: "r1",
  roomName: "Night Owls",
  actorId: "cy",
  actorName: "Cyrus",
  body: null,
  at: "2026-12-27T10:00:00Z",
  ...patch,
});

describe("For you rows", () => {
  it.each<[string, Partial<ForYouItem>, { title: string; detail: string; help: boolean }]>([
    ["stuck, with help", { body: "  the CI fails  " }, { title: "Cyrus is stuck", detail: "the CI fails", help: true }],
    [
      "a mention",
      { kind: "mention", body: "@Ana look" },
      { title: "Cyrus mentioned you", detail: "@Ana look", help: false },
    ],
    [
      "a cheer",
      { kind: "congrats", body: "Ship it" },
      { title: "Cyrus cheered you on", detail: "Ship it", help: false },
    ],
    [
      "a join, detail the room",
      { kind: "joined" },
      { title: "Cyrus joined Night Owls", detail: "Night Owls", help: false },
    ],
    ["a blank actor is Someone", { actorName: "  " }, { title: "Someone is stuck", detail: "Night Owls", help: true }],
    [
      "no actor at all",
      { kind: "mention", actorName: null, body: "   " },
      { title: "Someone mentioned you", detail: "Night Owls", help: false },
    ],
  ])("%s", (_name, patch, row) => {
    const [shown] = forYouRows([item(patch)]);
    expect({ title: shown!.title, detail: shown!.detail, help: shown!.help }).toEqual(row);
  });

  it("keeps four items, each with its own key", () => {
    const items = ["stuck", "mention", "congrats", "joined", "stuck"].map((kind, i) =>
      item({ kind, actorId: `p${i}`, at: `2026-12-27T10:0${i}:00Z` }),
    );
    const rows = forYouRows(items);
    expect(rows).toHaveLength(4);
    expect(new Set(rows.map((r) => r.key)).size).toBe(4);
    // The same person stuck in two rooms is two rows.
    const twice = forYouRows([item({}), item({ roomId: "r2" })]);
    expect(twice[0]!.key).not.toBe(twice[1]!.key);
  });

  it.each<[Pick<Idea, "title" | "status">, string]>([
    [{ title: "Dark mode", status: "shipped" }, "Dark mode shipped"],
    [{ title: "Dark mode", status: "planned" }, "Dark mode is planned"],
    [{ title: "Dark mode", status: "in_progress" }, "Dark mode is in progress"],
  ])("idea update %j", (idea, line) => {
    expect(ideaUpdateLine(idea)).toBe(line);
  });

  it.each<[string | null, string | null, string]>([
    ["Writing every morning", "Night Owls", "wants to join Night Owls: “Writing every morning”"],
    [null, "Night Owls", "wants to join Night Owls"],
    ["   ", null, "wants to join your room"],
  ])("join request with note %j in %j", (note, room, line) => {
    expect(joinRequestLine({ note }, room)).toBe(line);
  });
});

describe("Recently with you", () => {
  const now = new Date(2026, 11, 27, 15, 0).getTime();
  const person = (patch: Partial<RecentPerson>): RecentPerson => ({
    userId: "mo",
    name: "Mo",
    avatarId: 8,
    roomId: "r1",
    roomName: "Night Owls",
    here: false,
    lastTogetherAt: new Date(2026, 11, 27, 9).toISOString(),
    pose: null,
    ...patch,
  });
  it.each<[string, Partial<RecentPerson>, string, string]>([
    ["here now", { here: true }, "Mo", "Here now · Night Owls"],
    ["earlier today", {}, "Mo", "Night Owls · Today"],
    ["yesterday", { lastTogetherAt: new Date(2026, 11, 26, 20).toISOString() }, "Mo", "Night Owls · Yesterday"],
    ["a blank name", { name: " " }, "Someone", "Night Owls · Today"],
  ])("%s", (_name, patch, name, line) => {
    expect(recentRows([person(patch)], now)[0]).toMatchObject({ name, line });
  });

  it("shows six at most", () => {
    expect(
      recentRows(
        Array.from({ length: 8 }, (_, i) => person({ userId: `p${i}` })),
        now,
      ),
    ).toHaveLength(6);
  });
});

describe("What's next", () => {
  const idea = (id: string, voteCount: number, createdAt: string, status: Idea["status"] = "open"): Idea => ({
    id,
    title: id,
    detail: null,
    status,
    voteCount,
    iVoted: false,
    createdAt,
  });
  it("stays hidden with only two open ideas, shipped ones not counting", () => {
    expect(
      nextIdeas([idea("a", 5, "2026-01-01"), idea("b", 3, "2026-01-02"), idea("c", 9, "2026-01-03", "shipped")]),
    ).toEqual([]);
  });

  it("lists the three most voted, the older first on a tie", () => {
    const ideas = [
      idea("few", 1, "2026-01-01"),
      idea("newer", 4, "2026-03-01"),
      idea("older", 4, "2026-02-01", "planned"),
      idea("most", 9, "2026-04-01", "in_progress"),
      idea("shipped", 20, "2026-01-01", "shipped"),
    ];
    expect(nextIdeas(ideas).map((i) => i.id)).toEqual(["most", "older", "newer"]);
  });
});
