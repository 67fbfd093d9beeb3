// The struggle step's choices: the order they were picked in is their rank.

import type { StruggleKey } from "../../../../shared/snapshot";
import { MAX_STRUGGLES, OFFERED_STRUGGLES } from "../../../onboarding";
import { FORM_TEXTS } from "../onboardingTexts";

/** Pressing a chosen struggle takes it off; another goes last while fewer than three are chosen. */
export function toggleStruggle(chosen: readonly StruggleKey[], key: StruggleKey): StruggleKey[] {
  if (chosen.includes(key)) return chosen.filter((k) => k !== key);
  return chosen.length < MAX_STRUGGLES ? [...chosen, key] : [...chosen];
}

export interface StruggleChoice {
  key: StruggleKey;
  label: string;
  /** "1st", "2nd" or "3rd" once chosen. */
  rank: string | null;
}

export function struggleChoices(chosen: readonly StruggleKey[]): StruggleChoice[] {
  return OFFERED_STRUGGLES.map(({ key, label }) => {
    const place = chosen.indexOf(key);
    return { key, label, rank: place >= 0 ? (FORM_TEXTS.struggle.ranks[place] ?? null) : null };
  });
}
