import { describe, expect, it } from "vitest";
import {
  activeSession,
  clockText,
  extended,
  FOCUS_LENGTHS,
  focusLine,
  focusSignature,
  joinSession,
  longestOtherFocus,
  minutesFocused,
  minutesLeftRounded,
  msLeft,
  newSession,
  othersFocusing,
  parseFocus,
  trayTitleLine,
  withFocus,
} from "./focus";

const T0 = Date.parse("2025-03-01T10:00:00.000Z");
const iso = (ms: number) => new Date(ms).toISOString();
const min = (n: number) => n * 60_000;

describe("parseFocus", () => {
  it.each([
    ["a timed session", { started: iso(T0), until: iso(T0 + min(25)) }, { started: iso(T0), until: iso(T0 + min(25)) }],
    ["an endless session", { started: iso(T0), until: null }, { started: iso(T0), until: null }],
    ["until equal to started", { started: iso(T0), until: iso(T0) }, { started: iso(T0), until: iso(T0) }],
    ["until before started", { started: iso(T0), until: iso(T0 - 1000) }, null],
    ["an unreadable start", { started: "soon", until: null }, null],
    ["an unreadable until", { started: iso(T0), until: "later" }, null],
    ["a number for until", { started: iso(T0), until: 5 }, null],
    ["not an object", "focus", null],
  ])("%s", (_name, value, expected) => {
    expect(parseFocus(value)).toEqual(expected);
  });
});

describe("session arithmetic", () => {
  it("offers the lengths in order and starts sessions with or without a timer", () => {
    expect(FOCUS_LENGTHS).toEqual([25, 50, 90, 0]);
    expect(newSession(25, T0)).toEqual({ started: iso(T0), until: iso(T0 + min(25)) });
    expect(newSession(0, T0)).toEqual({ started: iso(T0), until: null });
  });

  it("runs until its end, and forever without one", () => {
    const timed = newSession(25, T0);
    expect(activeSession(timed, T0 + min(25) - 1)).toBe(timed);
    expect(activeSession(timed, T0 + min(25))).toBeNull();
    expect(activeSession(newSession(0, T0), T0 + min(10_000))).not.toBeNull();
    expect(activeSession(null, T0)).toBeNull();
  });

  it("extends a timed session by five minutes and leaves an endless one endless", () => {
    expect(extended(newSession(25, T0)).until).toBe(iso(T0 + min(30)));
    const endless = newSession(0, T0);
    expect(extended(endless)).toEqual(endless);
  });

  it("counts the time left, never below zero", () => {
    expect(msLeft(newSession(25, T0), T0 + min(20))).toBe(min(5));
    expect(msLeft(newSession(25, T0), T0 + min(30))).toBe(0);
    expect(msLeft(newSession(0, T0), T0)).toBeNull();
  });

  it.each([
    [61_001, "1:02"],
    [60_000, "1:00"],
    [59_001, "1:00"],
    [5_000, "0:05"],
    [0, "0:00"],
    [min(90), "90:00"],
  ])("clockText(%i) is %s", (ms, text) => {
    expect(clockText(ms)).toBe(text);
  });

  it.each([
    [0, 1],
    [1, 1],
    [min(1), 1],
    [min(1) + 1, 2],
  ])("minutesLeftRounded(%i) is %i", (ms, minutes) => {
    expect(minutesLeftRounded(ms)).toBe(minutes);
  });

  it("writes the focus line", () => {
    expect(focusLine(newSession(0, T0), T0)).toBe("Focusing · No timer");
    expect(focusLine(newSession(25, T0), T0 + 1)).toBe("Focusing · 25:00");
  });

  it("joins someone's session with their end time", () => {
    const theirs = newSession(50, T0);
    expect(joinSession(theirs, T0 + min(10))).toEqual({ started: iso(T0 + min(10)), until: theirs.until });
  });

  it("counts minutes focused, at least one", () => {
    expect(minutesFocused(iso(T0), T0 + 10_000)).toBe(1);
    expect(minutesFocused(iso(T0), T0 + min(24) + 31_000)).toBe(25);
  });

  it("adds the session to a presence payload only when there is one", () => {
    const payload = { user_id: "u", visit_id: "v", state: "seated" as const, at: iso(T0) };
    expect(withFocus(payload, null)).toEqual(payload);
    expect(withFocus(payload, newSession(0, T0))).toEqual({ ...payload, focus: { started: iso(T0), until: null } });
  });
});

describe("others' sessions", () => {
  const presence = {
    me: { focus: newSession(0, T0) },
    ana: { focus: newSession(25, T0) },
    ben: { focus: newSession(50, T0 - min(60)) }, // over
    cy: {},
    dee: { focus: newSession(0, T0) },
  };

  it("lists everyone else whose session still runs", () => {
    expect(
      othersFocusing(presence, "me", T0 + 1)
        .map((e) => e.userId)
        .sort(),
    ).toEqual(["ana", "dee"]);
  });

  it("picks the session that ends last, an endless one beating any timer", () => {
    const running = othersFocusing(presence, "me", T0 + 1);
    expect(longestOtherFocus(running, "me", T0 + 1)?.userId).toBe("dee");
    expect(
      longestOtherFocus(
        running.filter((e) => e.userId !== "dee"),
        "me",
        T0 + 1,
      )?.userId,
    ).toBe("ana");
    expect(longestOtherFocus([{ userId: "me", focus: newSession(0, T0) }], "me", T0)).toBeNull();
  });

  it("signs a set of sessions independently of key order", () => {
    const a = { b: newSession(0, T0), a: newSession(25, T0) };
    expect(focusSignature(a)).toBe(`a:${iso(T0)}:${iso(T0 + min(25))}|b:${iso(T0)}:`);
    expect(focusSignature({ a: a.a, b: a.b })).toBe(focusSignature(a));
  });
});

describe("trayTitleLine", () => {
  it.each([
    ["just the count", [3, null, T0], "3 here"],
    ["stuck people first", [3, null, T0, 1], "✋ 1 stuck · 3 here"],
    [
      "stuck, extra and time left",
      [3, newSession(25, T0), T0 + min(25) - (4 * 60_000 + 5_000), 1, 2],
      "✋ 1 stuck · 3 here · 2 · 4:05",
    ],
    ["an endless session", [2, newSession(0, T0), T0], "2 here · Focusing"],
    ["a finished session adds nothing", [2, newSession(25, T0), T0 + min(26)], "2 here"],
  ] as const)("%s", (_name, args, line) => {
    expect(trayTitleLine(...(args as unknown as Parameters<typeof trayTitleLine>))).toBe(line);
  });
});
