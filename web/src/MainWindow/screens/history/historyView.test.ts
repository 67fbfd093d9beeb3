import { describe, expect, it } from "vitest";
import type { VisitRow } from "../../people/visitHistory";
import { doneLines, recentlyHere, todayTiles, weekCard, weekDots } from "./historyView";

// Thursday 2026-03-12, 15:00 local time.
const NOW = new Date(2026, 2, 12, 15, 0).getTime();
const TODAY = "2026-03-12";
const at = (daysAgo: number, hour: number, minute = 0) => new Date(2026, 2, 12 - daysAgo, hour, minute).toISOString();

const visit = (id: string, userId: string, patch: Partial<VisitRow> = {}): VisitRow => ({
  visit_id: id,
  user_id: userId,
  name: userId,
  is_member: true,
  joined_at: at(0, 9),
  left_at: at(0, 10),
  here_seconds: 3600,
  ...patch,
});

describe("today's tiles", () => {
  const base = {
    mySeat: "seated" as const,
    visitJoinedAt: at(0, 13, 55),
    doneCount: 2,
    days: null,
    today: TODAY,
    now: NOW,
  };

  it.each([
    ["seated for an hour and five minutes", base, "1 h 5 min", "at your desk today"],
    ["seated a moment ago", { ...base, visitJoinedAt: at(0, 15) }, "0 min", "at your desk today"],
    ["seated with no start known", { ...base, visitJoinedAt: null }, "0 min", "at your desk today"],
    ["under an hour", { ...base, visitJoinedAt: at(0, 14, 20) }, "40 min", "at your desk today"],
    ["not at a desk", { ...base, mySeat: "out" as const }, "—", "not at a desk"],
  ])("%s", (_name, input, desk, caption) => {
    expect(todayTiles(input)).toMatchObject({ desk, deskCaption: caption, done: 2 });
  });

  it.each([
    ["days not known yet", null, "—"],
    ["today and the two days before", new Set(["2026-03-12", "2026-03-11", "2026-03-10"]), "3"],
    ["only yesterday and the day before", new Set(["2026-03-11", "2026-03-10"]), "2"],
    ["a gap before yesterday", new Set(["2026-03-12", "2026-03-09"]), "1"],
    ["nothing lately", new Set(["2026-03-01"]), "0"],
  ])("counts the streak with %s", (_name, days, text) => {
    expect(todayTiles({ ...base, days }).streak).toBe(text);
  });
});

describe("the week's dots", () => {
  it("runs Monday to Sunday with the letters, marking today and the days sat", () => {
    const dots = weekDots(TODAY, new Set(["2026-03-09", "2026-03-12"]));
    expect(dots.map((d) => d.letter).join("")).toBe("MTWTFSS");
    expect(dots.map((d) => d.label)).toEqual([
      "Monday: sat down",
      "Tuesday: did not sit down",
      "Wednesday: did not sit down",
      "Thursday: sat down, today",
      "Friday: did not sit down",
      "Saturday: did not sit down",
      "Sunday: did not sit down",
    ]);
  });
});

describe("done today", () => {
  it("lists the lines by finish time on a 12-hour clock", () => {
    const lines = doneLines([
      { id: "b", text: "Review", doneAt: at(0, 14, 5) },
      { id: "a", text: "Outline", doneAt: at(0, 9, 30) },
    ]);
    expect(lines.map((l) => [l.text, l.time])).toEqual([
      ["Outline", "9:30"],
      ["Review", "2:05"],
    ]);
  });
});

describe("this week", () => {
  it("draws seven 4 px bars with no labels for an empty history", () => {
    const card = weekCard([], NOW);
    expect(card.bars.map((b) => b.height)).toEqual([4, 4, 4, 4, 4, 4, 4]);
    expect(card.bars.map((b) => b.label)).toEqual(["", "", "", "", "", "", ""]);
    expect(card).toMatchObject({ visits: 0, together: "0 m", people: 0 });
    expect(card.bars.map((b) => b.today)).toEqual([false, false, false, false, false, false, true]);
  });

  it("scales each day against the busiest one, oldest first, with the week's figures", () => {
    const card = weekCard(
      [
        visit("1", "ana", { joined_at: at(0, 9), here_seconds: 7200 }),
        visit("2", "bo", { joined_at: at(0, 11), here_seconds: 1800 }),
        visit("3", "ana", { joined_at: at(2, 9), here_seconds: 4500 }),
        visit("4", "cy", { joined_at: at(6, 9), here_seconds: 60 }),
        visit("5", "dee", { joined_at: at(7, 9), here_seconds: 9000 }),
      ],
      NOW,
    );
    expect(card.bars.map((b) => [b.letter, b.height, b.label])).toEqual([
      ["F", 4, "1m"],
      ["S", 4, ""],
      ["S", 4, ""],
      ["M", 4, ""],
      ["T", 36, "1h 15m"],
      ["W", 4, ""],
      ["T", 72, "2h 30m"],
    ]);
    expect(card).toMatchObject({ visits: 4, together: "4 h", people: 3 });
  });
});

describe("recently here", () => {
  it("shows each person once, on the day of their latest visit, an open one as here until now", () => {
    const days = recentlyHere(
      [
        visit("1", "ana", { joined_at: at(0, 9), left_at: at(0, 10, 30), here_seconds: 5400 }),
        visit("2", "ana", { joined_at: at(1, 9) }),
        visit("3", "ana", { joined_at: at(3, 9) }),
        visit("4", "bo", { joined_at: at(0, 14), left_at: null, here_seconds: 0 }),
        visit("5", "cy", {
          name: " ",
          is_member: false,
          joined_at: at(1, 8),
          left_at: at(1, 8, 45),
          here_seconds: 2700,
        }),
      ],
      NOW,
    );
    expect(days.map((d) => [d.label, d.rows.map((r) => [r.name, r.span, r.stay])])).toEqual([
      [
        "Today",
        [
          ["bo", "2:00 – now", "Here"],
          ["ana", "9:00 – 10:30", "1h 30m"],
        ],
      ],
      ["Yesterday", [["New quillmoor · left the room", "8:00 – 8:45", "45m"]]],
    ]);
  });
});
