// The chat's lines as display rows: day separators, runs of one person's
// messages under one name, quiet notes of who sat down or left, and system
// lines for statuses and quick replies, with repeats folded. Pure, so the
// room chat and the thread cards draw the same rows.

import type { ChatLine, SystemEventName } from "../../shared/snapshot";
import { joinNames } from "../../shared/threadRules";
import { quietSummary, type QuietLine } from "../../shared/threads/roomThreads";
import { dayLabel, fullTimeLabel, timeLabel } from "./chatTimes";

/** Messages of one author this close together share one head. */
export const RUN_WINDOW_MS = 300_000;
/** The same status said again this soon folds into the newer one. */
export const REPEAT_WINDOW_MS = 600_000;
export const FORMER_MEMBER = "Former quillmoor";
export const YOU = "You";

export type SystemAction = "cheer" | "help" | null;

/** A presence note of the room-threads store: someone sat down or left. */
export type PresenceNote = QuietLine;

export interface DayRow {
  kind: "day";
  key: string;
  label: string;
}

export interface QuietRow {
  kind: "quiet";
  key: string;
  text: string;
}

export interface LineRow {
  kind: "line";
  key: string;
  id: string;
  mine: boolean;
  /** The first of a run: shows the name and the head. */
  head: boolean;
  authorId: string | null;
  name: string;
  body: string;
  time: string;
  fullTime: string;
  createdAt: string;
  status: ChatLine["status"];
}

export interface SystemRow {
  kind: "system";
  key: string;
  id: string;
  lead: string;
  body: string;
  /** lead + body */
  text: string;
  authorId: string | null;
  event: SystemEventName | null;
  action: SystemAction;
  /** Older rows folded into this one, oldest first; each with an empty list. */
  earlier: SystemRow[];
  /** Quick replies only. */
  time?: string;
  /** Status lines only. */
  at?: string;
}

export type ChatRow = DayRow | QuietRow | LineRow | SystemRow;

export interface BuildRowsInput {
  lines: readonly ChatLine[];
  now: number;
  myId: string | null;
  nameOf: (userId: string) => string | null | undefined;
  actionFor?: (line: ChatLine) => SystemAction;
  notes?: readonly PresenceNote[];
}

const QUICK_REPLY_LEADS: Partial<Record<SystemEventName, { mine: string; theirs: (name: string) => string }>> = {
  on_it: { mine: "You're on it for ", theirs: (name) => `${name} is on it for ` },
  wave: { mine: "You waved at ", theirs: (name) => `${name} waved at ` },
  cheer: { mine: "You cheered ", theirs: (name) => `${name} cheered ` },
};

const STATUS_LEADS: Partial<Record<SystemEventName, (name: string) => string>> = {
  need_hand: (name) => `${name} is stuck: `,
  celebrating: (name) => `${name} is celebrating: `,
  finished: (name) => `${name} finished: `,
  stuck_solved: (name) => `🎉 ${name} solved: `,
};

const FOLDING_EVENTS: ReadonlySet<SystemEventName> = new Set(["need_hand", "celebrating", "finished", "stuck_solved"]);

type Entry = { kind: "note"; at: number; note: PresenceNote } | { kind: "line"; at: number; line: ChatLine };

/** Lines and notes in time order; at equal times the notes come first. */
function merged(lines: readonly ChatLine[], notes: readonly PresenceNote[]): Entry[] {
  const entries: Entry[] = [
    ...notes.map((note): Entry => ({ kind: "note", at: Date.parse(note.at), note })),
    ...lines.map((line): Entry => ({ kind: "line", at: Date.parse(line.createdAt), line })),
  ];
  // Stable: lines keep their own order among themselves.
  return entries.sort((a, b) => a.at - b.at || (a.kind === b.kind ? 0 : a.kind === "note" ? -1 : 1));
}

function quietRow(group: readonly PresenceNote[]): QuietRow {
  return { kind: "quiet", key: `quiet-${group[0]!.key}`, text: quietSummary(group, joinNames) };
}

function systemRow(
  line: ChatLine,
  myId: string | null,
  name: string,
  actionFor: BuildRowsInput["actionFor"],
): SystemRow {
  const event = line.systemEvent;
  const quick = event ? QUICK_REPLY_LEADS[event] : undefined;
  const base = { kind: "system" as const, key: line.id, id: line.id, body: line.body, authorId: line.authorId, event };
  if (quick) {
    const lead = line.authorId !== null && line.authorId === myId ? quick.mine : quick.theirs(name);
    return { ...base, lead, text: lead + line.body, action: null, earlier: [], time: timeLabel(line.createdAt) };
  }
  const lead = event ? (STATUS_LEADS[event]?.(name) ?? "") : "";
  return {
    ...base,
    lead,
    text: lead + line.body,
    action: actionFor?.(line) ?? null,
    earlier: [],
    at: line.createdAt,
  };
}

