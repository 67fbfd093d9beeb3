// The small calls of the main window's own pages: feedback and ideas, room
// history, the user's profile extras and the work-room profile, the finished
// tasks and the profile's numbers, and deleting the account. (A look is
// saved through the backend facade's setLook.) Each call asks
// for the backend client when it runs (the client loads on first use) and
// leaves every failure as a `BackendError`.

import type { SupabaseClient } from "@supabase/supabase-js";
import { callProcedure, procedureRow, readRows, type Row } from "../../client/contract";
import { BackendError, toBackendError } from "../../shared/backendErrors";

export const NO_FEEDBACK_ID = "send_feedback returned no id";
export const NO_VOTE_RESULT = "toggle_feature_vote returned nothing";

export interface FeedbackInput {
  kind: string;
  body: string;
  appVersion: string;
  platform: string;
  /** Where the user wrote it from; empty sends none. */
  screen: string;
}

/** The work-room profile of one person, from three reads. */
export interface WorkroomProfile {
  askMeAbout: string;
  links: unknown[];
  pet: string | null;
  petName: string;
  petUnlocks: string[];
}

export interface WorkroomProfileFields {
  name: string;
  profession: string;
  workLine: string;
  askMeAbout: string;
}

export interface ProfileExtras {
  links?: unknown[];
  pet?: string;
  petName?: string;
}

export interface WorkroomApi {
  sendFeedback(input: FeedbackInput): Promise<string>;
  featureRequests(): Promise<Row[]>;
  myIdeaUpdates(days?: number): Promise<Row[]>;
  toggleVote(requestId: string): Promise<unknown>;
  roomHistory(days?: number): Promise<Row[]>;
  myProfile(): Promise<Row | null>;
  workroomProfile(userId: string): Promise<WorkroomProfile>;
  saveWorkroomProfile(fields: WorkroomProfileFields): Promise<void>;
  updateProfileExtras(extras: ProfileExtras): Promise<void>;
  clearPet(): Promise<void>;
  /** Null clears the cover, back to the room's scene. */
  setCoverTheme(theme: string | null): Promise<void>;
  /** The week starting on a Monday (YYYY-MM-DD), as the backend answers it. */
  tasksWeek(weekStart: string): Promise<unknown>;
  taskTimeline(itemId: string): Promise<Row[]>;
  profileStats(): Promise<unknown>;
  /** Deletes the signed-in user's account; every rule is the backend's. */
  deleteAccount(): Promise<void>;
}

export type WorkroomClient = Pick<SupabaseClient, "rpc" | "from" | "functions">;

const textOr = (value: unknown, fallback: string) => (typeof value === "string" ? value : fallback);
const listOf = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);

export function createWorkroomApi(client: () => Promise<WorkroomClient>): WorkroomApi {
  const run =
    <A extends unknown[], R>(call: (c: WorkroomClient, ...args: A) => Promise<R>) =>
    async (...args: A): Promise<R> => {
      try {
        return await call(await client(), ...args);
      } catch (failure) {
        throw toBackendError(failure);
      }
    };

  const myProfile = run((c) => procedureRow(c, "get_me") as Promise<Row | null>);

  return {
    sendFeedback: run(async (c, input: FeedbackInput) => {
      const screen = input.screen.trim();
      const id = await callProcedure(c, "send_feedback", {
        p_kind: input.kind,
        p_body: input.body.trim(),
        p_app_version: input.appVersion,
        p_platform: input.platform,
        p_screen: screen === "" ? null : screen,
      });
      const text = Array.isArray(id) ? id[0] : id;
      if (typeof text !== "string" || text === "") throw new BackendError("unknown", NO_FEEDBACK_ID);
      return text;
    }),
    featureRequests: run(async (c) =>
      readRows<Row>(await callProcedure(c, "get_feature_requests")).map((row) => ({
        ...row,
        vote_count: Number(row.vote_count ?? 0) || 0,
      })),
    ),
    myIdeaUpdates: run(async (c, days: number = 7) =>
      readRows<Row>(await callProcedure(c, "get_my_idea_updates", { p_days: days })),
    ),
    toggleVote: run(async (c, requestId: string) => {
      const result = await callProcedure(c, "toggle_feature_vote", { p_request_id: requestId });
      if (result === null || result === undefined) throw new BackendError("unknown", NO_VOTE_RESULT);
      return result;
    }),
    roomHistory: run(async (c, days: number = 14) =>
      readRows<Row>(await callProcedure(c, "get_crew_history", { p_days: days })),
    ),
    myProfile,
    workroomProfile: run(async (c, userId: string) => {
      const profiles = readRows<Row>(await callProcedure(c, "get_workroom_profiles"));
      const mine = profiles.find((row) => row.user_id === userId);
      const { data, error } = await c.from("profiles").select("links, pet, pet_name").eq("id", userId).maybeSingle();
      if (error) throw error;
      const row = (data ?? {}) as Row;
      let own: Row | null = null;
      try {
        own = await myProfile();
      } catch {
        // The own profile only adds the unlocked pets; without it there are none.
      }
      return {
        askMeAbout: textOr(mine?.ask_me_about, ""),
        links: listOf(row.links),
        pet: typeof row.pet === "string" && row.pet !== "" ? row.pet : null,
        petName: textOr(row.pet_name, ""),
        petUnlocks: listOf(own?.pet_unlocks).filter((v): v is string => typeof v === "string"),
      };
    }),
    saveWorkroomProfile: run(async (c, f: WorkroomProfileFields) => {
      await callProcedure(c, "save_workroom_profile", {
        p_name: f.name,
        p_profession: f.profession,
        p_work_line: f.workLine,
        p_ask_me_about: f.askMeAbout,
      });
    }),
    updateProfileExtras: run(async (c, extras: ProfileExtras) => {
      await callProcedure(c, "update_profile", {
        p_links: extras.links,
        p_pet: extras.pet,
        p_pet_name: extras.petName,
      });
    }),
    clearPet: run(async (c) => {
      await callProcedure(c, "clear_pet");
    }),
    setCoverTheme: run(async (c, theme: string | null) => {
      await callProcedure(c, "set_cover_theme", { p_theme: theme });
    }),
    tasksWeek: run(async (c, weekStart: string) => {
      const answer = await callProcedure(c, "tasks_week", { p_week_start: weekStart });
      return Array.isArray(answer) ? answer[0] : answer;
    }),
    taskTimeline: run(async (c, itemId: string) =>
      readRows<Row>(await callProcedure(c, "task_timeline", { p_item: itemId })),
    ),
    profileStats: run(async (c) => {
      const answer = await callProcedure(c, "profile_stats");
      return Array.isArray(answer) ? answer[0] : answer;
    }),
    deleteAccount: run(async (c) => {
      const { error } = await c.functions.invoke("delete-account", { body: {} });
      if (error) throw error;
    }),
  };
}
