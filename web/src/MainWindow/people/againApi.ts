// "Would you cowork again?" on the backend: today's candidates, the answers
// (two yeses make rarederuza) and kudos for a room-mate.

import { callProcedure, procedureRows, type RpcClient } from "../../client/contract";
import { toBackendError } from "../../shared/backendErrors";

export interface AgainCandidate {
  userId: string;
  name: string;
  avatarId: number | null;
  roomId: string | null;
  day: string;
  /** Time spent together today. */
  minutes: number;
}

export type AgainAnswer = { ratee: string; answer: "yes" | "skip" };
export type KudosTag = "helpful" | "focused" | "good_vibes";

export interface AgainApi {
  candidates(): Promise<AgainCandidate[]>;
  /** How many new rarederuza the answers made. */
  answer(answers: readonly AgainAnswer[]): Promise<number>;
  giveKudos(receiver: string, roomId: string, tags: readonly KudosTag[]): Promise<number>;
}

const text = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);
const num = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);

async function mapped<T>(run: () => Promise<T>): Promise<T> {
  try {
    return await run();
  } catch (failure) {
    throw toBackendError(failure);
  }
}

export function createAgainApi(rpc: () => Promise<RpcClient>): AgainApi {
  return {
    candidates: () =>
      mapped(async () =>
        (await procedureRows(await rpc(), "get_again_prompt")).flatMap((row) => {
          const userId = text(row.user_id);
          if (!userId) return [];
          return [
            {
              userId,
              name: text(row.name) ?? "",
              avatarId: num(row.avatar_id),
              roomId: text(row.room_id),
              day: text(row.day) ?? "",
              minutes: num(row.minutes) ?? 0,
            },
          ];
        }),
      ),
    answer: (answers) =>
      mapped(async () => num(await callProcedure(await rpc(), "answer_again", { p_answers: [...answers] })) ?? 0),
    giveKudos: (receiver, roomId, tags) =>
      mapped(
        async () =>
          num(
            await callProcedure(await rpc(), "give_kudos", {
              p_receiver: receiver,
              p_room_id: roomId,
              p_tags: [...tags],
            }),
          ) ?? 0,
      ),
  };
}
