// The facade's profile: who the user is, their look and the looks of others,
// terms and legal versions, the profile fields and the onboarding answers,
// and whether the backend still takes this app version.

import { callProcedure, procedureRow, procedureRows, type LookCustomRow, type LookRow } from "../../client/contract";
import { BackendError, GENERIC_ERROR_TEXT, toBackendError } from "../../shared/backendErrors";
import { saveCall } from "../../shared/looks";
import type { Look } from "../../shared/snapshot";
import { fetchAppRequirement } from "../root/gateSources";
import { LEGAL_VERSION } from "../signIn/legalTexts";
import { authUser, mapped, storedSession, type FacadeDeps } from "./facadeParts";
import { appRequirementOf, type AppRequirement } from "./peopleRecords";
import { profileOf, type Profile } from "./records";

export const SIGN_IN_FIRST = "Sign in first.";
export const LOOKS_BATCH = 200;

export interface ProfileFields {
  name?: string;
  profession?: string;
  workLine?: string;
  avatarId?: number;
  pet?: string;
  petName?: string;
  timeZone?: string;
  askMeAbout?: string;
}

export interface ProfileOps {
  getMe(): Promise<Profile>;
  setLook(look: Look): Promise<void>;
  getLooks(userIds: readonly string[]): Promise<Record<string, Look>>;
  acceptTerms(): Promise<void>;
  /** Records the legal version accepted (the current one when none is given). */
  acceptLegalVersion(version?: number): Promise<void>;
  getAppRequirement(platform: string, version: string): Promise<AppRequirement>;
  updateProfile(fields: ProfileFields): Promise<void>;
  setStruggles(keys: readonly string[], other?: string | null): Promise<void>;
  finishOnboarding(): Promise<void>;
}

/** Runs `read` over the ids in batches the procedures accept. */
async function inBatches<R>(userIds: readonly string[], read: (batch: string[]) => Promise<R[]>): Promise<R[]> {
  const rows: R[] = [];
  for (let i = 0; i < userIds.length; i += LOOKS_BATCH) rows.push(...(await read(userIds.slice(i, i + LOOKS_BATCH))));
  return rows;
}

export function profileOps({ client, readers }: FacadeDeps): ProfileOps {
  return {
    getMe: mapped(async () => {
      const session = await storedSession(client);
      if (!session) throw new BackendError("not_signed_in", SIGN_IN_FIRST);
      const row = await procedureRow(client, "get_me");
      const user = session.user;
      if (row) return profileOf(row, user.id, user.created_at ?? null);
      // No profile row: either the account was deleted under us or the
      // backend answered oddly; only the first ends the session.
      let failure: unknown = null;
      try {
        await authUser(client);
      } catch (error) {
        failure = error;
      }
      const mappedFailure = failure === null ? null : toBackendError(failure);
      if (mappedFailure?.code === "account_gone") throw mappedFailure;
      throw new BackendError("unknown", GENERIC_ERROR_TEXT);
    }),

    setLook: mapped(async (look: Look) => {
      const call = saveCall(look);
      if (call.name === "set_build") await callProcedure(client, "set_build", call.args);
      else await callProcedure(client, "set_look", call.args);
    }),

    getLooks: mapped(async (userIds: readonly string[]) => {
      const looks: LookRow[] = await inBatches(userIds, (batch) =>
        procedureRows(client, "get_looks", { p_user_ids: batch }),
      );
      const custom: LookCustomRow[] = await inBatches(userIds, (batch) =>
        procedureRows(client, "get_looks_custom", { p_user_ids: batch }),
      );
      return readers.looks(looks, custom);
    }),

    acceptTerms: mapped(async () => {
      await callProcedure(client, "accept_terms");
    }),
    acceptLegalVersion: mapped(async (version: number = LEGAL_VERSION) => {
      await callProcedure(client, "accept_legal_version", { p_version: version });
    }),
    getAppRequirement: mapped(async (platform: string, version: string) =>
      appRequirementOf(await fetchAppRequirement(client, version, platform)),
    ),

    updateProfile: mapped(async (fields: ProfileFields) => {
      await callProcedure(client, "update_profile", {
        p_name: fields.name,
        p_profession: fields.profession,
        p_work_line: fields.workLine,
        p_avatar_id: fields.avatarId,
        p_pet: fields.pet,
        p_pet_name: fields.petName,
        p_time_zone: fields.timeZone,
      });
      if (fields.askMeAbout !== undefined) {
        await callProcedure(client, "save_workroom_profile", {
          p_name: fields.name ?? "",
          p_profession: fields.profession ?? "",
          p_work_line: fields.workLine ?? "",
          p_ask_me_about: fields.askMeAbout,
        });
      }
    }),

    setStruggles: mapped(async (keys: readonly string[], other?: string | null) => {
      const text = (other ?? "").trim();
      await callProcedure(client, "set_struggle", { p_struggles: [...keys], p_other: text === "" ? undefined : text });
    }),
    finishOnboarding: mapped(async () => {
      await callProcedure(client, "finish_onboarding");
    }),
  };
}
