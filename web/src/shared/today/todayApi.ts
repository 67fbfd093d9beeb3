// The today_* remote procedures and the task, profile and device procedures
// read alongside them. Every failure is thrown as a BackendError.

import { callProcedure, type RpcClient } from "../../client/contract";
import { toBackendError } from "../backendErrors";
import { listFromRows, type TodayList } from "./todayItems";

export interface TodayEdits {
  done?: string[];
  add?: string[];
  order?: string[] | null;
  drop?: string[];
  edit?: { id: string; text: string }[];
}

type AnyArgs = Record<string, unknown>;

async function call(client: RpcClient, name: string, args?: AnyArgs): Promise<unknown> {
  try {
    // The contract types some arguments as always present where these calls pass null on purpose.
    const run = callProcedure as (c: RpcClient, n: string, a?: AnyArgs) => Promise<unknown>;
    return args === undefined ? await run(client, name) : await run(client, name, args);
  } catch (failure) {
    throw toBackendError(failure);
  }
}

const rows = (answer: unknown): unknown[] => (Array.isArray(answer) ? answer : []);
const row = (answer: unknown): unknown =>
  Array.isArray(answer) ? (answer[0] ?? null) : answer !== null && typeof answer === "object" ? answer : null;

/** userId null reads the user's own list. */
export async function todayGet(client: RpcClient, userId: string | null): Promise<TodayList> {
  return listFromRows(userId ?? "me", await call(client, "today_get", { p_user: userId }));
}

/** Unused fields go as empty lists, and the order as null. */
export async function todaySave(client: RpcClient, edits: TodayEdits): Promise<TodayList> {
  const answer = await call(client, "today_save", {
    p_done: edits.done ?? [],
    p_add: edits.add ?? [],
    p_order: edits.order ?? null,
    p_drop: edits.drop ?? [],
    p_edit: edits.edit ?? [],
  });
  return listFromRows("me", answer);
}

export async function todayUndoDone(client: RpcClient, id: string): Promise<void> {
  await call(client, "today_undo_done", { p_id: id });
}

export async function todayStuck(client: RpcClient, id: string, note: string | null): Promise<void> {
  const trimmed = (note ?? "").trim();
  await call(client, "today_stuck", { p_id: id, p_note: trimmed === "" ? null : trimmed });
}

export async function todayUnstuck(
  client: RpcClient,
  id: string,
  helperIds: string[] = [],
  thanks: string | null = null,
): Promise<void> {
  await call(client, "today_unstuck", { p_id: id, p_helper_ids: helperIds, p_thanks: thanks });
}

export async function todayCheer(client: RpcClient, id: string, roomId: string): Promise<void> {
  await call(client, "today_cheer", { p_id: id, p_room: roomId });
}

export async function todayUncheer(client: RpcClient, id: string): Promise<void> {
  await call(client, "today_uncheer", { p_id: id });
}

export async function todayRoom(client: RpcClient, roomId: string): Promise<unknown[]> {
  return rows(await call(client, "today_room", { p_room: roomId }));
}

export async function todayRoomHistory(client: RpcClient, roomId: string, days = 7): Promise<unknown[]> {
  return rows(await call(client, "today_room_history", { p_room: roomId, p_days: days }));
}

export async function tasksWeek(client: RpcClient, weekStart: string | null = null): Promise<unknown[]> {
  return rows(await call(client, "tasks_week", { p_week_start: weekStart }));
}

export async function taskTimeline(client: RpcClient, itemId: string): Promise<unknown[]> {
  return rows(await call(client, "task_timeline", { p_item: itemId }));
}

export async function profileStats(client: RpcClient): Promise<unknown> {
  return row(await call(client, "profile_stats"));
}

export async function myReferral(client: RpcClient): Promise<unknown> {
  return row(await call(client, "my_referral"));
}

/** Registering is best effort: a failure is ignored. */
export async function registerDevice(client: RpcClient, device: string): Promise<void> {
  try {
    await call(client, "register_device", { p_device: device });
  } catch {
    // The register only helps the service count devices; the app works without it.
  }
}
