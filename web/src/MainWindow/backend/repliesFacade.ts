// The facade's quick replies: "on it", waves and cheers, their undo, who
// said "on it" to which stuck thread, and whether the user holds a desk to
// reply from.

import { callProcedure, procedureRows } from "../../client/contract";
import { BackendError, toBackendError } from "../../shared/backendErrors";
import { mapped, mappedBy, readScalar, type FacadeDeps } from "./facadeParts";

export const QUICK_REPLY_NOT_SEATED = "Sit down first to reply.";

export interface OnIt {
  threadId: string;
  userId: string;
  name: string;
  createdAt: string;
}

export interface ReplyOps {
  replyOnIt(threadId: string): Promise<string>;
  replyWave(userId: string): Promise<string>;
  replyCheer(postId: string): Promise<boolean>;
  undoReplyAction(actionId: string): Promise<void>;
  getOnIt(threadIds: readonly string[]): Promise<OnIt[]>;
  /** Whether the user holds a desk in the room (their current room when none is given). */
  iHoldADesk(roomId?: string | null): Promise<boolean>;
}

/** An action id answered as text (or, by some clients, as a one-row answer). */
function actionIdOf(answer: unknown): string {
  const value = readScalar(answer);
  if (typeof value === "string" && value !== "") return value;
  throw new Error("the reply returned no action id");
}

// A quick reply refused for not sitting says so in the quick reply's own words.
const quickReply = mappedBy((failure) => {
  const error = toBackendError(failure);
  const raw = (failure as { message?: unknown } | null)?.message;
  if (error.code === "not_seated" || (typeof raw === "string" && raw.includes("not_seated"))) {
    return new BackendError("not_seated", QUICK_REPLY_NOT_SEATED);
  }
  return error;
});

export function replyOps({ client }: FacadeDeps): ReplyOps {
  return {
    replyOnIt: quickReply(async (threadId: string) =>
      actionIdOf(await callProcedure(client, "reply_on_it", { p_thread_id: threadId })),
    ),
    replyWave: quickReply(async (userId: string) =>
      actionIdOf(await callProcedure(client, "reply_wave", { p_user: userId })),
    ),
    replyCheer: quickReply(
      async (postId: string) => (await callProcedure(client, "reply_cheer", { p_post_id: postId })) === true,
    ),
    undoReplyAction: mapped(async (actionId: string) => {
      await callProcedure(client, "undo_reply_action", { p_action_id: actionId });
    }),
    getOnIt: mapped(async (threadIds: readonly string[]) => {
      if (threadIds.length === 0) return [];
      const rows = await procedureRows(client, "get_on_it", { p_thread_ids: [...threadIds] });
      const text = (v: unknown) => (typeof v === "string" ? v : "");
      return rows.map((row) => ({
        threadId: text(row.thread_id),
        userId: text(row.user_id),
        name: text(row.name),
        createdAt: text(row.created_at),
      }));
    }),
    iHoldADesk: quickReply(
      async (roomId?: string | null) =>
        readScalar(await callProcedure(client, "i_hold_a_desk", { p_room: roomId ?? null })) === true,
    ),
  };
}
