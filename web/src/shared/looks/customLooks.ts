// Who has a photo character or a made pet: the page's map from user id to
// their custom look, filled by the looks API.

import type { Look } from "../snapshot";
import type { DrawnPet } from "./characterArt";

export interface CustomLook {
  characterKind: string | null;
  photo: NonNullable<Look["photo"]> | null;
  pet: DrawnPet | null;
}

const custom = new Map<string, CustomLook>();
const listeners = new Set<() => void>();

export function customLook(userId: string): CustomLook | null {
  return custom.get(userId) ?? null;
}

export function setCustomLook(userId: string, value: CustomLook | null): void {
  if (value) custom.set(userId, value);
  else custom.delete(userId);
  for (const listener of [...listeners]) listener();
}

export function customPet(userId: string): DrawnPet | null {
  return custom.get(userId)?.pet ?? null;
}

export function subscribeCustomLooks(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** A person's look with their photo character, when that is what they chose to show. */
export function withPhoto(look: Look | null, entry: CustomLook | null): Look | null {
  if (!look || !entry || entry.characterKind !== "photo" || !entry.photo) return look;
  return { ...look, photo: entry.photo };
}
