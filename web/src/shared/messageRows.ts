// Rows of the messages table as they arrive from a page read or a row change.

import { MESSAGE_COLUMNS } from "../client/contract";
import type { ChatLine, SystemEventName } from "./snapshot";

export { MESSAGE_COLUMNS };

/** A chat line as a row gives it; the engine adds its sending state. */
export type MessageLine = Omit<ChatLine, "status">;

const SYSTEM_EVENTS: readonly SystemEventName[] = [
  "need_hand",
  "celebrating",
  "finished",
  "stuck_solved",
  "on_it",
  "wave",
  "cheer",
];

/** Null for a row without a text id or a text creation time. */
export function parseMessageRow(row: unknown): MessageLine | null {
  if (row === null || typeof row !== "object") return null;
  const r = row as Record<string, unknown>;
  if (typeof r.id !== "string" || typeof r.created_at !== "string") return null;
  return {
    id: r.id,
    roomId: typeof r.room_id === "string" ? r.room_id : "",
    authorId: typeof r.author_id === "string" ? r.author_id : null,
    kind: r.kind === "system" ? "system" : "chat",
    systemEvent: SYSTEM_EVENTS.find((event) => event === r.system_event) ?? null,
    body: typeof r.body === "string" ? r.body : "",
    createdAt: r.created_at,
  };
}
