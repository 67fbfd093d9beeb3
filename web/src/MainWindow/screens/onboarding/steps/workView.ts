// The work step's profession search: what typing sets the profession to,
// and which chips show under the field.

import { matchProfession, POPULAR_PROFESSIONS, searchProfessions } from "../../../onboarding";
import { FORM_TEXTS } from "../onboardingTexts";

/** At most this many search matches show as chips. */
export const MATCH_CHIPS = 6;

export interface WorkSearch {
  /** The profession field as typed. */
  text: string;
  /** The user chose "Other": the text itself is the profession. */
  other: boolean;
}

/** What the typed text makes the profession: the list's spelling of an exact match, the text in "Other" mode, else none. */
export function professionFor({ text, other }: WorkSearch): string | null {
  const matched = matchProfession(text);
  if (matched) return matched;
  const typed = text.trim();
  return other && typed !== "" ? typed : null;
}

/** How a profession from an earlier visit to the step is shown again: typed in "Other" mode when it is not on the list. */
export function searchFor(profession: string | null): WorkSearch {
  const text = profession ?? "";
  return { text, other: text.trim() !== "" && matchProfession(text) === null };
}

export interface Chip {
  label: string;
  pressed: boolean;
}

export interface WorkDrawing {
  /** Search matches, or null when none show. */
  matches: Chip[] | null;
  popular: Chip[];
  otherPressed: boolean;
  /** The "Other" mode's hint under the field. */
  hint: string | null;
  /** "How your room sees you: …" once there is a profession. */
  seenAs: string | null;
}

const isPopular = (text: string) => POPULAR_PROFESSIONS.some((chip) => matchProfession(text) === chip);

export function workView(search: WorkSearch, profession: string | null, otherHint: string): WorkDrawing {
  const chip = (label: string): Chip => ({ label, pressed: !search.other && profession === label });
  const showMatches = search.text.trim() !== "" && !search.other && !isPopular(search.text);
  return {
    matches: showMatches ? searchProfessions(search.text, MATCH_CHIPS).map(chip) : null,
    popular: POPULAR_PROFESSIONS.map(chip),
    otherPressed: search.other,
    hint: search.other ? otherHint : null,
    seenAs: profession ? FORM_TEXTS.work.seenAs(profession) : null,
  };
}
