// What a conversation card's reply list draws: day separators, the solved
// note, and messages grouped into runs, each with its head, name, time,
// tooltip and mentions. Lines of hidden people are left out.

import type { Buddy, Look } from "../../../shared/snapshot";
import { threadRows } from "../../../shared/threadRules";
import type { ThreadMessage } from "../../../shared/threads/threadsApi";
import { fullTimeLabel } from "../../chat/chatTimes";
import { hasMessageMenu } from "../../chat/messageMenu";
import { splitMentions, type MentionPerson, type MessageSegment } from "../../chat/mentions";
import { messageTooltip, timeZoneHint } from "../../chat/timeZoneHint";
import { THREAD_TEXTS } from "./threadTexts";

export const THREAD_SOLVED_EVENT = "thread_solved";

export type ReplyTint = "celebrating" | "stuck" | "working";

export interface ReplyPerson {
  userId: string;
  name: string;
  avatarId: number | null;
  look: Look | null;
}

export type ReplyRow =
  | { kind: "day"; key: string; label: string }
  | { kind: "solved"; key: string; text: string }
  | {
      kind: "message";
      key: string;
      id: string;
      className: string;
      mine: boolean;
      person: ReplyPerson | null;
      name: string;
      showName: boolean;
      showHead: boolean;
      time: string | null;
      gapBefore: number;
      tooltip: string;
      segments: MessageSegment[];
      menu: boolean;
    };

export interface ReplyInput {
  lines: readonly ThreadMessage[];
  meId: string | null;
  ownerId: string;
  tint: ReplyTint;
  hidden: ReadonlySet<string>;
  buddies: readonly Buddy[];
  people: readonly MentionPerson[];
  /** The user's own zone, for the time-zone hint; the device's when left out. */
  myZone?: string;
}

/** Short weekday, short month and day number: "Tue, Mar 4". */
export function replyDayLabel(iso: string): string {
  const at = Date.parse(iso);
  if (!Number.isFinite(at)) return "";
  return new Date(at).toLocaleDateString(undefined, { weekday: "short", month: "short", day: "numeric" });
}

function shortTime(iso: string): string {
  const d = new Date(iso);
  if (!Number.isFinite(d.getTime())) return "";
  const h = d.getHours() % 12 === 0 ? 12 : d.getHours() % 12;
  return `${h}:${String(d.getMinutes()).padStart(2, "0")}`;
}

export function replyRows(input: ReplyInput): ReplyRow[] {
  const { meId, buddies } = input;
  const shown = input.lines.filter((l) =>
    l.kind === "system" ? l.systemEvent === THREAD_SOLVED_EVENT : !input.hidden.has(l.authorId ?? ""),
  );
  const nameOf = (id: string | null) =>
    id !== null && id === meId
      ? THREAD_TEXTS.you
      : (buddies.find((b) => b.userId === id)?.name ?? THREAD_TEXTS.someone);
  const rows = threadRows(shown, { dayLabel: replyDayLabel, myId: meId ?? "", ownerId: input.ownerId });
  return rows.map((row): ReplyRow => {
    if (row.kind === "day") return row;
    const line = row.line;
    if (line.kind === "system") {
      const mine = line.authorId === meId;
      return {
        kind: "solved",
        key: row.key,
        text: mine ? THREAD_TEXTS.youMarkedSolved : THREAD_TEXTS.markedSolved(nameOf(line.authorId)),
      };
    }
    const name = nameOf(line.authorId);
    const buddy = buddies.find((b) => b.userId === line.authorId);
    const hint = row.mine ? null : timeZoneHint(buddy?.timeZone, line.createdAt, name, input.myZone);
    const menu = hasMessageMenu(line, meId);
    return {
      kind: "message",
      key: row.key,
      id: line.id,
      className: [
        "hm-chat-line",
        row.mine && "is-mine",
        row.showName || row.mine ? "is-head" : "is-cont",
        menu && "has-msg-menu",
        row.owner && `is-owner is-${input.tint}`,
      ]
        .filter(Boolean)
        .join(" "),
      mine: row.mine,
      person:
        row.mine || !line.authorId
          ? null
          : { userId: line.authorId, name, avatarId: buddy?.avatarId ?? null, look: buddy?.look ?? null },
      name,
      showName: row.showName,
      showHead: row.showHead,
      time: row.showTime ? shortTime(line.createdAt) : null,
      gapBefore: row.gapBefore,
      tooltip: messageTooltip(fullTimeLabel(line.createdAt), hint),
      segments: splitMentions(line.body, input.people, meId),
      menu,
    };
  });
}
