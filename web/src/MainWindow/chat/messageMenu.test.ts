import { describe, expect, it } from "vitest";
import { menuPlacement } from "./MessageMenu";
import { firstName, hasMessageMenu, MESSAGE_MENU_TEXTS } from "./messageMenu";

describe("the message menu's rules", () => {
  it.each([
    ["another's message", { kind: "chat", authorId: "ana" }, true],
    ["the user's own", { kind: "chat", authorId: "me" }, false],
    ["a system line", { kind: "system", authorId: "ana" }, false],
    ["no author", { kind: "chat", authorId: null }, false],
  ] as const)("%s", (_, line, menu) => expect(hasMessageMenu(line, "me")).toBe(menu));

  it.each([
    ["  Ana Lee ", "Ana"],
    ["Ana\tLee", "Ana"],
    ["   ", null],
    [null, null],
  ])("first name of %j is %j", (name, first) => expect(firstName(name)).toBe(first));

  it("words the items and the thanks with the first name, or without one", () => {
    const T = MESSAGE_MENU_TEXTS;
    expect([T.hideMessages("Ana"), T.hidePerson("Ana"), T.thanksText("Ana")]).toEqual([
      "Hide Ana's messages",
      "Hide Ana",
      "A person reads every report. Ana won't be told who sent it.",
    ]);
    expect([T.hideMessages(null), T.hidePerson(null), T.thanksText(null)]).toEqual([
      "Hide their messages",
      "Hide them",
      "A person reads every report. They won't be told who sent it.",
    ]);
    expect([T.trigger("Ana Lee"), T.trigger(null)]).toEqual([
      "More options for Ana Lee's message",
      "More options for this message",
    ]);
  });
});

describe("menuPlacement", () => {
  const size = { width: 200, height: 120 };
  const viewport = { width: 800, height: 600 };
  it.each([
    ["under a trigger, its right edge there", { x: 500, y: 100, align: "end" }, { left: 300, top: 104 }],
    ["at a right-click, its left edge there", { x: 500, y: 100, align: "start" }, { left: 500, top: 104 }],
    ["kept inside the right edge", { x: 790, y: 100, align: "start" }, { left: 592, top: 104 }],
    ["above the point near the bottom", { x: 100, y: 550, align: "start" }, { left: 100, top: 426 }],
    ["kept inside the left edge", { x: 50, y: 100, align: "end" }, { left: 8, top: 104 }],
  ] as const)("%s", (_, anchor, place) => expect(menuPlacement(anchor, size, viewport)).toEqual(place));
});
