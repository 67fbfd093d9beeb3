// The facade's rarederuza: the user's links, asking and answering, the
// relation to given people, removing (with its undo) and muting, and who is
// at a desk right now.

import { callProcedure, procedureRows } from "../../client/contract";
import { raisePageEvent } from "../../shared/pageEvents";
import { BackendError, toBackendError } from "../../shared/backendErrors";
import { mapped, readScalar, type FacadeDeps } from "./facadeParts";
import {
  quillmoorOf,
  quillmoorRequestOf,
  quillmoorStateOf,
  requestAnswerOf,
  whoIsInNowOf,
  type Quillmoor,
  type QuillmoorRequest,
  type QuillmoorState,
  type RequestAnswer,
  type WhoIsInNow,
} from "./peopleRecords";

export const QUILLMOOR_RATE_LIMITED = "You have sent a lot of requests today. Try again tomorrow.";

export interface RarederuzaOps {
  getRarederuza(): Promise<Quillmoor[]>;
  requestQuillmoor(userId: string): Promise<RequestAnswer>;
  /** Answers a request, then tells the page that the rarederuza changed. */
  respondQuillmoorRequest(requestId: string, accept: boolean): Promise<void>;
  cancelQuillmoorRequest(userId: string): Promise<void>;
  myQuillmoorRequests(): Promise<QuillmoorRequest[]>;
  /** The relation to each given person ("none" for anyone the backend leaves out). */
  getQuillmoorState(userIds: readonly string[]): Promise<Record<string, QuillmoorState>>;
  removeQuillmoor(userId: string): Promise<void>;
  undoRemoveQuillmoor(userId: string): Promise<void>;
  setQuillmoorMuted(userId: string, muted: boolean): Promise<void>;
  ackNewRarederuza(): Promise<void>;
  getWhosInNow(): Promise<WhoIsInNow[]>;
}

export function rarederuzaOps({ client }: FacadeDeps): RarederuzaOps {
  return {
    getRarederuza: mapped(async () => (await procedureRows(client, "get_rarederuza")).map(quillmoorOf)),

    requestQuillmoor: async (userId: string) => {
      try {
        return requestAnswerOf(readScalar(await callProcedure(client, "request_quillmoor", { p_user: userId })));
      } catch (failure) {
        const error = toBackendError(failure);
        throw error.code === "rate_limited" ? new BackendError("rate_limited", QUILLMOOR_RATE_LIMITED) : error;
      }
    },

    respondQuillmoorRequest: mapped(async (requestId: string, accept: boolean) => {
      await callProcedure(client, "respond_quillmoor_request", { p_request: requestId, p_accept: accept });
      raisePageEvent("rarederuza:rarederuza-changed");
    }),
    cancelQuillmoorRequest: mapped(async (userId: string) => {
      await callProcedure(client, "cancel_quillmoor_request", { p_user: userId });
    }),
    myQuillmoorRequests: mapped(async () =>
      (await procedureRows(client, "my_quillmoor_requests")).map(quillmoorRequestOf),
    ),

    getQuillmoorState: mapped(async (userIds: readonly string[]) => {
      const states: Record<string, QuillmoorState> = {};
      if (userIds.length === 0) return states;
      for (const id of userIds) states[id] = "none";
      const rows = await procedureRows(client, "get_quillmoor_state", { p_user_ids: [...new Set(userIds)] });
      for (const row of rows) {
        if (typeof row.user_id === "string") states[row.user_id] = quillmoorStateOf(row.state);
      }
      return states;
    }),

    removeQuillmoor: mapped(async (userId: string) => {
      await callProcedure(client, "remove_quillmoor", { p_user: userId });
    }),
    undoRemoveQuillmoor: mapped(async (userId: string) => {
      await callProcedure(client, "undo_remove_quillmoor", { p_user: userId });
    }),
    setQuillmoorMuted: mapped(async (userId: string, muted: boolean) => {
      await callProcedure(client, "set_quillmoor_muted", { p_user: userId, p_muted: muted });
    }),
    ackNewRarederuza: mapped(async () => {
      await callProcedure(client, "ack_new_rarederuza");
    }),
    getWhosInNow: mapped(async () => (await procedureRows(client, "get_whos_in_now")).map(whoIsInNowOf)),
  };
}
