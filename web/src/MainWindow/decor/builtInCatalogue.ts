// The decor catalogue the program carries: what a room can be decorated with
// before (or without) the published catalogue. The art pipeline draws every
// item's picture from this table too, at its size.

import type { RoomTheme } from "../../shared/roomPictures.ts";

export type DecorAnchor = "floor" | "wall-floor";
export type DecorLayer = "object" | "under";

export interface CatalogueItem {
  key: string;
  name: string;
  category: string;
  /** Width as a fraction of a desk sprite's width. */
  width: number;
  /** Picture size in pixels. */
  widthPx: number;
  heightPx: number;
  /** Themes the item is offered in. */
  rooms: string[];
  /** "core", "pack:<theme>" or "custom". */
  pack: string;
  anchor: DecorAnchor;
  layer: DecorLayer;
}

export interface Catalogue {
  version: string;
  unitPx: number;
  items: CatalogueItem[];
}

export const CATALOGUE_VERSION = "v1";
/** Picture pixels per desk width in the built-in catalogue. */
export const UNIT_PX = 240;

/** The catalogue's own theme order. */
export const DECOR_THEMES = [
  "snowy_cabin",
  "greenhouse",
  "neon_city",
  "tatami",
  "seaside_hut",
  "space_deck",
  "sky_cafe",
  "nyc_highrise",
  "spell_hall",
  "fleet_deck",
] as const satisfies readonly RoomTheme[];

type Offer = "all" | "noShips" | "noTraditional";
// Core items skip either the two ship themes or the two traditional ones.
const LEFT_OUT: Record<Offer, readonly string[]> = {
  all: [],
  noShips: ["space_deck", "fleet_deck"],
  noTraditional: ["tatami", "spell_hall"],
};

type CoreRow = [
  key: string,
  name: string,
  category: string,
  width: number,
  heightPx: number,
  anchor: DecorAnchor,
  offer: Offer,
];
type PackRow = [
  key: string,
  name: string,
  category: string,
  width: number,
  heightPx: number,
  anchor: DecorAnchor,
  layer?: DecorLayer,
];

const CORE: readonly CoreRow[] = [
  ["ficus", "Ficus", "plant", 0.55, 303, "floor", "all"],
  ["bonsai", "Bonsai", "plant", 0.3, 87, "floor", "noShips"],
  ["monstera", "Monstera basket", "plant", 0.45, 134, "floor", "all"],
  ["plant_stand", "Trailing plant stand", "plant", 0.4, 250, "floor", "noShips"],
  ["beanbag", "Bean bag", "seating", 0.65, 135, "floor", "all"],
  ["hammock_chair", "Hammock chair", "seating", 0.75, 230, "floor", "noShips"],
  ["gaming_chair", "Gaming chair", "seating", 0.55, 241, "floor", "noTraditional"],
  ["floor_cushions", "Floor cushions and low table", "seating", 0.95, 84, "floor", "noShips"],
  ["floor_lamp", "Floor lamp", "lighting", 0.25, 169, "floor", "all"],
  ["lava_lamp", "Lava lamp", "lighting", 0.2, 144, "floor", "noTraditional"],
  ["neon_sign", "Neon icon sign", "lighting", 0.45, 212, "floor", "noTraditional"],
  ["fairy_lights", "Fairy light tree", "lighting", 0.45, 267, "floor", "all"],
  ["arcade", "Retro arcade cabinet", "fun", 0.55, 264, "wall-floor", "noTraditional"],
  ["punching_bag", "Punching bag", "fun", 0.45, 266, "floor", "noTraditional"],
  ["basketball_hoop", "Mini basketball hoop", "fun", 0.5, 335, "floor", "noTraditional"],
  ["robot_vacuum", "Robot vacuum", "fun", 0.45, 44, "floor", "noTraditional"],
  ["vinyl_player", "Vinyl player", "tech-retro", 0.5, 243, "floor", "noShips"],
  ["mini_fridge", "Mini fridge", "tech-retro", 0.35, 132, "wall-floor", "noTraditional"],
  ["coffee_cart", "Coffee cart", "tech-retro", 0.65, 303, "floor", "noShips"],
  ["whiteboard", "Whiteboard on easel", "wall-leaning", 0.7, 311, "wall-floor", "noTraditional"],
  ["bookshelf", "Bookshelf", "wall-leaning", 0.75, 306, "wall-floor", "noShips"],
  ["cat_tree", "Cat tree", "pets", 0.5, 247, "floor", "all"],
  ["fish_tank", "Fish tank", "pets-decor", 0.65, 200, "floor", "noShips"],
  ["trophy_shelf", "Trophy shelf (wins)", "wins", 0.7, 342, "wall-floor", "noShips"],
  ["xmas_tree", "Winter tree", "seasonal", 0.55, 267, "floor", "all"],
  ["pumpkins", "Pumpkin stack", "seasonal", 0.45, 113, "floor", "noShips"],
  ["blossom_pot", "Blossom pot", "seasonal", 0.45, 191, "floor", "all"],
];

