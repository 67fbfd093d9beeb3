// What each client tracks on the room channel, and the one entry per user
// that the engine reads back out of the channel's presence state.

import type { PresencePayload } from "../client/contract";
import { parseFocus, type FocusSession } from "./focus";

export type PresenceEntry = PresencePayload;

export interface PresenceInfo {
  userId: string;
  visitId: string;
  state: "seated" | "away";
  /** Absent when no (valid) session runs. */
  focus?: FocusSession;
}

export type ParsedPresence = Record<string, PresenceInfo>;

/**
 * Keeps, per user, the latest meta that belongs to that user. A meta whose
 * user_id differs from its key is dropped: the key is what the backend
 * checked, the user_id is only what the client wrote.
 */
export function parsePresence(state: unknown): ParsedPresence {
  const parsed: ParsedPresence = {};
  if (state === null || typeof state !== "object") return parsed;
  for (const [userId, metas] of Object.entries(state as Record<string, unknown>)) {
    if (!Array.isArray(metas)) continue;
    let best: { at: string; info: PresenceInfo } | null = null;
    for (const meta of metas as unknown[]) {
      if (meta === null || typeof meta !== "object") continue;
      const m = meta as Record<string, unknown>;
      if (m.user_id !== userId || typeof m.visit_id !== "string") continue;
      if (m.state !== "seated" && m.state !== "away") continue;
      const at = typeof m.at === "string" ? m.at : "";
      if (best && at < best.at) continue;
      const info: PresenceInfo = { userId, visitId: m.visit_id, state: m.state };
      const focus = parseFocus(m.focus);
      if (focus) info.focus = focus;
      best = { at, info };
    }
    if (best) parsed[userId] = best.info;
  }
  return parsed;
}
