import { describe, expect, it } from "vitest";
import { buildCalendar, calendarUid, foldLine } from "./calendar";
import { bothFree, keptStart, pickAt } from "./overlaps";

const hm = (h: number, m = 0) => h * 60 + m;
const R = (a: number, b: number) => ({ start: a, end: b });
const piece = (a: number, b: number, passed = false) => ({ start: a, end: b, rangeId: "r", passed });

describe("overlaps", () => {
  it("meets on the grid, after now + 5, for at least one session", () => {
    const pieces = [piece(hm(9), hm(12)), piece(hm(14), hm(16), true), piece(hm(17), hm(18))];
    const own = [R(hm(9, 10), hm(11, 50)), R(hm(14), hm(19))];
    expect(bothFree(pieces, own, hm(8), 60)).toEqual([R(hm(9, 30), hm(11, 30)), R(hm(17), hm(18))]);
    expect(bothFree(pieces, own, hm(10, 10), 60)).toEqual([R(hm(10, 30), hm(11, 30)), R(hm(17), hm(18))]);
    expect(bothFree(pieces, own, hm(8), 90)).toEqual([R(hm(9, 30), hm(11, 30))]);
  });

  it.each([
    ["kept while its block fits", hm(10), [R(hm(9, 30), hm(11))], hm(10)],
    ["moves to the start when it no longer fits", hm(10), [R(hm(9, 30), hm(10, 30))], hm(9, 30)],
    ["none picked takes the first", null, [R(hm(13), hm(15)), R(hm(16), hm(17))], hm(13)],
    ["no overlaps, no start", hm(10), [], null],
  ])("%s", (_name, start, overlaps, expected) => {
    expect(keptStart(start, overlaps, 60)).toBe(expected);
  });

  it.each([
    ["10:40 picks 10:00", hm(10, 40), hm(10)],
    ["11:50 picks 11:00", hm(11, 50), hm(11)],
    ["9:05 stays at the overlap's start", hm(9, 5), hm(9)],
    ["outside picks nothing", hm(12, 10), null],
  ])("%s", (_name, minute, expected) => {
    expect(pickAt(minute, [R(hm(9), hm(12))], 60)).toBe(expected);
  });
});

describe("calendar file", () => {
  const start = Date.UTC(2026, 2, 11, 9, 0);
  const now = Date.UTC(2026, 2, 10, 8, 15, 30);

  it("writes the event with escaped texts and CR LF lines", () => {
    const text = buildCalendar(
      {
        uid: "5f1c2d3e-aaaa-4bbb-8ccc-1234567890ab",
        startMs: start,
        minutes: 60,
        senderFirstName: "Dana",
        roomName: "Plants, tea; and \\ light",
        description: "Bring tea\nand a plan",
      },
      now,
    );
    expect(text).toBe(
      [
        "BEGIN:VCALENDAR",
        "VERSION:2.0",
        "PRODID:-//Rarederuza//Friend invite//EN",
        "CALSCALE:GREGORIAN",
        "METHOD:PUBLISH",
        "BEGIN:VEVENT",
        "UID:5f1c2d3e-aaaa-4bbb-8ccc-1234567890ab@rarederuza",
        "DTSTAMP:20260310T081530Z",
        "DTSTART:20260311T090000Z",
        "DTEND:20260311T100000Z",
        "SUMMARY:Cowork with Dana on Rarederuza",
        "LOCATION:Plants\\, tea\\; and \\\\ light on Rarederuza",
        "DESCRIPTION:Bring tea\\nand a plan",
        "BEGIN:VALARM",
        "ACTION:DISPLAY",
        "DESCRIPTION:Cowork starts soon",
        "TRIGGER:-PT10M",
        "END:VALARM",
        "END:VEVENT",
        "END:VCALENDAR",
        "",
      ].join("\r\n"),
    );
  });

  it("folds a long room name at 75 octets without splitting a character", () => {
    const room = `${"Grüne Stube ".repeat(6)}über dem Hof`;
    const text = buildCalendar({ uid: "u", startMs: start, minutes: 30, senderFirstName: "Dana", roomName: room }, now);
    const location = text.split("\r\n").findIndex((l) => l.startsWith("LOCATION:"));
    const lines = text.split("\r\n");
    const folded = [
      lines[location]!,
      ...lines.slice(location + 1).filter((_, i, all) => all.slice(0, i + 1).every((l) => l.startsWith(" "))),
    ];
    expect(folded.length).toBeGreaterThan(1);
    const enc = new TextEncoder();
    for (const line of folded) expect(enc.encode(line).length).toBeLessThanOrEqual(75);
    expect(folded.map((l, i) => (i === 0 ? l : l.slice(1))).join("")).toBe(`LOCATION:${room} on Rarederuza`);
    expect(
      foldLine("ü".repeat(40))
        .split("\r\n ")
        .map((l) => enc.encode(l).length),
    ).toEqual([74, 6]);
  });

  it("takes the session's id for the UID, else the token's first 16 characters", () => {
    expect(calendarUid("s-1", "A".repeat(43))).toBe("s-1");
    expect(calendarUid(null, "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFG")).toBe("abcdefghijklmnop");
  });
});
