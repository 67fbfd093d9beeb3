import { describe, expect, it } from "vitest";
import type { BuilderLook } from "../../../shared/snapshot";
import { presetLook } from "../../../shared/looks/classicLook";
import { builderLookOf, lookOfBuilder } from "../builder/builderLooks";
import { editorButtons, editorStart, isDirty, type EditorState } from "./editorView";

const BOB: BuilderLook = { style: "f-bob", skin: "tan", hair: "black", eye: "brown" };
const WAVY: BuilderLook = { ...BOB, style: "f-wavy" };

describe("the editor's dirty rule and buttons", () => {
  it.each<[string, EditorState, boolean, { cancel: boolean; primary: string }]>([
    ["untouched", { start: BOB, current: BOB, touched: false }, false, { cancel: false, primary: "Done" }],
    ["touched, then back to the start", { start: BOB, current: BOB, touched: true }, false, { cancel: false, primary: "Done" }],
    ["changed", { start: BOB, current: WAVY, touched: true }, false, { cancel: true, primary: "Save" }],
    ["saving", { start: BOB, current: WAVY, touched: true }, true, { cancel: false, primary: "Saving…" }],
  ])("%s", (_case, state, saving, buttons) => {
    expect(editorButtons(state, saving)).toEqual(buttons);
  });

  it("counts an avatar-only user's first choice of the start look as no change", () => {
    const start = editorStart(null, 4);
    expect(start.ownLook).toBe(false);
    expect(isDirty({ start: start.look, current: start.look, touched: true })).toBe(false);
  });

  it("starts from the user's own look when there is one", () => {
    expect(editorStart(lookOfBuilder(WAVY), 4)).toEqual({ look: WAVY, ownLook: true });
    // Without one, the avatar's look: not the default builder look.
    expect(editorStart(null, 4).look).toEqual(builderLookOf(presetLook(4)));
    expect(editorStart(null, 4).look).not.toEqual(editorStart(null, 7).look);
  });
});
