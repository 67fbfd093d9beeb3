import { afterEach, describe, expect, it, vi } from "vitest";
import { announceInboxChange } from "../../../shared/notify/desktopNotify";
import { raisePageEvent } from "../../../shared/pageEvents";
import type { PeopleSummary } from "../../../shared/inbox/inboxRows";
import { UnreadCounter } from "./unreadCount";

const summary = (unreadNotifications: number): PeopleSummary => ({
  crewInvites: 0,
  quillmoorRequests: 0,
  helpRequests: 0,
  newRarederuza: 0,
  unreadNotifications,
});
const flush = () => new Promise((r) => setTimeout(r, 0));

function counting() {
  let next: number | Error = 3;
  const getPeopleSummary = vi.fn(async () => {
    if (next instanceof Error) throw next;
    return summary(next);
  });
  const ticks: (() => unknown)[] = [];
  const counter = new UnreadCounter({ getPeopleSummary });
  const stop = counter.start({ register: (run) => (ticks.push(run), () => {}) });
  return { counter, stop, getPeopleSummary, ticks, answer: (v: number | Error) => (next = v) };
}

let stops: (() => void)[] = [];
afterEach(() => {
  for (const stop of stops) stop();
  stops = [];
});

describe("the unread counter", () => {
  it.each([
    ["the minute's poll", (c: ReturnType<typeof counting>) => c.ticks.forEach((t) => t())],
    ["a changed inbox", () => raisePageEvent("rarederuza:inbox-changed")],
    ["changed rarederuza", () => raisePageEvent("rarederuza:rarederuza-changed")],
    ["a row of the live inbox", () => announceInboxChange()],
  ])("reads the count again on %s", async (_, trigger) => {
    const c = counting();
    stops.push(c.stop);
    await flush();
    expect(c.counter.read().count).toBe(3);
    c.answer(150);
    trigger(c);
    await flush();
    expect(c.counter.read().count).toBe(150);
  });

  it("bumps the version only for the live inbox, and keeps the last count when a read fails", async () => {
    const c = counting();
    stops.push(c.stop);
    await flush();
    raisePageEvent("rarederuza:inbox-changed");
    expect(c.counter.read().version).toBe(0);
    c.answer(new Error("offline"));
    announceInboxChange();
    await flush();
    expect(c.counter.read()).toEqual({ count: 3, version: 1 });
  });

  it("lets a count set from a list win over a read still on its way", async () => {
    const c = counting();
    stops.push(c.stop);
    c.counter.setCount(7);
    await flush();
    expect(c.counter.read().count).toBe(7);
  });

  it("stops following when stopped", async () => {
    const c = counting();
    await flush();
    c.stop();
    const calls = c.getPeopleSummary.mock.calls.length;
    announceInboxChange();
    raisePageEvent("rarederuza:inbox-changed");
    await flush();
    expect(c.getPeopleSummary.mock.calls.length).toBe(calls);
  });
});
