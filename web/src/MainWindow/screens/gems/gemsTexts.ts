// The Store's, the collection's and "Your characters"' own texts.

import type { Product } from "../../gems/gemProducts";

export const STORE_TEXTS = {
  title: "Store",
  madeFromPhoto: "Make it from a photo",
  gems: "gems",
  balanceLabel: (available: number | null) => (available === null ? "Gems" : `${available} gems`),
  payLine: "Pay only if you keep it. Leave at the preview and your gems come back.",
  finePrint: "Always free: build your own character, ten room themes, 67 decor items.",
  tileCost: (cost: number) => `${cost} gems`,
} as const;

export const TILE_TEXTS: Readonly<Record<Product, { name: string; description: string }>> = {
  character: { name: "Photo character", description: "Your selfie becomes your character, with five poses." },
  pet: { name: "Pet from a photo", description: "Your cat or dog, drawn into the room, sitting by your desk." },
  room: {
    name: "Room from a photo",
    description: "Any place you love becomes your room. Indoor or outdoor follows the photo.",
  },
  item: { name: "Item from a photo", description: "Your car, your plant, your favourite thing, drawn into the room." },
};

export const COLLECTION_TEXTS = {
  title: "Your collection",
  characters: "Your characters",
  you: "You",
  pet: "Pet",
  yourPet: "Your pet",
  room: "Room",
  item: "Item",
  inUse: "In use",
  use: "Use",
  describeUse: (label: string) => `Use ${label}`,
  failed: "Your collection didn't load.",
} as const;

export const CHARACTERS_TEXTS = {
  back: "← Gems",
  title: "Your characters",
  photoCharacter: "Photo character",
  photoMade: (made: string) => (made ? `Photo character · made ${made}` : "Photo character"),
  built: "Built character",
  builtLine: "Free · made in onboarding",
  yourPet: "Your pet",
  petMade: (made: string) => (made ? `Pet · made ${made}` : "Pet"),
  inUse: "In use",
  use: "Use",
  more: "More",
  deletePhoto: "Delete photo character",
  deletePet: "Delete pet",
  note: "Pick the character your room sees. Your built character is always free.",
  dialogLabel: "Delete",
  photoQuestion: "Delete this character?",
  photoWarning:
    "It's removed from every room within a minute, and your built character comes back. Gems spent on it are not refunded.",
  petQuestion: "Delete this pet?",
  petWarning: "It's removed from every room within a minute. Gems spent on it are not refunded.",
  keep: "Keep it",
  failed: "Your characters didn't load.",
} as const;

export const GEMS_TEXTS = {
  title: "Gems",
  historyTitle: "Gems › History",
  backToSettings: "← Settings",
  back: "← Gems",
  madeFromPhoto: "Make it from a photo",
  start: "Start",
  placeholder: "Placeholder, not a photo",
  selfie: "Selfie",
  before: (name: string) => `${name}: a photo before`,
  after: (name: string) => `${name}: drawn after`,
  short: (n: number) => `${n} more gems needed`,
  left: (n: number) => `You'd have ${n} left`,
  collection: "Your collection",
  characters: "Your characters",
  you: "You",
  pet: "Pet",
  collectionFailed: "Your collection didn't load.",
  ghosts: ["Character", "Pet", "Room", "Item"],
  nothingYet: "Nothing here yet. Make your first one.",
  makeFirst: "Make your first",
  examples: "Made in Rarederuza",
  examplesCaption: "Examples from our tests",
  exampleCar: "A snowy cabin with a drawn car",
  exampleCharacter: "A room photo with a drawn character at work",
  recent: "Recent",
  seeAll: "See all",
  historyFailed: "History didn't load.",
  noGems: "No gems yet.",
  loading: "Loading…",
  filter: "Filter history",
  all: "All",
  spent: "Spent",
  nothingHere: "Nothing here yet.",
  today: "Today",
} as const;

export const RIBBONS: Readonly<Record<Product, string>> = {
  character: "Character",
  pet: "Pet",
  room: "Room",
  item: "Item",
};