/** Author and body, the body trimmed, lower-cased and its white space collapsed. */
function repeatKey(row: SystemRow): string {
  return `${row.authorId}|${row.body.trim().toLowerCase().replace(/\s+/g, " ")}`;
}

/** A status said again within the window takes the earlier row into its own. */
function foldRepeats(rows: ChatRow[]): ChatRow[] {
  const out: (ChatRow | null)[] = [];
  const lastAt = new Map<string, number>();
  for (const row of rows) {
    if (row.kind !== "system" || row.authorId === null || !row.event || !FOLDING_EVENTS.has(row.event) || !row.at) {
      out.push(row);
      continue;
    }
    const key = repeatKey(row);
    const at = lastAt.get(key);
    const earlier = at === undefined ? null : (out[at] as SystemRow);
    const gap = earlier ? Date.parse(row.at) - Date.parse(earlier.at!) : Infinity;
    let current = row;
    if (earlier && gap >= 0 && gap <= REPEAT_WINDOW_MS) {
      out[at!] = null;
      current = { ...row, earlier: [...earlier.earlier, { ...earlier, earlier: [] }, ...row.earlier] };
    }
    lastAt.set(key, out.length);
    out.push(current);
  }
  return out.filter((row): row is ChatRow => row !== null);
}

/** A day row with nothing under it goes. */
function dropEmptyDays(rows: readonly ChatRow[]): ChatRow[] {
  return rows.filter((row, i) => row.kind !== "day" || (i + 1 < rows.length && rows[i + 1]!.kind !== "day"));
}

const isFinished = (row: ChatRow): row is SystemRow => row.kind === "system" && row.event === "finished";

/** One person's consecutive "finished" lines become their last one, carrying the others. */
function foldFinishedRuns(rows: readonly ChatRow[]): ChatRow[] {
  const out: ChatRow[] = [];
  let run: SystemRow[] = [];
  const close = () => {
    if (run.length === 0) return;
    const last = run[run.length - 1]!;
    const others = run.slice(0, -1).flatMap((row) => [...row.earlier, { ...row, earlier: [] }]);
    out.push(run.length === 1 ? last : { ...last, earlier: [...others, ...last.earlier] });
    run = [];
  };
  for (const row of rows) {
    if (isFinished(row) && (run.length === 0 || run[0]!.authorId === row.authorId)) {
      run.push(row);
      continue;
    }
    close();
    if (isFinished(row)) run.push(row);
    else out.push(row);
  }
  close();
  return out;
}

export function buildRows({ lines, now, myId, nameOf, actionFor, notes = [] }: BuildRowsInput): ChatRow[] {
  const rows: ChatRow[] = [];
  let day: string | null = null;
  let previous: ChatLine | null = null;
  let quiet: PresenceNote[] = [];
  const closeQuiet = () => {
    if (quiet.length > 0) rows.push(quietRow(quiet));
    quiet = [];
  };

  for (const entry of merged(lines, notes)) {
    if (entry.kind === "note") {
      const { note } = entry;
      const label = dayLabel(note.at, now);
      if (label !== day) {
        closeQuiet();
        rows.push({ kind: "day", key: `day-${note.at}-${note.key}`, label });
        day = label;
      }
      quiet.push(note);
      previous = null;
      continue;
    }
    const { line } = entry;
    const label = dayLabel(line.createdAt, now);
    if (label !== day) {
      closeQuiet();
      rows.push({ kind: "day", key: `day-${line.createdAt}-${line.id}`, label });
      day = label;
      previous = null;
    }
    closeQuiet();
    const mine = line.authorId !== null && line.authorId === myId;
    if (line.kind === "system") {
      const name = (line.authorId !== null ? nameOf(line.authorId) : null) ?? FORMER_MEMBER;
      rows.push(systemRow(line, myId, name, actionFor));
      // A system row stands between two messages, so the next one shows its head again.
      previous = null;
      continue;
    }
    const continues =
      previous !== null &&
      previous.authorId === line.authorId &&
      Date.parse(line.createdAt) - Date.parse(previous.createdAt) <= RUN_WINDOW_MS;
    const name = mine
      ? (nameOf(myId!) ?? YOU)
      : ((line.authorId !== null ? nameOf(line.authorId) : null) ?? FORMER_MEMBER);
    rows.push({
      kind: "line",
      key: line.id,
      id: line.id,
      mine,
      head: !continues,
      authorId: line.authorId,
      name,
      body: line.body,
      time: timeLabel(line.createdAt),
      fullTime: fullTimeLabel(line.createdAt),
      createdAt: line.createdAt,
      status: line.status,
    });
    previous = line;
  }
  closeQuiet();
  return foldFinishedRuns(dropEmptyDays(foldRepeats(rows)));
}

/** True when a folded row says something else than the row it folded into. */
export function foldedRowDiffers(row: SystemRow): boolean {
  return row.earlier.some((e) => e.event !== row.event || e.body !== row.body);
}
