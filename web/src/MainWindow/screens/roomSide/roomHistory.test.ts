import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { historyDayLabel, historyDays } from "./roomHistory";

describe("room history", () => {
  it("groups rows into days, then people, in the order met", () => {
    const days = historyDays([
      { day: "2026-12-27", user_id: "ana", item_id: "i1", id: "x1", text: "a", cheers: 2 },
      { day: "2026-12-27", user_id: "ben", item_id: "i2", text: "b" },
      { day: "2026-12-26", user_id: "ana", item_id: "i3", text: "c", cheers: "3" },
      { day: "2026-12-27", user_id: "ana", id: "i4", text: "d", cheers: 0 },
      { user_id: "ana", text: "no day" },
      null,
    ]);
    expect(days).toEqual([
      {
        day: "2026-12-27",
        people: [
          {
            userId: "ana",
            items: [
              { id: "i1", text: "a", cheers: 2 },
              { id: "i4", text: "d", cheers: 0 },
            ],
          },
          { userId: "ben", items: [{ id: "i2", text: "b", cheers: 0 }] },
        ],
      },
      { day: "2026-12-26", people: [{ userId: "ana", items: [{ id: "i3", text: "c", cheers: 0 }] }] },
    ]);
  });
});

describe("history day labels", () => {
  const zone = process.env.TZ;
  // Across both changes in New York: 8 March 2026 has 23 hours, 1 November 25.
  beforeAll(() => {
    process.env.TZ = "America/New_York";
  });
  afterAll(() => {
    process.env.TZ = zone;
  });

  it.each([
    [[2026, 2, 9, 0, 30], "2026-03-09", "Today"],
    [[2026, 2, 9, 0, 30], "2026-03-08", "Yesterday"],
    [[2026, 2, 9, 23, 50], "2026-03-08", "Yesterday"],
    [[2026, 2, 9, 0, 30], "2026-03-07", "Sat, Mar 7"],
    [[2026, 10, 2, 0, 30], "2026-11-01", "Yesterday"],
    [[2026, 10, 1, 23, 30], "2026-10-31", "Yesterday"],
    [[2026, 10, 2, 23, 30], "2026-10-31", "Sat, Oct 31"],
  ] as const)("on %j labels %s as %s", ([y, m, d, h, min], day, label) => {
    expect(new Date(2026, 2, 8, 12).getTimezoneOffset()).toBe(240);
    expect(historyDayLabel(day, new Date(y, m, d, h, min).getTime(), "en-US")).toBe(label);
  });
});
