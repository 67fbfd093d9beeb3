// The items the demo seed says were drawn for its room (supabase/seed.sql):
// their ids, their picture sizes and the drawings the local backend's
// "room-decor" bucket serves for them, as a finished drawing job would.

export interface SeededItem {
  /** The row id in supabase/seed.sql. */
  id: string;
  /** The sprite's size, as the row's width_px and height_px give it. */
  width: number;
  height: number;
  svg: string;
}

/** A lava lamp shaped like a cat: ears on the cap, blobs in the glass, a round base. */
function catLavaLampSvg(): string {
  const shapes = [
    // Base and cap.
    `<path d="M60 300 L180 300 L162 238 L78 238 Z" fill="#5B4A8A"/>`,
    `<rect x="70" y="230" width="100" height="14" rx="7" fill="#463873"/>`,
    // The glass, narrowing to the cap, with the cat's ears on top.
    `<path d="M84 232 C70 170 78 110 92 70 L148 70 C162 110 170 170 156 232 Z" fill="#F6B8D2"/>`,
    `<path d="M96 74 L104 36 L120 66 Z M144 74 L136 36 L120 66 Z" fill="#5B4A8A"/>`,
    `<path d="M92 72 C100 52 140 52 148 72 Z" fill="#5B4A8A"/>`,
    // Blobs of wax.
    `<ellipse cx="116" cy="196" rx="22" ry="18" fill="#F2766B"/>`,
    `<ellipse cx="132" cy="140" rx="12" ry="15" fill="#F2766B"/>`,
    `<ellipse cx="104" cy="112" rx="8" ry="9" fill="#F2766B"/>`,
    // The face on the glass.
    `<circle cx="108" cy="160" r="4" fill="#2B2320"/>`,
    `<circle cx="132" cy="160" r="4" fill="#2B2320"/>`,
    `<path d="M114 172 Q120 178 126 172" stroke="#2B2320" stroke-width="3" fill="none" stroke-linecap="round"/>`,
    // A shine down the glass.
    `<path d="M96 100 C90 140 92 180 98 214" stroke="#FFFFFF" stroke-opacity="0.6" stroke-width="5" fill="none" stroke-linecap="round"/>`,
  ];
  return `<svg xmlns="http://www.w3.org/2000/svg" width="240" height="300" viewBox="0 0 240 300">${shapes.join("")}</svg>`;
}

export const SEEDED_ITEMS: readonly SeededItem[] = [
  { id: "30000000-0000-4000-8000-000000000001", width: 240, height: 300, svg: catLavaLampSvg() },
];

/** The shelf icon's square side. */
export const ICON_SIZE = 96;
