// What decorate mode says.

import { DECOR_LIMIT } from "../../decor/limits";

export const DECORATE_TEXTS = {
  toolbar: "Decorate",
  done: "Done",
  remove: "Remove",
  removeThing: (name: string) => `Remove ${name}`,
  resize: "Drag to resize",
  rail: "Decor catalog",
  count: (count: number) => `${count}/${DECOR_LIMIT}`,
  full: "Remove one to add more.",
  drag: "Drag an item onto the floor.",
  yourItems: "Your items",
  create: "Make from a photo",
  cost: (cost: number) => `${cost} gems`,
  noItems: "Items you make in this room show up here.",
  baseItems: "Base items",
  delete: "Delete",
  deleteItem: (name: string) => `Delete ${name}`,
  deleteQuestion: (name: string) => `Delete "${name}"? It comes out of the room too.`,
  cancel: "Cancel",
  decorateRoom: "Decorate room",
} as const;
