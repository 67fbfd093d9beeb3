import { expect, it } from "vitest";
import { confirmCheer, failCheer, shownCheer, startCheer } from "./optimisticCheer";

it("shows a cheer at once, keeps it on success and puts it back on failure", () => {
  const before = { cheeredByMe: false, cheerNames: ["Ana"] };
  const started = startCheer(before);
  expect(started).toEqual({
    before,
    shown: { cheeredByMe: true, cheerNames: ["Ana", "You"] },
    pending: true,
    error: null,
  });
  expect(confirmCheer(started)).toMatchObject({ shown: { cheeredByMe: true }, pending: false });
  expect(failCheer(started, "offline")).toEqual({ before, shown: before, pending: false, error: "offline" });
  expect(shownCheer(started, before)).toBe(started.shown);
  expect(shownCheer(null, before)).toBe(before);
});

it("takes the user's name off when the cheer is turned off", () => {
  const on = { cheeredByMe: true, cheerNames: ["Ana", "You", "Ben"] };
  expect(startCheer(on).shown).toEqual({ cheeredByMe: false, cheerNames: ["Ana", "Ben"] });
  expect(startCheer({ cheeredByMe: true, cheerNames: ["Mia"] }, "Mia").shown.cheerNames).toEqual([]);
});
