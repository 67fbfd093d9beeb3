// Sign-in through the system browser, as a part of the engine: one attempt
// at a time, a cancel that wins even when the browser finishes after it, and
// the loopback page told how it ended. The session a finished attempt brings
// is begun by the session flow.

import type { AuthState, OAuthProvider } from "../../shared/snapshot";
import type { SessionRef } from "../backend/backendFacade";
import { SignInCancelled } from "../backend/oauthHandoff";
import type { EngineCore } from "./engineCore";
import { ENGINE_TEXTS, type SessionFlow, type SignInInFlight } from "./sessionFlow";

export class BrowserSignIn implements SignInInFlight {
  private attempt = 0;
  private inFlight: number | null = null;
  /** The user of an attempt cancelled after the browser had signed them in. */
  private cancelledUser: string | null = null;

  constructor(
    private readonly core: EngineCore,
    private readonly session: Pick<SessionFlow, "beginSession" | "consentWaiting">,
  ) {}

  register(): void {
    this.core.handle("oauth_sign_in", { route: "early" }, (c) => this.signIn(c.provider));
    this.core.handle("oauth_cancel", { route: "early" }, () => this.cancel());
  }

  claims(userId: string): boolean {
    return this.inFlight !== null || userId === this.cancelledUser;
  }

  forgetCancelled(): void {
    this.cancelledUser = null;
  }

  private async signIn(provider: OAuthProvider): Promise<void> {
    const { core } = this;
    const { src } = core;
    if (src.oauthProvider !== null) return;
    const { backend } = core.deps;
    const attempt = ++this.attempt;
    const gen = core.generation;
    src.oauthProvider = provider;
    this.inFlight = attempt;
    this.cancelledUser = null;
    src.error = null;
    core.publish();

    let finished = false;
    const finish = (ok: boolean, message: string) => {
      if (finished) return;
      finished = true;
      void backend.finishOAuth(ok, message).catch(() => {});
    };
    const cancelled = () => attempt !== this.attempt;
    const signOutLocally = () => void backend.signOutLocally().catch(() => {});

    try {
      let session: SessionRef;
      try {
        session = await backend.signInWithOAuth(provider);
      } catch (failure) {
        if (cancelled() || failure instanceof SignInCancelled) {
          finish(false, ENGINE_TEXTS.cancelled);
          return;
        }
        const text = core.asFailure(failure).message;
        finish(false, text);
        core.src.oauthProvider = null;
        core.src.error = text;
        core.publish();
        return;
      }
      if (cancelled()) {
        this.cancelledUser = session.userId;
        finish(false, ENGINE_TEXTS.cancelled);
        signOutLocally();
        return;
      }
      if (gen !== core.generation) {
        finish(false, ENGINE_TEXTS.signInDidNotFinish);
        signOutLocally();
        return;
      }
      await this.session.beginSession(session.userId, provider);
      if (cancelled()) {
        this.cancelledUser = session.userId;
        if (core.src.userId) core.fullReset();
        finish(false, ENGINE_TEXTS.cancelled);
        signOutLocally();
        return;
      }
      const auth: AuthState = core.src.auth;
      if (auth === "signed_in" || auth === "onboarding" || this.session.consentWaiting()) {
        finish(true, ENGINE_TEXTS.signedIn);
        core.showMain();
        return;
      }
      const message = core.src.error ?? ENGINE_TEXTS.signInDidNotFinish;
      finish(false, message);
      if (core.src.userId) {
        core.showMain();
        core.fullReset();
        core.src.error = message;
        core.publish();
        signOutLocally();
      }
    } finally {
      if (this.inFlight === attempt) this.inFlight = null;
      if (attempt === this.attempt) core.src.oauthProvider = null;
      core.publish();
    }
  }

  private cancel(): void {
    const { core } = this;
    if (core.src.oauthProvider === null) return;
    this.attempt += 1;
    core.newGeneration();
    core.src.oauthProvider = null;
    core.publish();
    void core.deps.backend.cancelOAuth().catch(() => {});
  }
}
