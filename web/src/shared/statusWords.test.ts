import { describe, expect, it } from "vitest";
import { buddyTag, nameTag, nameTagLabel, plateParts, validZone } from "./nameTags";
import type { Buddy } from "./snapshot";
import {
  awayText,
  bubbleLine,
  capsWord,
  durationText,
  figureLabel,
  justSat,
  pillWord,
  spokenWord,
  topRows,
  toneOf,
} from "./statusWords";
import { makeBuddy } from "../testing/factories";

const buddy = (over: Partial<Buddy> = {}): Buddy => makeBuddy({ userId: "u", name: "Maya", ...over });

describe("status words", () => {
  it("gives a working buddy who focuses with 2.2 minutes left the focus tone and its pill word", () => {
    const b = buddy({ focusing: true });
    expect(toneOf(b)).toBe("focus");
    expect(pillWord(b, 2.2)).toBe("FOCUSING · 3 MIN LEFT");
    expect(pillWord(b)).toBe("FOCUSING");
    expect(pillWord(buddy())).toBe("WORKING");
  });

  it.each([
    [{ status: "needs_hand" as const }, "STUCK ON", "Stuck on"],
    [{ status: "away" as const, focusing: true }, "AWAY", "Away"],
    [{ status: "working" as const, focusing: true, focusMinutesLeft: 0.4 }, "FOCUS · 1m", "Focusing, 1 minute left"],
    [{ status: "working" as const, focusing: true, focusMinutesLeft: 9.1 }, "FOCUS · 10m", "Focusing, 10 minutes left"],
    [{ status: "working" as const }, null, null],
  ])("words for %o", (input, caps, spoken) => {
    expect(capsWord(input)).toBe(caps);
    expect(spokenWord(input)).toBe(spoken);
  });

  it.each([
    [{ status: "celebrating" as const, text: "  " }, null],
    [{ status: "celebrating" as const, text: "shipped" }, "🎉 shipped"],
    [{ status: "working" as const, text: "" }, "Getting started"],
    [{ status: "working" as const, text: "", focusing: true }, "🎧 Deep work"],
    [{ status: "working" as const, text: "essay", focusing: true, minutesLeft: 4.5 }, "🎧 5m · essay"],
    [{ status: "away" as const, text: "lunch" }, null],
  ])("bubble line for %o", (input, line) => expect(bubbleLine(input)).toBe(line));

  it.each([
    [59.9, "59 min"],
    [125, "2 h 5 min"],
    [0.3, "1 min"],
    [120, "2 h"],
  ])("durationText(%s)", (m, text) => expect(durationText(m)).toBe(text));

  it("labels figures, away times and fresh arrivals", () => {
    expect(figureLabel(buddy({ isMe: true, status: "needs_hand", text: "css" }))).toBe("You · stuck · css");
    expect(figureLabel(buddy({ name: "  " }))).toBe("Someone · working");
    const now = Date.parse("2025-03-03T10:00:00Z");
    expect(awayText("2025-03-03T09:58:30Z", now)).toBe("Away 1 min");
    expect(awayText(null, now)).toBe("Away");
    expect(justSat(buddy({ visitJoinedAt: "2025-03-03T09:56:00Z" }), now)).toBe(true);
    expect(justSat(buddy({ visitJoinedAt: "2025-03-03T10:01:00Z" }), now)).toBe(false);
    expect(justSat(buddy({ visitJoinedAt: "2025-03-03T09:54:00Z" }), now)).toBe(false);
  });

  it("ends the top rows of 7 with 'and 2 more working' when the rest all work, and sorts by tone", () => {
    const list = [
      buddy({ userId: "w1" }),
      buddy({ userId: "a", status: "away" }),
      buddy({ userId: "s", status: "needs_hand" }),
      buddy({ userId: "f", focusing: true }),
      buddy({ userId: "c", status: "celebrating" }),
      buddy({ userId: "w2" }),
      buddy({ userId: "w3" }),
    ];
    const top = topRows(list);
    expect(top.rows.map((b) => b.userId)).toEqual(["s", "c", "f", "w1", "w2"]);
    expect(top.more).toBe("and 2 more");
    const sixWorkers = [buddy({ status: "needs_hand" }), ...Array.from({ length: 6 }, () => buddy())];
    expect(topRows(sixWorkers).more).toBe("and 2 more working");
  });
});

describe("name tags", () => {
  it("shows no time for UTC-like or unknown zones", () => {
    for (const z of ["Etc/UTC", "gmt", "Z", "", "Mars/Base"]) expect(validZone(z)).toBe(false);
    expect(nameTag({ name: "Leo", timeZone: "Etc/UTC", now: 0 }, 200)).toMatchObject({ time: null, daytime: null });
  });

  it("shows a moon at 19:00 and a sun at 18:30, in short or long form by width", () => {
    const at = (hhmm: string) => Date.parse(`2025-01-15T${hhmm}:00Z`); // London is on UTC in January
    expect(nameTag({ name: "Maya", timeZone: "Europe/London", now: at("19:00") }, 200)).toMatchObject({
      time: "7:00 PM",
      daytime: false,
      type: { fontPx: 12.5 },
    });
    expect(nameTag({ name: "Maya", timeZone: "Europe/London", now: at("18:30") }, 100)).toMatchObject({
      time: "6:30p",
      daytime: true,
      type: { fontPx: 10.5 },
    });
    const tag = buddyTag(buddy({ isMe: true, timeZone: "Europe/London", profession: "Developer" }), at("09:05"));
    expect(tag).toMatchObject({ name: "You", twoLine: true, type: { fontPx: 12.5, shortTime: false } });
    expect(nameTagLabel(tag)).toBe("You · 9:05 AM · Developer");
    expect(plateParts("Maya · stuck · css")).toEqual({ name: "Maya", rest: "stuck · css", state: true });
    expect(plateParts("Maya")).toEqual({ name: "Maya", rest: null, state: false });
  });
});
