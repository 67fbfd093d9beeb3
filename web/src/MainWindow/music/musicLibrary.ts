// The room music's loops: one per room theme, and one that can only be
// chosen. They are the app's own recordings, kept in the backend's public
// "music" bucket under a version, so a new set never meets an old cache.

export const LOOP_VERSION = "v3";

export const LOOPS = [
  { theme: "snowy_cabin", label: "Snowy cabin" },
  { theme: "greenhouse", label: "Greenhouse" },
  { theme: "tatami", label: "Tatami" },
  { theme: "sky_cafe", label: "Sky café" },
  { theme: "seaside_hut", label: "Seaside hut" },
  { theme: "neon_city", label: "Neon city" },
  { theme: "nyc_highrise", label: "NYC high-rise" },
  { theme: "space_deck", label: "Space deck" },
  { theme: "fleet_deck", label: "Flagship deck" },
  { theme: "spell_hall", label: "Spellcraft hall" },
  { theme: "lake_loft", label: "Lake loft" },
] as const;

export type LoopTheme = (typeof LOOPS)[number]["theme"];

export function isLoopTheme(value: unknown): value is LoopTheme {
  return typeof value === "string" && LOOPS.some((loop) => loop.theme === value);
}

export function loopLabel(theme: LoopTheme): string {
  return LOOPS.find((loop) => loop.theme === theme)!.label;
}

/** Where a loop lives in public storage. */
export function loopAddress(backendUrl: string, theme: LoopTheme): string {
  return `${backendUrl.replace(/\/+$/, "")}/storage/v1/object/public/music/${LOOP_VERSION}/loops/${theme}.m4a`;
}
