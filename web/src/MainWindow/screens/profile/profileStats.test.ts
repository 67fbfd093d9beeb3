import { describe, expect, it } from "vitest";
import { timeTogether } from "../../people/visitHistory";
import { avatarIdOfKey, readProfileStats } from "./profileStats";
import { compactClock, identityLine, profileScene } from "./profileView";

describe("reading the profile's numbers", () => {
  it("fills what is missing and skips entries that are not objects", () => {
    expect(readProfileStats({ helped: 2, recent_rooms: "none", worked_with: [null, 3, { name: "  " }] })).toEqual({
      helped: 2,
      doneWeek: 0,
      cheers: 0,
      streak: 0,
      rooms: [],
      people: [{ userId: "", name: "Someone", avatarId: 1, seconds: 0, lastAt: null }],
    });
    expect(readProfileStats(["not", "an", "object"]).rooms).toEqual([]);
  });

  it("counts who is here and turns minutes together into seconds", () => {
    const stats = readProfileStats({
      done_this_week: 4,
      cheers_this_week: 3,
      streak_days: 5,
      recent_rooms: [{ room_id: "r", name: "Studio", theme: "tatami", here_now: [{}, {}], last_seen: "" }],
      worked_with: [{ user_id: "b", name: "Ben", avatar_key: "avatar-7", minutes_together: 90 }],
    });
    expect(stats.rooms).toEqual([{ id: "r", name: "Studio", theme: "tatami", here: 2, lastSeen: null }]);
    expect(stats.people[0]).toMatchObject({ avatarId: 7, seconds: 5400 });
    expect(timeTogether(stats.people[0]!.seconds)).toBe("1h 30m");
  });

  it.each([
    ["avatar-7", 7],
    ["avatar-12", 12],
    ["avatar-123", 1],
    ["head-7", 1],
    [null, 1],
  ])("the avatar key %j gives head %i", (key, want) => {
    expect(avatarIdOfKey(key)).toBe(want);
  });
});

describe("the profile's scene and identity", () => {
  it.each([
    ["the cover theme first", "space_deck", "tatami", "space_deck"],
    ["the room's theme without a cover", null, "tatami", "tatami"],
    ["the greenhouse without either", null, null, "greenhouse"],
    ["the greenhouse for an unknown theme", "moon_base", "tatami", "greenhouse"],
  ])("%s", (_name, cover, room, want) => {
    expect(profileScene(cover, room)).toBe(want);
  });

  it("writes the clock compactly in a zone", () => {
    const at = new Date(Date.UTC(2026, 2, 10, 8, 5));
    expect(compactClock(at, "UTC")).toBe("8:05a");
    expect(compactClock(at, "Asia/Kolkata")).toBe("1:35p");
    expect(identityLine("Designer", "8:05a")).toBe("Designer · 8:05a");
    expect(identityLine("", "8:05a")).toBe("8:05a");
  });
});
