import { describe, expect, it } from "vitest";
import type { ChatLine } from "../../../shared/snapshot";
import type { TodayItem } from "../../../shared/today/todayItems";
import { ageText, feedRows, normaliseText, shownFilter, type PersonList } from "./sideFeed";

const NOW = new Date(2026, 11, 27, 15, 0).getTime();
const at = (h: number, m = 0, day = 27) => new Date(2026, 11, day, h, m).toISOString();

let n = 0;
function line(authorId: string | null, systemEvent: string, body: string, createdAt: string): ChatLine {
  n += 1;
  return {
    id: `m${n}`,
    roomId: "r",
    authorId,
    kind: "system",
    systemEvent: systemEvent as ChatLine["systemEvent"],
    body,
    createdAt,
    status: "sent",
  };
}
const item = (id: string, text: string, state: TodayItem["state"], extra: Partial<TodayItem> = {}): TodayItem => ({
  id,
  text,
  state,
  cheers: 0,
  ...extra,
});
const keys = (lines: ChatLine[], lists: PersonList[] = []) => {
  const feed = feedRows(lines, lists, NOW);
  return { help: feed.help.map((r) => r.key), won: feed.won.map((r) => r.key), counts: feed.counts };
};

describe("the feed over the chat", () => {
  it("drops a stuck line its author solved later that day, and marks the solved line", () => {
    const stuck = line("ana", "need_hand", "tests hang", at(9));
    const solved = line("ana", "stuck_solved", "it was the watcher", at(10));
    const feed = feedRows([stuck, solved], [], NOW);
    expect(feed.help).toEqual([]);
    expect(feed.won).toEqual([expect.objectContaining({ key: `line-${solved.id}`, solved: true, cheers: 0 })]);
  });

  it("keeps a stuck line raised after its author's last solve", () => {
    const solved = line("ana", "stuck_solved", "first", at(9));
    const stuck = line("ana", "need_hand", "second", at(10));
    expect(keys([solved, stuck]).help).toEqual([`line-${stuck.id}`]);
  });

  it("says the same text finished twice by one person once, the latest", () => {
    const first = line("ana", "finished", "Ship  the build", at(9));
    const again = line("ana", "finished", " ship the BUILD", at(11));
    const other = line("ben", "finished", "ship the build", at(10));
    expect(keys([first, again, other]).won).toEqual([`line-${again.id}`, `line-${other.id}`]);
  });

  it("counts only today's status lines with an author and a feed event", () => {
    const lines = [
      line("ana", "finished", "yesterday", at(20, 0, 26)),
      line(null, "finished", "nobody", at(9)),
      line("ana", "sat_down", "", at(9)),
      { ...line("ana", "finished", "a chat line", at(9)), kind: "chat" as const },
    ];
    expect(keys(lines).counts).toEqual({ all: 0, wins: 0, stuck: 0 });
  });

  it.each([
    [
      "a stuck list item while the chat shows them celebrating the same text",
      [line("ana", "celebrating", "Fix  Login", at(9))],
      [{ userId: "ana", items: [item("i1", "fix login", "stuck")] }],
      { help: [], wonCount: 1 },
    ],
    [
      "a stuck list item of someone whose stuck line is already a row",
      [line("ana", "need_hand", "tests hang", at(9))],
      [{ userId: "ana", items: [item("i1", "other thing", "stuck")] }],
      { help: ["line"], wonCount: 0 },
    ],
    [
      "a stuck list item of someone the chat says nothing of",
      [],
      [{ userId: "ana", items: [item("i1", "tests hang", "stuck", { stuckNote: "help" })] }],
      { help: ["help-i1"], wonCount: 0 },
    ],
    [
      "a done item the chat already shows as won",
      [line("ana", "finished", "Ship it", at(9))],
      [{ userId: "ana", items: [item("i1", "ship  it", "done")] }],
      { help: [], wonCount: 1 },
    ],
  ])("merges %s", (_name, lines, lists, expected) => {
    const feed = feedRows(lines, lists, NOW);
    expect(feed.help.map((r) => (r.key.startsWith("line-") ? "line" : r.key))).toEqual(expected.help);
    expect(feed.won).toHaveLength(expected.wonCount);
  });

  it("puts help rows first, then wins, newest first, with list rows of no time last", () => {
    const lines = [line("ana", "finished", "a", at(9)), line("ben", "celebrating", "b", at(11))];
    const lists = [
      { userId: "cy", items: [item("i1", "c", "done", { doneAt: at(10), cheers: 2 }), item("i2", "d", "done")] },
      { userId: "dee", items: [item("i3", "e", "stuck")] },
    ];
    const feed = feedRows(lines, lists, NOW);
    expect(feed.help.map((r) => r.key)).toEqual(["help-i3"]);
    expect(feed.won.map((r) => r.text)).toEqual(["b", "c", "a", "d"]);
    expect(feed.won.find((r) => r.text === "c")?.cheers).toBe(2);
    expect(feed.counts).toEqual({ all: 5, wins: 4, stuck: 1 });
  });
});

describe("feed helpers", () => {
  it.each([
    ["  Fix\tthe   Login \n", "fix the login"],
    ["ok", "ok"],
  ])("normalises %j", (text, expected) => expect(normaliseText(text)).toBe(expected));

  it.each([
    ["stuck", { all: 2, wins: 2, stuck: 0 }, "all"],
    ["wins", { all: 1, wins: 0, stuck: 1 }, "all"],
    ["stuck", { all: 1, wins: 0, stuck: 1 }, "stuck"],
    ["all", { all: 0, wins: 0, stuck: 0 }, "all"],
  ] as const)("shows %s with counts %j as %s", (chosen, counts, shown) =>
    expect(shownFilter(chosen, counts)).toBe(shown),
  );

  it.each([
    [NOW - 30_000, "just now"],
    [NOW - 5 * 60_000, "5m"],
    [NOW - 59 * 60_000 - 59_000, "59m"],
    [NOW - 125 * 60_000, "2h 5m"],
    [0, null],
    [NOW + 60_000, null],
  ])("ages %s as %s", (time, text) => expect(ageText(time, NOW)).toBe(text));
});
