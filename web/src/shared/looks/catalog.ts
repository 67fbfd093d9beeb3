// The character catalogue (catalog.json of the "characters" bucket): which
// vocabularies the backend draws and which generation of art to use.

import { HAIR_COLOURS, OUTFIT_WORD, OUTFITS, SKINS, has } from "./lookData.ts";

export interface LookCatalog {
  version: string;
  skins: string[];
  outfits: string[];
  hairColours: string[];
  looks: Record<string, string>;
  overrides: Record<string, string>;
  heads: string;
  builder: string;
}

export function defaultCatalog(): LookCatalog {
  return {
    version: "v2",
    skins: SKINS.map((c) => c.value),
    outfits: OUTFITS.map((c) => c.value),
    hairColours: HAIR_COLOURS.map((c) => c.value),
    looks: {
      "f-buzz-none": "v3",
      "f-buzz-glasses": "v3",
      "f-buzz-phones": "v3",
      "f-buzz-beanie": "v3",
      "f-buzz-cap": "v3",
    },
    overrides: {},
    heads: "v4",
    builder: "b1",
  };
}

function keptTexts(value: unknown, keep: (text: string) => boolean, fallback: string[]): string[] {
  if (!Array.isArray(value)) return fallback;
  const kept = value.filter((v): v is string => typeof v === "string" && keep(v));
  return kept.length > 0 ? kept : fallback;
}

function textMap(value: unknown, fallback: Record<string, string>): Record<string, string> {
  if (!value || typeof value !== "object" || Array.isArray(value)) return fallback;
  const out: Record<string, string> = {};
  for (const [k, v] of Object.entries(value)) if (typeof v === "string") out[k] = v;
  return out;
}

function matching(value: unknown, pattern: RegExp, fallback: string): string {
  return typeof value === "string" && pattern.test(value) ? value : fallback;
}

export function parseCatalog(json: unknown): LookCatalog {
  const d = defaultCatalog();
  if (!json || typeof json !== "object" || Array.isArray(json)) return d;
  const c = json as Record<string, unknown>;
  return {
    version: typeof c.version === "string" && c.version !== "" ? c.version : d.version,
    skins: keptTexts(c.skins, (s) => has(SKINS, s), d.skins),
    outfits: keptTexts(c.outfits, (s) => OUTFIT_WORD.test(s), d.outfits),
    hairColours: keptTexts(c.hairColours, (s) => has(HAIR_COLOURS, s), d.hairColours),
    looks: textMap(c.looks, d.looks),
    overrides: textMap(c.overrides, d.overrides),
    heads: matching(c.heads, /^v\d+$/, d.heads),
    builder: matching(c.builder, /^b\d+$/, d.builder),
  };
}
