// How the facade reads message and look rows, from the modules that own them.

import type { LookCustomRow, LookRow, MessageRow } from "../../client/contract";
import { lookFromRow } from "../../shared/looks";
import { parseMessageRow } from "../../shared/messageRows";
import type { ChatLine, Look } from "../../shared/snapshot";
import type { FacadeReaders } from "../backend/backendFacade";

export const facadeReaders: FacadeReaders = {
  chatLine(row: MessageRow): ChatLine | null {
    const line = parseMessageRow(row);
    return line ? { ...line, status: "sent" } : null;
  },
  looks(rows: readonly LookRow[], _custom: readonly LookCustomRow[]): Record<string, Look> {
    const looks: Record<string, Look> = {};
    for (const row of rows) {
      const look = lookFromRow(row);
      if (look) looks[row.user_id] = look;
    }
    return looks;
  },
};
