// The facade's room chat: pages of lines, sending under a client-made id,
// marking the chat read, and reporting a line.

import {
  callProcedure,
  CHAT_PAGE_SIZE,
  MESSAGE_COLUMNS,
  readRow,
  readRows,
  type MessageRow,
} from "../../client/contract";
import type { ChatLine } from "../../shared/snapshot";
import { mapped, type FacadeDeps } from "./facadeParts";

/**
 * Where an older page starts: strictly before this line in (created_at, id)
 * order, so lines sharing a timestamp across a page edge are not skipped.
 */
export interface MessageCursor {
  createdAt: string;
  id: string;
}

export interface ChatOps {
  listMessages(roomId: string, page?: { before?: MessageCursor; limit?: number }): Promise<ChatLine[]>;
  sendMessage(id: string, body: string, roomId: string): Promise<ChatLine>;
  markChatRead(): Promise<void>;
  /** Reports another member's message for people on the team to read. */
  reportMessage(messageId: string): Promise<void>;
}

/** PostgREST quotes a value that holds its reserved characters. */
function filterValue(value: string): string {
  return /[,.:()"\\\s]/.test(value) ? `"${value.replace(/["\\]/g, (c) => `\\${c}`)}"` : value;
}

/** The (created_at, id) < cursor condition as one "or" filter. */
export function beforeCursorFilter(cursor: MessageCursor): string {
  const at = filterValue(cursor.createdAt);
  return `created_at.lt.${at},and(created_at.eq.${at},id.lt.${filterValue(cursor.id)})`;
}

export function chatOps({ client, readers }: FacadeDeps): ChatOps {
  return {
    listMessages: mapped(async (roomId: string, page: { before?: MessageCursor; limit?: number } = {}) => {
      let query = client.from("messages").select(MESSAGE_COLUMNS).eq("room_id", roomId);
      if (page.before) query = query.or(beforeCursorFilter(page.before));
      const { data, error } = await query
        .order("created_at", { ascending: false })
        .order("id", { ascending: false })
        .limit(page.limit ?? CHAT_PAGE_SIZE);
      if (error) throw error;
      return readRows<MessageRow>(data)
        .map((row) => readers.chatLine(row))
        .filter((line): line is ChatLine => line !== null);
    }),
    sendMessage: mapped(async (id: string, body: string, roomId: string) => {
      const row = readRow<MessageRow>(
        await callProcedure(client, "send_message", { p_id: id, p_body: body, p_room_id: roomId }),
      );
      const line = row ? readers.chatLine(row) : null;
      if (!line) throw new Error("send_message returned no row");
      return line;
    }),
    markChatRead: mapped(async () => {
      await callProcedure(client, "mark_chat_read");
    }),
    reportMessage: mapped(async (messageId: string) => {
      await callProcedure(client, "report_message", { p_message_id: messageId });
    }),
  };
}
