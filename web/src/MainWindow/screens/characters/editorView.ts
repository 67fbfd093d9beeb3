// The character editor's rules: where it starts, when a change counts, and
// what its buttons say.

import { sameBuilder } from "../../../shared/looks/builderLook";
import { presetLook } from "../../../shared/looks/classicLook";
import type { BuilderLook, Look } from "../../../shared/snapshot";
import { builderLookOf } from "../builder/builderLooks";
import { EDITOR_TEXTS as T } from "./charactersTexts";

export interface EditorStart {
  look: BuilderLook;
  /** False for a user who only has an avatar: untouched until the first choice. */
  ownLook: boolean;
}

/** The user's own look, else their avatar's catalogue look, as a builder look. */
export function editorStart(look: Look | null, avatarId: number | null): EditorStart {
  if (look) return { look: builderLookOf(look), ownLook: true };
  return { look: builderLookOf(avatarId === null ? null : presetLook(avatarId)), ownLook: false };
}

export interface EditorState {
  start: BuilderLook;
  current: BuilderLook;
  touched: boolean;
}

export function isDirty(state: EditorState): boolean {
  return state.touched && !sameBuilder(state.current, state.start);
}

export function editorButtons(state: EditorState, saving: boolean): { cancel: boolean; primary: string } {
  const dirty = isDirty(state);
  return { cancel: dirty && !saving, primary: saving ? T.saving : dirty ? T.save : T.done };
}
