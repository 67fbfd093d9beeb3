import { describe, expect, it } from "vitest";
import {
  errorMessage,
  menuToastText,
  readyVersion,
  reduceUpdate,
  settingsLine,
  type UpdateAction,
  type UpdateState,
} from "./updateState";

const idle: UpdateState = { phase: "idle" };
const checking = (manual: boolean): UpdateState => ({ phase: "checking", manual });
const downloading: UpdateState = { phase: "downloading", version: "0.2.0", percent: 40 };
const ready: UpdateState = { phase: "ready", version: "0.2.0" };
const upToDate: UpdateState = { phase: "upToDate" };
const error: UpdateState = { phase: "error", message: "boom" };
const restarting: UpdateState = { phase: "restarting", version: "0.2.0" };
const all = [idle, checking(true), downloading, ready, upToDate, error, restarting];

describe("reduceUpdate", () => {
  const cases: Array<[string, UpdateState, UpdateAction, UpdateState]> = [
    ["check from idle", idle, { type: "check_started", manual: false }, checking(false)],
    ["check from upToDate", upToDate, { type: "check_started", manual: true }, checking(true)],
    ["check from error", error, { type: "check_started", manual: true }, checking(true)],
    ["check ignored while downloading", downloading, { type: "check_started", manual: true }, downloading],
    ["check ignored while ready", ready, { type: "check_started", manual: false }, ready],
    ["silent nothing found", checking(false), { type: "up_to_date" }, idle],
    ["manual nothing found", checking(true), { type: "up_to_date" }, upToDate],
    [
      "download starts",
      checking(false),
      { type: "download_started", version: "0.2.0" },
      { phase: "downloading", version: "0.2.0", percent: null },
    ],
    ["progress", downloading, { type: "progress", downloaded: 333, total: 1000 }, { ...downloading, percent: 33 }],
    [
      "progress capped",
      downloading,
      { type: "progress", downloaded: 2000, total: 1000 },
      { ...downloading, percent: 100 },
    ],
    [
      "progress without total",
      downloading,
      { type: "progress", downloaded: 10, total: null },
      { ...downloading, percent: null },
    ],
    [
      "progress with zero total",
      downloading,
      { type: "progress", downloaded: 10, total: 0 },
      { ...downloading, percent: null },
    ],
    ["downloaded", downloading, { type: "downloaded" }, ready],
    [
      "manual failure",
      downloading,
      { type: "failed", message: "cut", manual: true },
      { phase: "error", message: "cut" },
    ],
    ["silent failure", checking(false), { type: "failed", message: "cut", manual: false }, idle],
    ["failure ignored when ready", ready, { type: "failed", message: "x", manual: true }, ready],
    ["restarting", ready, { type: "restarting" }, restarting],
    ["restarting ignored when idle", idle, { type: "restarting" }, idle],
    ["downloaded ignored when checking", checking(true), { type: "downloaded" }, checking(true)],
  ];
  it.each(cases)("%s", (_name, from, action, to) => {
    expect(reduceUpdate(from, action)).toEqual(to);
  });
});

describe("texts", () => {
  it("settingsLine for every phase", () => {
    expect(all.map(settingsLine)).toEqual([
      { line: "", button: "Check for updates", busy: false },
      { line: "Checking for updates…", button: null, busy: true },
      { line: "Downloading 0.2.0 · 40%", button: null, busy: true },
      { line: "Version 0.2.0 is ready.", button: "Restart to update", busy: false },
      { line: "You're on the latest version.", button: "Check again", busy: false },
      { line: "Couldn't check for updates. Check your connection and try again.", button: "Try again", busy: false },
      { line: "Restarting…", button: null, busy: true },
    ]);
    expect(settingsLine({ phase: "downloading", version: "0.2.0", percent: null }).line).toBe("Downloading 0.2.0…");
  });

  it("menuToastText for every phase, with and without the app's version", () => {
    expect(all.map((s) => menuToastText(s, "0.1.7"))).toEqual([
      null,
      "Checking for updates…",
      "Downloading 0.2.0…",
      null,
      "You're up to date (0.1.7)",
      "Couldn't check for updates. Check your connection and try again.",
      "Restarting…",
    ]);
    expect(menuToastText(upToDate, null)).toBe("You're up to date");
  });

  it("readyVersion hides a dismissed version only", () => {
    expect(readyVersion(ready, null)).toBe("0.2.0");
    expect(readyVersion(ready, "0.2.0")).toBeNull();
    expect(readyVersion({ phase: "ready", version: "0.3.0" }, "0.2.0")).toBe("0.3.0");
    expect(readyVersion(restarting, null)).toBeNull();
  });

  it("errorMessage", () => {
    expect(errorMessage(new Error("no network"))).toBe("no network");
    expect(errorMessage("the update's signature does not match")).toBe("the update's signature does not match");
    expect(errorMessage({ message: "plain" })).toBe("plain");
    expect(errorMessage(42)).toBe("update failed");
    expect(errorMessage(new Error(""))).toBe("update failed");
  });
});
