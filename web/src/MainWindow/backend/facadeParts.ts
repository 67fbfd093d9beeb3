// What every domain of the backend facade is built from: the shared client,
// the readers of records other modules own, and the wrappers that turn every
// failure into a `BackendError`, so that nothing raw leaves the facade.

import type { SupabaseClient } from "@supabase/supabase-js";
import type { LookCustomRow, LookRow, MessageRow } from "../../client/contract";
import { BackendError, toBackendError, type BackendErrorCode } from "../../shared/backendErrors";
import type { ChatLine, Look } from "../../shared/snapshot";
import type { HandoffNative } from "./oauthHandoff";

/** Readers that belong to the modules owning those records. */
export interface FacadeReaders {
  /** A message row as a chat line; null for an unreadable row. */
  chatLine(row: MessageRow): ChatLine | null;
  /** The looks of a batch of users from their look rows and made-character rows. */
  looks(rows: readonly LookRow[], custom: readonly LookCustomRow[]): Record<string, Look>;
}

export interface FacadeDeps {
  client: SupabaseClient;
  clearStoredSession: () => Promise<void>;
  readers: FacadeReaders;
  /** Where the e-mail change confirmation link lands (the maker's web page). */
  emailConfirmUrl?: string;
  native?: HandoffNative;
}

/** Wraps operations so that their failures leave as the given mapping makes them. */
export const mappedBy =
  (toError: (failure: unknown) => unknown) =>
  <A extends unknown[], R>(run: (...args: A) => Promise<R>) =>
  async (...args: A): Promise<R> => {
    try {
      return await run(...args);
    } catch (failure) {
      throw toError(failure);
    }
  };

/** Runs an operation so that its failure leaves as a `BackendError`. */
export const mapped = mappedBy(toBackendError);

export type AuthAnswer = { error: unknown };

/** An auth call's error as a thrown failure. */
export function check<T extends AuthAnswer>(answer: T): T {
  if (answer.error) throw answer.error;
  return answer;
}

/** A plain answer (text, number, true/false), also when a client wraps it in a one-row list. */
export function readScalar(answer: unknown): unknown {
  return Array.isArray(answer) ? answer[0] : answer;
}

export function requiredRow<T>(row: T | null, text: string, code: BackendErrorCode = "unknown"): T {
  if (row === null) throw new BackendError(code, text);
  return row;
}

/** The client's stored session, null when nobody is signed in. */
export async function storedSession(client: SupabaseClient) {
  const { data, error } = await client.auth.getSession();
  if (error) throw toBackendError(error);
  return data.session;
}

/** The signed-in auth user as the auth service reports it. */
export async function authUser(client: SupabaseClient) {
  const { data } = check(await client.auth.getUser());
  return data.user;
}
