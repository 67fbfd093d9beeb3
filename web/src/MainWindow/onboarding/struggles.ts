// What new users struggle with, the six the struggle step offers, and the
// plan the help step shows for the first one chosen.

import type { StruggleKey } from "../../shared/snapshot";

export const STRUGGLE_KEYS = [
  "alone",
  "start",
  "peers",
  "stuck",
  "wins",
  "meet",
  "steady",
  "phone",
  "other",
] as const satisfies readonly StruggleKey[];

type UnlistedStruggle = Exclude<StruggleKey, (typeof STRUGGLE_KEYS)[number]>;
const everyStruggleListed: [UnlistedStruggle] extends [never] ? true : never = true;
void everyStruggleListed;

/** The struggle step's choices, in the order shown. */
export const OFFERED_STRUGGLES: readonly { key: StruggleKey; label: string }[] = [
  { key: "stuck", label: "Stuck, with no one to ask" },
  { key: "meet", label: "Not meeting the people I need to meet" },
  { key: "alone", label: "Feeling alone while I work" },
  { key: "start", label: "Getting started and keeping it up" },
  { key: "phone", label: "My phone pulls me away" },
  { key: "other", label: "Something else" },
];

export const MAX_STRUGGLES = 3;

export function isStruggleKey(value: unknown): value is StruggleKey {
  return (STRUGGLE_KEYS as readonly unknown[]).includes(value);
}

export interface PlanItem {
  title: string;
  detail: string;
}

export type Three<T> = readonly [T, T, T];

export interface StruggleCopy {
  /** The struggle in the user's words. */
  answer: string;
  /** The struggle as the plan's guide line names it. */
  planFor: string;
  empathy: string;
  points: Three<string>;
  /** Only for "start": the points to show when heads-up notifications are off. */
  pointsLocal?: Three<string>;
  plan: Three<PlanItem>;
  next: string;
}

const ALONE_EMPATHY = "Working on your own gets lonely. It's the thing people told us most.";
const ALONE_POINTS: Three<string> = [
  "The people in your room are with you all day",
  "See who's at their desk and what they're working on",
  "Chat with the room whenever you want",
];
const ALONE_PLAN: Three<PlanItem> = [
  {
    title: "Sit with the same few people every workday",
    detail: "Five desks at a time in a room, each on their own work.",
  },
  { title: "Keep your room open beside your laptop", detail: "See who's at their desk and what they're working on." },
  { title: "Sit down and say hi in room chat", detail: "Everyone's on their own thing. Stay as long as you like." },
];

const WORDS: { readonly [K in StruggleKey]: { answer: string; planFor: string } } = {
  alone: { answer: "Feeling alone while I work", planFor: "feeling alone while you work" },
  start: { answer: "Getting started when nobody's around", planFor: "getting started when nobody's around" },
  peers: { answer: "No one to bounce ideas off", planFor: "having no one to bounce ideas off" },
  stuck: { answer: "Stuck, with no one to ask", planFor: "getting unstuck when there's no one to ask" },
  wins: { answer: "No one to celebrate wins with", planFor: "celebrating your wins" },
  meet: { answer: "Not meeting the people I need to meet", planFor: "meeting the people you need to meet" },
  steady: { answer: "Keeping it up day after day", planFor: "keeping it up day after day" },
  phone: { answer: "My phone pulls me away", planFor: "your phone pulling you away" },
  other: { answer: "Something else", planFor: "what you told us" },
};

// Every struggle is met by the same room, so each plan shares the one
// written for feeling alone; only the words naming the struggle differ.
const COPY: { readonly [K in StruggleKey]: StruggleCopy } = Object.fromEntries(
  STRUGGLE_KEYS.map((key) => [
    key,
    {
      ...WORDS[key],
      empathy: ALONE_EMPATHY,
      points: ALONE_POINTS,
      ...(key === "start" ? { pointsLocal: ALONE_POINTS } : {}),
      plan: ALONE_PLAN,
      next: "Let's do it",
    },
  ]),
) as { [K in StruggleKey]: StruggleCopy };

export function struggleCopy(key: StruggleKey): StruggleCopy {
  return COPY[key];
}

export const PLAN_TEXTS = {
  title: "Your plan",
  kickers: ["Your room", "Your desk", "Your first session"] as Three<string>,
} as const;

function givenName(name: string | null | undefined): string | null {
  const trimmed = name?.trim();
  return trimmed ? trimmed : null;
}

export function planHeading(name: string | null | undefined): string {
  const given = givenName(name);
  return given ? `${given}'s plan` : "Your plan";
}

export function planGuide(planFor: string, name: string | null | undefined): string {
  const given = givenName(name);
  return given ? `Here's a plan for ${planFor}, ${given}.` : `Here's a plan for ${planFor}.`;
}

/** The struggle the plan is about: the first one chosen, "alone" before any. */
export function planStruggle(struggles: readonly StruggleKey[]): StruggleKey {
  return struggles[0] ?? "alone";
}
