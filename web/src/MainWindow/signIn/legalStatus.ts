// The user's standing with the legal pages, as the backend keeps it, and the
// decisions drawn from it: whether the changed-terms notice or the
// chat-review choice is still owed.

import { callProcedure, readRow, type RpcClient } from "../../client/contract";
import { toBackendError } from "../../shared/backendErrors";
import { LEGAL_VERSION } from "./legalTexts";

export interface LegalStatus {
  terms_accepted_at: string | null;
  legal_version: number | null;
  chat_review_optout: boolean;
  chat_review_consent?: boolean;
  chat_review_consent_version?: number | null;
  chat_review_choice_at?: string | null;
}

export function normalLegalStatus(row: Record<string, unknown> | null): LegalStatus | null {
  if (!row) return null;
  const status: LegalStatus = {
    terms_accepted_at: typeof row.terms_accepted_at === "string" ? row.terms_accepted_at : null,
    legal_version:
      typeof row.legal_version === "number" && Number.isInteger(row.legal_version) ? row.legal_version : null,
    chat_review_optout: row.chat_review_optout === true,
  };
  if (typeof row.chat_review_consent === "boolean") {
    status.chat_review_consent = row.chat_review_consent;
    status.chat_review_consent_version =
      typeof row.chat_review_consent_version === "number" ? row.chat_review_consent_version : null;
    status.chat_review_choice_at = typeof row.chat_review_choice_at === "string" ? row.chat_review_choice_at : null;
  }
  return status;
}

export function noticeDue(status: LegalStatus | null): boolean {
  return (
    !!status &&
    status.terms_accepted_at !== null &&
    (status.legal_version === null || status.legal_version < LEGAL_VERSION)
  );
}

export function chatReviewChoiceDue(status: LegalStatus | null): boolean {
  return (
    !!status &&
    status.terms_accepted_at !== null &&
    status.chat_review_consent === false &&
    !status.chat_review_choice_at
  );
}

/** What the settings switch shows; null while the backend keeps no choice. */
export function chatReviewPermission(status: LegalStatus | null): boolean | null {
  if (!status || typeof status.chat_review_consent !== "boolean") return null;
  return status.chat_review_consent && !status.chat_review_optout;
}

export interface LegalApi {
  status(): Promise<LegalStatus | null>;
  acceptVersion(version: number): Promise<void>;
  setChatReviewConsent(on: boolean): Promise<LegalStatus | null>;
}

export function createLegalApi(client: () => Promise<RpcClient>): LegalApi {
  const run = async <T>(work: (rpc: RpcClient) => Promise<T>): Promise<T> => {
    try {
      return await work(await client());
    } catch (failure) {
      throw toBackendError(failure);
    }
  };
  return {
    status: () => run(async (rpc) => normalLegalStatus(readRow(await callProcedure(rpc, "get_legal_status")))),
    acceptVersion: (version) =>
      run(async (rpc) => {
        await callProcedure(rpc, "accept_legal_version", { p_version: version });
      }),
    setChatReviewConsent: (on) =>
      run(async (rpc) => normalLegalStatus(readRow(await callProcedure(rpc, "set_chat_review_consent", { p_on: on })))),
  };
}