const PACKS: Readonly<Record<(typeof DECOR_THEMES)[number], readonly PackRow[]>> = {
  snowy_cabin: [
    ["wood_stove", "Wood stove", "heat", 0.55, 304, "wall-floor"],
    ["sled", "Sled and blanket", "decor", 0.65, 332, "floor"],
    ["fur_rug", "Sheepskin rug", "rug", 0.95, 71, "floor", "under"],
    ["snowshoe_rack", "Snowshoe rack", "decor", 0.5, 197, "floor"],
  ],
  greenhouse: [
    ["watering_can_stand", "Watering can stand", "garden", 0.45, 279, "floor"],
    ["seed_tray_bench", "Seed-tray bench", "garden", 0.85, 93, "floor"],
    ["potting_table", "Potting table", "garden", 0.8, 194, "floor"],
    ["terrarium", "Terrarium", "garden", 0.45, 130, "floor"],
  ],
  neon_city: [
    ["vending_machine", "Vending machine", "city", 0.5, 284, "wall-floor"],
    ["holo_sign", "Holo emitter", "city", 0.4, 178, "floor"],
    ["crane_game", "Crane claw game", "fun", 0.6, 336, "wall-floor"],
    ["scooter", "Electric scooter", "city", 0.55, 132, "floor"],
  ],
  tatami: [
    ["paper_lantern", "Paper lantern", "decor", 0.3, 189, "floor"],
    ["koi_bowl", "Koi bowl", "decor", 0.5, 111, "floor"],
    ["folding_screen", "Folding screen", "decor", 1, 163, "wall-floor"],
    ["tea_tray", "Tea tray", "decor", 0.55, 105, "floor"],
  ],
  seaside_hut: [
    ["surfboard_rack", "Surfboard rack", "beach", 0.55, 235, "floor"],
    ["beach_chair", "Beach chair", "beach", 0.6, 169, "floor"],
    ["shell_lamp", "Shell lamp", "beach", 0.3, 284, "floor"],
    ["net_basket", "Fishing net basket", "beach", 0.5, 123, "floor"],
  ],
  space_deck: [
    ["hover_lamp", "Hover lamp", "sci-fi", 0.3, 108, "floor"],
    ["plant_pod", "Plant pod", "sci-fi", 0.5, 220, "floor"],
    ["mini_robot", "Mini robot", "sci-fi", 0.35, 113, "floor"],
    ["star_globe", "Star globe", "sci-fi", 0.5, 189, "floor"],
  ],
  sky_cafe: [
    ["pastry_display", "Pastry display", "cafe", 0.75, 243, "wall-floor"],
    ["bistro_set", "Bistro set", "cafe", 0.8, 137, "floor"],
    ["balloon_lamp", "Balloon lamp", "cafe", 0.4, 383, "floor"],
    ["flower_cart", "Flower cart", "cafe", 0.65, 206, "floor"],
  ],
  nyc_highrise: [
    ["espresso_bar", "Espresso bar", "city", 0.8, 237, "wall-floor"],
    ["telescope", "Telescope", "city", 0.4, 181, "floor"],
    ["lounge_chair", "Leather lounge chair", "city", 0.6, 150, "floor"],
    ["record_crate", "Record crate", "city", 0.4, 102, "floor"],
  ],
  spell_hall: [
    ["cauldron", "Cauldron", "magic", 0.5, 143, "floor"],
    ["floating_books", "Floating spell books", "magic", 0.4, 205, "floor"],
    ["crystal_stand", "Crystal stand", "magic", 0.35, 151, "floor"],
    ["owl_perch", "Owl perch", "magic", 0.35, 179, "floor"],
  ],
  fleet_deck: [
    ["holo_table", "Holo table", "sci-fi", 0.7, 217, "floor"],
    ["cargo_crates", "Cargo crates", "sci-fi", 0.65, 148, "floor"],
    ["comms_console", "Comms console", "sci-fi", 0.7, 184, "wall-floor"],
    ["plant_tank", "Plant tank", "sci-fi", 0.4, 244, "floor"],
  ],
};

function item(
  key: string,
  name: string,
  category: string,
  width: number,
  heightPx: number,
  rooms: string[],
  pack: string,
  anchor: DecorAnchor,
  layer: DecorLayer,
): CatalogueItem {
  return { key, name, category, width, widthPx: Math.round(width * UNIT_PX), heightPx, rooms, pack, anchor, layer };
}

export function builtInCatalogue(): Catalogue {
  const core = CORE.map(([key, name, category, width, heightPx, anchor, offer]) =>
    item(
      key,
      name,
      category,
      width,
      heightPx,
      DECOR_THEMES.filter((t) => !LEFT_OUT[offer].includes(t)),
      "core",
      anchor,
      "object",
    ),
  );
  const packs = DECOR_THEMES.flatMap((theme) =>
    PACKS[theme].map(([key, name, category, width, heightPx, anchor, layer]) =>
      item(`${theme}__${key}`, name, category, width, heightPx, [theme], `pack:${theme}`, anchor, layer ?? "object"),
    ),
  );
  return { version: CATALOGUE_VERSION, unitPx: UNIT_PX, items: [...core, ...packs] };
}
