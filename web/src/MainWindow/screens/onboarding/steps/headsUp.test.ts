import { describe, expect, it, vi } from "vitest";
import { allowHeadsUps, type HeadsUpDeps } from "./headsUp";

function deps(permission: () => Promise<boolean>, setHeadsUp: () => Promise<void> = async () => {}) {
  const done: string[] = [];
  const given: HeadsUpDeps = {
    requestPermission: vi.fn(async () => {
      done.push("ask");
      return permission();
    }),
    turnOnNotifications: vi.fn(() => void done.push("notifications on")),
    setHeadsUp: vi.fn(async (on: boolean) => {
      done.push(`heads-up ${on}`);
      return setHeadsUp();
    }),
    next: vi.fn(() => void done.push("next")),
  };
  return { given, done };
}

describe("the notify step's Continue", () => {
  it.each<[string, () => Promise<boolean>, string[]]>([
    [
      "granted: the desktop notifications go on",
      async () => true,
      ["ask", "notifications on", "heads-up true", "next"],
    ],
    [
      "refused: they stay as they are; heads-ups are asked for anyway",
      async () => false,
      ["ask", "heads-up true", "next"],
    ],
    ["no answer counts as refused", () => Promise.reject(new Error("no shell")), ["ask", "heads-up true", "next"]],
  ])("%s", async (_, permission, want) => {
    const { given, done } = deps(permission);
    await allowHeadsUps(given);
    expect(done).toEqual(want);
  });

  it("goes on when the backend refuses the heads-up", async () => {
    const { given, done } = deps(
      async () => true,
      () => Promise.reject(new Error("offline")),
    );
    await allowHeadsUps(given);
    expect(done).toEqual(["ask", "notifications on", "heads-up true", "next"]);
  });
});
