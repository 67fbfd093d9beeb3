// The facade's authentication: the stored session and its changes, e-mail
// codes and passwords, sign-in and identity linking through the system
// browser, the account's e-mail and linked methods, and signing out.

import type { SupabaseClient } from "@supabase/supabase-js";
import { callProcedure } from "../../client/contract";
import { signInError, toBackendError, type SignInStep } from "../../shared/backendErrors";
import type { IdentityKind, OAuthProvider } from "../../shared/snapshot";
import { authUser, check, mapped, storedSession, type AuthAnswer, type FacadeDeps } from "./facadeParts";
import { HANDOFF_TEXTS, OAuthHandoff, shellHandoffNative } from "./oauthHandoff";

export type SessionRef = { userId: string };
export type AuthChangeKind = string;
export type AuthChangeListener = (session: SessionRef | null, kind: AuthChangeKind) => void;

export interface AuthOps {
  getSession(): Promise<SessionRef | null>;
  onAuthChange(listener: AuthChangeListener): () => void;
  sendCode(email: string): Promise<void>;
  verifyCode(email: string, code: string): Promise<void>;
  signInWithPassword(email: string, password: string): Promise<void>;
  signInWithOAuth(provider: OAuthProvider): Promise<SessionRef>;
  linkIdentity(provider: OAuthProvider): Promise<void>;
  cancelOAuth(): Promise<void>;
  finishOAuth(ok: boolean, message: string): Promise<void>;
  signOutLocally(): Promise<void>;
  signOut(): Promise<void>;
  getIdentities(): Promise<IdentityKind[]>;
  addEmail(email: string): Promise<void>;
  getPendingEmail(): Promise<string | null>;
  getSignedInEmail(): Promise<string | null>;
}

const IDENTITY_KINDS: readonly IdentityKind[] = ["apple", "google", "email"];

const signInStep =
  <A extends unknown[]>(step: SignInStep, run: (...args: A) => PromiseLike<AuthAnswer>) =>
  async (...args: A): Promise<void> => {
    let answer: AuthAnswer;
    try {
      answer = await run(...args);
    } catch (failure) {
      throw signInError(failure, step);
    }
    if (answer.error) throw signInError(answer.error, step);
  };

function providerAddress(url: string | null | undefined): string {
  if (!url) throw new Error(HANDOFF_TEXTS.cannotStart);
  return url;
}

async function exchange(client: SupabaseClient, code: string): Promise<SessionRef> {
  let answer: Awaited<ReturnType<typeof client.auth.exchangeCodeForSession>>;
  try {
    answer = await client.auth.exchangeCodeForSession(code);
  } catch (failure) {
    throw toBackendError(failure);
  }
  if (answer.error) throw toBackendError(answer.error);
  const userId = answer.data.session?.user.id;
  if (!userId) throw new Error(HANDOFF_TEXTS.didNotFinish);
  return { userId };
}

export function authOps(deps: FacadeDeps): AuthOps {
  const { client } = deps;
  const native = deps.native ?? shellHandoffNative;
  const handoff = new OAuthHandoff(native);
  const exchangeCode = (code: string) => exchange(client, code);

  return {
    getSession: mapped(async () => {
      const session = await storedSession(client);
      return session ? { userId: session.user.id } : null;
    }),

    onAuthChange(listener) {
      let subscribed = true;
      const { data } = client.auth.onAuthStateChange((kind, session) => {
        if (session && kind !== "SIGNED_OUT") {
          try {
            void Promise.resolve(client.realtime.setAuth(session.access_token)).catch(() => {});
          } catch {
            // The channels take the next token instead.
          }
        }
        const ref = session ? { userId: session.user.id } : null;
        // The client holds its own lock while it reports; calling back into it
        // from the listener at once would wait on that lock.
        setTimeout(() => {
          if (subscribed) listener(ref, kind);
        }, 0);
      });
      return () => {
        subscribed = false;
        data.subscription.unsubscribe();
      };
    },

    sendCode: signInStep("sendCode", (email: string) =>
      client.auth.signInWithOtp({ email, options: { shouldCreateUser: true } }),
    ),
    verifyCode: signInStep("verifyCode", (email: string, code: string) =>
      client.auth.verifyOtp({ email, token: code, type: "email" }),
    ),
    signInWithPassword: signInStep("signInWithPassword", (email: string, password: string) =>
      client.auth.signInWithPassword({ email, password }),
    ),

    signInWithOAuth(provider) {
      return handoff.run(async (redirectTo) => {
        const { data, error } = await client.auth.signInWithOAuth({
          provider,
          options: {
            redirectTo,
            skipBrowserRedirect: true,
            ...(provider === "google" ? { queryParams: { prompt: "select_account" } } : {}),
          },
        });
        if (error) throw new Error(HANDOFF_TEXTS.cannotStart);
        return providerAddress(data.url);
      }, exchangeCode);
    },

    async linkIdentity(provider) {
      try {
        await handoff.run(async (redirectTo) => {
          const { data, error } = await client.auth.linkIdentity({
            provider,
            options: { redirectTo, skipBrowserRedirect: true },
          });
          if (error) throw error;
          return providerAddress(data.url);
        }, exchangeCode);
      } catch (failure) {
        throw toBackendError(failure);
      }
    },

    async cancelOAuth() {
      handoff.cancel();
      await native.oauthCancel();
    },

    async finishOAuth(ok, message) {
      await native.oauthFinish(ok, message);
    },

    async signOutLocally() {
      try {
        await client.auth.signOut({ scope: "local" });
      } catch {
        // The stored session goes below either way.
      }
      try {
        await deps.clearStoredSession();
      } catch {
        // Nothing more this device can do.
      }
    },

    async signOut() {
      const kept: unknown[] = [];
      let leaveFailed = false;
      try {
        await callProcedure(client, "leave_room");
      } catch {
        leaveFailed = true;
      }
      let globalFailure: unknown = null;
      try {
        check(await client.auth.signOut({ scope: "global" }));
      } catch (failure) {
        globalFailure = failure;
        kept.push(failure);
      }
      if (leaveFailed || globalFailure !== null) {
        try {
          check(await client.auth.signOut({ scope: "local" }));
        } catch (failure) {
          if (globalFailure !== null) kept.push(failure);
        }
      }
      try {
        await deps.clearStoredSession();
      } catch (failure) {
        kept.push(failure);
      }
      if (kept.length > 0) throw toBackendError(kept[0]);
    },

    getIdentities: mapped(async () => {
      const { data } = check(await client.auth.getUserIdentities());
      const kinds = (data?.identities ?? []).map((identity) => identity.provider);
      return IDENTITY_KINDS.filter((kind) => kinds.includes(kind));
    }),

    addEmail: mapped(async (email: string) => {
      const options = deps.emailConfirmUrl ? { emailRedirectTo: deps.emailConfirmUrl } : undefined;
      check(await client.auth.updateUser({ email: email.trim() }, options));
    }),

    getPendingEmail: mapped(async () => (await authUser(client))?.new_email ?? null),
    getSignedInEmail: mapped(async () => (await authUser(client))?.email ?? null),
  };
}
