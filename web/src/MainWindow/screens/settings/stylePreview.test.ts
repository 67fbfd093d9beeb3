import { describe, expect, it } from "vitest";
import type { Buddy } from "../../../shared/snapshot";
import { makeBuddy } from "../../../testing/factories";
import { contentBox, previewFit, previewLayout, previewPeople, PREVIEW_SIZE, SAMPLE_PEOPLE } from "./stylePreview";

const names = (people: readonly Buddy[]) => people.map((b) => b.name);
const me = makeBuddy({ userId: "me", name: "Dana", isMe: true, status: "working" });
const person = (name: string, status: Buddy["status"], focusing = false) =>
  makeBuddy({ userId: name.toLowerCase(), name, status, focusing });

describe("who sits in the previews", () => {
  it.each<[string, Buddy[], boolean, string[]]>([
    ["an empty room shows the five samples, You last", [], true, ["Ren", "Mia", "Ana", "Theo", "You"]],
    ["with show me off the sample You is dropped", [], false, ["Ren", "Mia", "Ana", "Theo"]],
    ["the user alone still gets the samples", [me], true, ["Ren", "Mia", "Ana", "Theo", "You"]],
    [
      "others by tone, the user last",
      [person("Away", "away"), me, person("Win", "celebrating"), person("Stuck", "needs_hand")],
      true,
      ["Stuck", "Win", "Away", "Dana"],
    ],
    [
      "five at most, the user's place kept",
      [1, 2, 3, 4, 5, 6].map((n) => person(`W${n}`, "working")).concat([me]),
      true,
      ["W1", "W2", "W3", "W4", "Dana"],
    ],
    [
      "five others without the user",
      [person("F", "working", true), ...[1, 2, 3, 4, 5].map((n) => person(`W${n}`, "working")), me],
      false,
      ["F", "W1", "W2", "W3", "W4"],
    ],
  ])("%s", (_name, buddies, showMe, expected) => {
    expect(names(previewPeople(buddies, showMe))).toEqual(expected);
  });

  it("keeps the samples as written", () => {
    expect(SAMPLE_PEOPLE.map((b) => [b.name, b.avatarId, b.status, b.text, b.focusing, b.isMe])).toEqual([
      ["Ren", 3, "needs_hand", "Exports time out", false, false],
      ["Mia", 6, "celebrating", "Shipped the beta", false, false],
      ["Ana", 9, "working", "Pricing page", true, false],
      ["Theo", 2, "working", "Onboarding emails", false, false],
      ["You", 5, "working", "Writing the launch post", false, true],
    ]);
  });
});

describe("fitting a layout into its card", () => {
  it.each([
    ["a wide box halves", { x: 0, y: 0, w: 232, h: 40 }, 0.5],
    ["a tall box fits its height", { x: 10, y: 10, w: 60, h: 124 }, 0.5],
    ["a small box is never enlarged", { x: 0, y: 0, w: 50, h: 20 }, 1],
  ])("%s", (_name, box, scale) => {
    const fit = previewFit(box);
    expect(fit.scale).toBeCloseTo(scale);
    // The box's centre lands on the card's centre.
    expect(fit.left + (box.x + box.w / 2) * fit.scale).toBeCloseTo(PREVIEW_SIZE.width / 2);
    expect(fit.top + (box.y + box.h / 2) * fit.scale).toBeCloseTo(PREVIEW_SIZE.height / 2);
  });

  it("takes the pill for bar and stack, and the figures with bubbles for desks", () => {
    const people = previewPeople([], true);
    for (const style of ["bar", "stack"] as const) {
      const layout = previewLayout(style, people, "small", null);
      expect(contentBox(layout)).toEqual(layout.pill);
      expect(layout.actions.map((a) => a.action).sort()).toEqual(["focus", "help"]);
    }
    const bar = previewLayout("bar", people, "small", null);
    expect(bar.label?.text).toBe("Your room");
    const desk = previewLayout("desk", people, "small", "Night Owls");
    const box = contentBox(desk);
    for (const r of [...desk.items, ...desk.bubbles]) {
      expect(r.x).toBeGreaterThanOrEqual(box.x);
      expect(r.y).toBeGreaterThanOrEqual(box.y);
      expect(r.x + r.w).toBeLessThanOrEqual(box.x + box.w);
      expect(r.y + r.h).toBeLessThanOrEqual(box.y + box.h);
    }
    expect(desk.actions).toEqual([]);
    expect(contentBox(previewLayout("desk", [], "small", null))).toMatchObject({ x: 0, y: 0 });
  });
});
