import { describe, expect, it } from "vitest";
import { menuHeight, menuItems, type MenuState } from "./menuItems";

const base: MenuState = { updateReady: false, unread: 0, myPose: "working", mySeat: "seated", busy: false };
const ids = (state: MenuState) => menuItems(state).map((i) => i.id);
const label = (state: MenuState, id: string) =>
  menuItems(state).find((i) => i.id === id && "label" in i) as { label: string } | undefined;

describe("overlay menu", () => {
  it.each<[string, Partial<MenuState>, string[], number]>([
    [
      "seated, nothing pending",
      {},
      ["status", "hand", "stand", "div-look", "size", "style", "div-widget", "reset", "hide", "open"],
      304,
    ],
    [
      "update ready and unread chat",
      { updateReady: true, unread: 3 },
      [
        "update",
        "open_chat",
        "status",
        "hand",
        "stand",
        "div-look",
        "size",
        "style",
        "div-widget",
        "reset",
        "hide",
        "open",
      ],
      364,
    ],
    [
      "engine busy hides stand up",
      { busy: true },
      ["status", "hand", "div-look", "size", "style", "div-widget", "reset", "hide", "open"],
      274,
    ],
    [
      "not at a desk",
      { mySeat: "out" },
      ["status", "hand", "div-look", "size", "style", "div-widget", "reset", "hide", "open"],
      274,
    ],
  ])("%s", (_name, patch, expected, height) => {
    const state = { ...base, ...patch };
    expect(ids(state)).toEqual(expected);
    expect(menuHeight(state)).toBe(height);
  });

  it("names the hand item by the pose and labels the choices", () => {
    expect(label(base, "hand")?.label).toBe("I'm stuck");
    expect(label({ ...base, myPose: "need_hand" }, "hand")?.label).toBe("No longer stuck");
    const items = menuItems(base);
    const size = items.find((i) => i.id === "size");
    const style = items.find((i) => i.id === "style");
    expect(size && "choices" in size && size.choices.map((c) => c.label)).toEqual(["Compact", "Standard", "Expanded"]);
    expect(style && "choices" in style && style.choices.map((c) => c.label)).toEqual(["Desks", "Bar", "Stack"]);
    expect(label({ ...base, updateReady: true }, "update")?.label).toBe("Update ready · Restart");
  });
});
