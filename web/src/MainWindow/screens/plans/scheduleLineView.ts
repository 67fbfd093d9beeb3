// What the schedule line above a room shows, from the plan strip's line: the
// live plan, the next one, or an invitation to plan when there is a hint;
// nothing otherwise.

import type { StripLabel } from "../../../shared/time/planLabels";
import type { Plan } from "../../backend/plansRecords";

export type LineVariant = "a" | "b" | "c";

export const SCHEDULE_LINE_TEXTS = {
  schedule: "Schedule",
  heading: "SCHEDULE",
  live: "Live",
  join: "Join",
  next: "Next:",
  you: " you",
  planATime: "Plan a time",
  separator: " · ",
  accessibleName: (label: string) => `Schedule: ${label}`,
} as const;

/** The line's text in its parts: what leads, what is bold, what follows. */
export type LineText =
  | { kind: "live"; who: string; join: boolean }
  | { kind: "next"; yourTime: string; you: boolean; rest: string }
  | { kind: "plan"; hint: string | null };

export interface LineView {
  label: string;
  text: LineText;
  /** Up to three joiners' initials (variant "c"). */
  initials: string[];
}

/** "?" for a name without letters; else the first letters of its first and last words. */
export function initialsOf(name: string | null | undefined): string {
  const words = (name ?? "").trim().split(/\s+/).filter(Boolean);
  if (words.length === 0) return "?";
  const first = [...words[0]!][0] ?? "";
  const last = words.length > 1 ? ([...words[words.length - 1]!][0] ?? "") : "";
  return (first + last).toUpperCase();
}

/** The variant asked for in the page's address (?pill=b or c), else "a". */
export function variantFromQuery(search: string): LineVariant {
  const pill = new URLSearchParams(search).get("pill");
  return pill === "b" || pill === "c" ? pill : "a";
}

export function scheduleLineView(strip: StripLabel<Plan> | null): LineView | null {
  if (!strip) return null;
  const { kind, parts, label } = strip;
  const initials = (strip.plan?.joiners ?? []).slice(0, 3).map((j) => initialsOf(j.name));
  if (kind === "live") {
    return { label, initials, text: { kind: "live", who: parts.who ?? "", join: parts.action === "join" } };
  }
  if (kind === "next") {
    const yourTime = parts.youTime ?? "";
    const lead = `Next: ${yourTime}`;
    const rest = parts.othersTime
      ? `${SCHEDULE_LINE_TEXTS.separator}${parts.othersTime}`
      : label.startsWith(lead)
        ? label.slice(lead.length)
        : "";
    return { label, initials, text: { kind: "next", yourTime, you: parts.othersTime !== null, rest } };
  }
  // Idle shows only as an invitation with something to say.
  if (!parts.hint) return null;
  return { label, initials, text: { kind: "plan", hint: parts.hint } };
}
