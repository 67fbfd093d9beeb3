import { describe, expect, it } from "vitest";
import type { FocusSession } from "../../../../shared/focus";
import { focusBarView, focusControl, joinToastText, joinedFrom, lastLengthOf } from "./focusRules";

const T0 = Date.parse("2026-03-01T10:00:00Z");
const iso = (minutes: number) => new Date(T0 + minutes * 60_000).toISOString();

describe("focus last length", () => {
  it.each([
    { stored: null, length: 25 },
    { stored: "50", length: 50 },
    { stored: "90", length: 90 },
    { stored: "0", length: 0 },
    { stored: "45", length: 25 },
    { stored: "", length: 25 },
    { stored: "fifty", length: 25 },
  ])("$stored → $length", ({ stored, length }) => {
    expect(lastLengthOf(stored)).toBe(length);
  });
});

describe("focus bar", () => {
  const buddies = [{ userId: "maya", name: "Maya" }];
  const mine = { started: iso(0), until: iso(50) };

  it.each([
    {
      name: "own timed session",
      mine,
      focusing: {},
      now: T0 + 10 * 60_000,
      view: { name: "Focus", timeText: "40m left", share: 0.8, label: "Focus, 40m left. End focus" },
    },
    {
      name: "minutes round up",
      mine,
      focusing: {},
      now: T0 + 49 * 60_000 + 30_000,
      view: { name: "Focus", timeText: "1m left" },
    },
    {
      name: "no timer",
      mine: { started: iso(0), until: null },
      focusing: {},
      now: T0,
      view: { name: "Focus", timeText: "No timer", timed: false, label: "Focus, no timer. End focus" },
    },
    {
      name: "joined from Maya's earlier session with the same end",
      mine: { started: iso(5), until: iso(50) },
      focusing: { maya: { started: iso(0), until: iso(50) } },
      now: T0 + 5 * 60_000,
      view: { name: "With Maya" },
    },
    {
      name: "a later session with the same end is not a host",
      mine,
      focusing: { maya: { started: iso(3), until: iso(50) } },
      now: T0,
      view: { name: "Focus" },
    },
    {
      name: "another end time is not a host",
      mine: { started: iso(5), until: iso(50) },
      focusing: { maya: { started: iso(0), until: iso(55) } },
      now: T0,
      view: { name: "Focus" },
    },
    {
      name: "an unknown host reads someone",
      mine: { started: iso(5), until: iso(50) },
      focusing: { zed: { started: iso(0), until: iso(50) } },
      now: T0,
      view: { name: "With someone" },
    },
  ] as { name: string; mine: FocusSession; focusing: Record<string, FocusSession>; now: number; view: object }[])(
    "$name",
    ({ mine, focusing, now, view }) => {
      expect(focusBarView(mine, focusing, buddies, "me", now)).toMatchObject(view);
    },
  );

  it("the user's own entry in the map is never the host", () => {
    expect(joinedFrom(mine, { me: { started: iso(-5), until: iso(50) } }, "me")).toBeNull();
  });

  it("join toast texts", () => {
    expect(joinToastText("Maya", { started: iso(0), until: iso(23) }, T0 + 30_000)).toBe(
      "You joined Maya's focus · 23 min left",
    );
    expect(joinToastText(null, { started: iso(0), until: null }, T0)).toBe("You joined someone's focus · no timer");
  });

  it.each([
    { feature: false, seated: true, mine: null, control: "hidden" },
    { feature: true, seated: true, mine: null, control: "start" },
    { feature: true, seated: false, mine: null, control: "hidden" },
    { feature: true, seated: true, mine: { started: iso(0), until: iso(5) }, control: "bar" },
    { feature: true, seated: true, mine: { started: iso(-10), until: iso(-5) }, control: "start" },
  ])("control: feature $feature, seated $seated → $control", ({ feature, seated, mine, control }) => {
    expect(focusControl(feature, seated, mine, T0)).toBe(control);
  });
});
