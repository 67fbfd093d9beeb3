// What a person's status bubble says, from their today list, their status
// and their focus session, and how long a chat line floats over them.

import type { Buddy, FocusSession } from "../../../shared/snapshot";
import type { TodayItem, TodayList } from "../../../shared/today/todayItems";
import { focusRunning } from "./scenePeople";
import { SCENE_TEXTS } from "./sceneTexts";

export const SHORT_TEXT = 60;
export const NOTE_TEXT = 80;
export const RECENT_FINISH_MS = 5 * 60_000;

export type BubbleVariant = "help" | "celebrate" | "away" | "focus" | "working" | "done" | "ghost";
export type BubbleTone = "neutral" | "stuck" | "win";

export interface SceneBubbleContent {
  variant: BubbleVariant;
  tone: BubbleTone;
  chip: string | null;
  headline: string;
  stuckLine: string | null;
  note: string | null;
  focusLine: string | null;
  /** 0..1, the share of the session still to run. */
  focusLeft: number | null;
  cheers: number | null;
  cheerId: string | null;
  help: boolean;
}

/** White space collapsed; over the limit (in characters) cut to limit − 1 and an ellipsis. */
export function shortText(text: string, limit: number = SHORT_TEXT): string {
  const plain = text.replace(/\s+/g, " ").trim();
  const chars = [...plain];
  if (chars.length <= limit) return plain;
  return `${chars
    .slice(0, limit - 1)
    .join("")
    .trimEnd()}…`;
}

const doneTime = (item: TodayItem) => {
  const t = item.doneAt === undefined ? NaN : Date.parse(item.doneAt);
  return Number.isFinite(t) ? t : 0;
};

/** The done item finished last; on a tie the later one in the list. */
export function latestFinished(list: TodayList | undefined): TodayItem | undefined {
  let best: TodayItem | undefined;
  for (const item of list?.items ?? []) {
    if (item.state === "done" && (best === undefined || doneTime(item) >= doneTime(best))) best = item;
  }
  return best;
}

export interface BubbleInput {
  buddy: Pick<Buddy, "status" | "text">;
  list: TodayList | undefined;
  focus: FocusSession | null | undefined;
  now: number;
  /** Only the user's own bubble, when their status can be edited. */
  ownEditable?: boolean;
}

const content = (patch: Partial<SceneBubbleContent> & Pick<SceneBubbleContent, "variant" | "headline">) => ({
  tone: "neutral" as BubbleTone,
  chip: null,
  stuckLine: null,
  note: null,
  focusLine: null,
  focusLeft: null,
  cheers: null,
  cheerId: null,
  help: false,
  ...patch,
});

function focusParts(session: FocusSession, now: number): Pick<SceneBubbleContent, "focusLine" | "focusLeft"> {
  if (session.until === null) return { focusLine: SCENE_TEXTS.noTimer, focusLeft: 1 };
  const until = Date.parse(session.until);
  const length = until - Date.parse(session.started);
  const left = until - now;
  return {
    focusLine: SCENE_TEXTS.minutesLeft(Math.max(1, Math.ceil(left / 60_000))),
    focusLeft: length > 0 ? Math.min(1, Math.max(0, left / length)) : 1,
  };
}

export function bubbleContent({ buddy, list, focus, now, ownEditable = false }: BubbleInput): SceneBubbleContent {
  const items = list?.items ?? [];
  const current = items.find((i) => i.state !== "done");
  const stuck = items.find((i) => i.state === "stuck");
  const finished = latestFinished(list);
  const status = buddy.text;
  const running = focusRunning(focus, now);

  if (buddy.status === "away") {
    return content({ variant: "away", chip: SCENE_TEXTS.awayChip, headline: shortText(status) });
  }
  if (stuck !== undefined || buddy.status === "needs_hand") {
    const headline = stuck !== undefined ? (current ?? stuck).text : status !== "" ? status : (current?.text ?? "");
    const otherStuck = stuck !== undefined && current !== undefined && stuck.id !== current.id;
    return content({
      variant: "help",
      tone: "stuck",
      chip: SCENE_TEXTS.needsHelp,
      help: true,
      headline: shortText(headline),
      stuckLine: otherStuck ? shortText(SCENE_TEXTS.needsHelpLine(stuck.text)) : null,
      note: stuck?.stuckNote ? shortText(stuck.stuckNote, NOTE_TEXT) : null,
    });
  }
  const recent = finished !== undefined && now - doneTime(finished) < RECENT_FINISH_MS;
  if (buddy.status === "celebrating" || recent) {
    return content({
      variant: "celebrate",
      tone: "win",
      chip: SCENE_TEXTS.celebratingChip,
      headline: shortText(finished?.text ?? current?.text ?? status),
      cheers: finished?.cheers ?? null,
      cheerId: finished?.id ?? null,
    });
  }
  if (running && focus) {
    return content({
      variant: "focus",
      headline: shortText(current?.text ?? SCENE_TEXTS.deepWork),
      ...focusParts(focus, now),
    });
  }
  if (current !== undefined) return content({ variant: "working", headline: shortText(current.text) });
  // Nothing to tell of the user's own day yet: the bubble asks instead.
  if (ownEditable && status.trim() === "") return content({ variant: "ghost", headline: SCENE_TEXTS.ghost });
  return content({ variant: "done", headline: SCENE_TEXTS.allDone });
}

/** The sum of the cheers on a list: a rise sets off the reaction mark. */
export function cheerTotal(list: TodayList | undefined): number {
  return (list?.items ?? []).reduce((sum, item) => sum + item.cheers, 0);
}

export const SPEECH_BASE_MS = 6000;
export const SPEECH_LONGEST_MS = 10_000;

/** 6 s, and a second more for every started 30 characters past the first 60, 10 s at most. */
export function speechLifetime(text: string): number {
  const extra = Math.max(0, [...text].length - SHORT_TEXT);
  return Math.min(SPEECH_LONGEST_MS, SPEECH_BASE_MS + Math.ceil(extra / 30) * 1000);
}
