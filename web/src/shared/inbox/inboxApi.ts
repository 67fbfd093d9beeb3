// The user's inbox on the backend: reading, marking read, the people summary
// with its unread count, the live channel of new and changed rows, and the
// push preferences. Screens use it directly; the engine through its facade.

import { raisePageEvent } from "../pageEvents";
import type { RealtimeChannel, SupabaseClient } from "@supabase/supabase-js";
import { callProcedure, INBOX_CHANNEL, procedureRow, procedureRows, type RpcClient } from "../../client/contract";
import { toBackendError } from "../backendErrors";
import {
  parseNotification,
  peopleSummaryOf,
  pushPrefsOf,
  type InboxNotification,
  type PeopleSummary,
  type PushPrefs,
} from "./inboxRows";

export const NOTIFICATIONS_LIMIT = 30;

export type InboxChange = "insert" | "update";
export type InboxHandler = (notification: InboxNotification, change: InboxChange) => void;
export type PushPrefKind =
  "heads_up" | "chat" | "stuck" | "celebrations" | "mentions" | "plans" | "rarederuza" | "joined";

export interface InboxApi {
  getNotifications(limit?: number): Promise<InboxNotification[]>;
  markNotificationsRead(ids: readonly string[]): Promise<void>;
  getPeopleSummary(): Promise<PeopleSummary>;
  openNotificationsChannel(userId: string, handler: InboxHandler): { close(): void };
  getPushPrefs(): Promise<PushPrefs>;
  setPushPref(kind: PushPrefKind, on: boolean): Promise<void>;
  /** The phone's heads-up when someone sits down. */
  setHeadsUp(on: boolean): Promise<void>;
  setQuietHours(on: boolean, start: string, end: string): Promise<void>;
  setShareUsualHours(on: boolean): Promise<void>;
}

type InboxClient = RpcClient & Pick<SupabaseClient, "channel" | "removeChannel">;

async function mapped<T>(run: () => Promise<T>): Promise<T> {
  try {
    return await run();
  } catch (failure) {
    throw toBackendError(failure);
  }
}

type Listenable = {
  on(type: string, filter: Record<string, unknown>, callback: (message: { new?: unknown }) => void): unknown;
};

export function createInboxApi(client: InboxClient): InboxApi {
  return {
    getNotifications: (limit = NOTIFICATIONS_LIMIT) =>
      mapped(async () =>
        (await procedureRows(client, "get_notifications", { p_limit: limit }))
          .map(parseNotification)
          .filter((n): n is InboxNotification => n !== null),
      ),
    markNotificationsRead: (ids) =>
      mapped(async () => {
        if (ids.length === 0) return;
        await callProcedure(client, "mark_notifications_read", { p_ids: [...ids] });
        raisePageEvent("rarederuza:inbox-changed");
      }),
    getPeopleSummary: () => mapped(async () => peopleSummaryOf(await procedureRow(client, "get_people_summary"))),
    openNotificationsChannel(userId, handler) {
      let closed = false;
      const channel: RealtimeChannel = client.channel(INBOX_CHANNEL.name(userId));
      for (const change of INBOX_CHANNEL.rowChanges(userId)) {
        for (const event of change.events) {
          (channel as unknown as Listenable).on(
            "postgres_changes",
            { event, schema: "public", table: change.table, filter: change.filter },
            (message) => {
              if (closed) return;
              const parsed = parseNotification(message.new);
              if (parsed) handler(parsed, event === "INSERT" ? "insert" : "update");
            },
          );
        }
      }
      channel.subscribe();
      return {
        close() {
          if (closed) return;
          closed = true;
          void Promise.resolve()
            .then(() => client.removeChannel(channel))
            .catch(() => {});
        },
      };
    },
    getPushPrefs: () => mapped(async () => pushPrefsOf(await procedureRow(client, "get_push_prefs"))),
    setPushPref: (kind, on) =>
      mapped(async () => void (await callProcedure(client, "set_push_pref", { p_kind: kind, p_on: on }))),
    setHeadsUp: (on) => mapped(async () => void (await callProcedure(client, "set_heads_up", { p_on: on }))),
    setQuietHours: (on, start, end) =>
      mapped(
        async () => void (await callProcedure(client, "set_quiet_hours", { p_on: on, p_start: start, p_end: end })),
      ),
    setShareUsualHours: (on) =>
      mapped(async () => void (await callProcedure(client, "set_share_usual_hours", { p_on: on }))),
  };
}
