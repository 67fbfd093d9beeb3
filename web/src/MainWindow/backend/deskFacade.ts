// The facade's desk: sitting down and leaving, away, the heartbeat of a
// visit, checking in, poses, what the user finished today, and play.

import {
  callProcedure,
  procedureRow,
  procedureRows,
  readRow,
  type DoneRow,
  type Procedures,
} from "../../client/contract";
import { GENERIC_ERROR_TEXT } from "../../shared/backendErrors";
import type { DoneLine } from "../../shared/snapshot";
import { mapped, requiredRow, type FacadeDeps } from "./facadeParts";
import { doneLineOf } from "./records";

export interface DeskOps {
  sitDown(): Promise<{ visitId: string; needsCheckIn: boolean }>;
  leaveRoom(): Promise<void>;
  setAway(away: boolean): Promise<void>;
  heartbeat(): Promise<{ visitOpen: boolean }>;
  checkIn(text: string): Promise<void>;
  setPose(pose: string, text?: string | null): Promise<void>;
  getDoneToday(userId: string): Promise<DoneLine[]>;
  markDone(text: string): Promise<DoneLine>;
  /** True when the play went out; never fails. */
  sendPlay(play: Procedures["send_play"]["args"]): Promise<boolean>;
}

export function deskOps({ client }: FacadeDeps): DeskOps {
  return {
    sitDown: mapped(async () => {
      const row = requiredRow(await procedureRow(client, "sit_down"), GENERIC_ERROR_TEXT);
      return { visitId: row.visit_id, needsCheckIn: row.needs_check_in === true };
    }),
    leaveRoom: mapped(async () => {
      await callProcedure(client, "leave_room");
    }),
    setAway: mapped(async (away: boolean) => {
      await callProcedure(client, "set_away", { p_away: away });
    }),
    heartbeat: mapped(async () => ({ visitOpen: (await procedureRow(client, "heartbeat"))?.visit_open === true })),
    checkIn: mapped(async (text: string) => {
      await callProcedure(client, "check_in", { p_working_on: text });
    }),
    setPose: mapped(async (pose: string, ...rest: [text?: string | null]) => {
      // Only an explicit text argument touches the status text; null clears it.
      const args: Procedures["set_pose"]["args"] = { p_pose: pose };
      if (rest.length > 0) args.p_text = rest[0] ?? "";
      await callProcedure(client, "set_pose", args);
    }),
    getDoneToday: mapped(async (userId: string) =>
      (await procedureRows(client, "get_done_today", { p_user: userId })).map(doneLineOf),
    ),
    markDone: mapped(async (text: string) => {
      const row = readRow<DoneRow>(await callProcedure(client, "mark_done", { p_text: text.trim() }));
      if (!row) throw new Error("mark_done returned no row");
      return doneLineOf(row);
    }),
    async sendPlay(play) {
      try {
        await callProcedure(client, "send_play", play);
        return true;
      } catch {
        return false;
      }
    },
  };
}
