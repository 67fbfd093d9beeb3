// The engine's session: the stored session at start, e-mail code and
// password sign-in, checking the account (with retries), the terms consent,
// entering the signed-in app, session changes the backend client reports,
// account information and signing out. Every step captures the generation
// and drops its result when a session change moved it on.

import { endsSession } from "../../shared/backendErrors";
import type { AuthChangeKind, SessionRef } from "../backend/backendFacade";
import type { Profile } from "../backend/records";
import { NO_ROOM_TEXT } from "./dispatchRoutes";
import type { EngineCore } from "./engineCore";
import { ROOM_REFRESH_MS } from "./engineDeps";
import { BAD_EMAIL_TEXT, isRealTimeZone, isRelayAddress, normalEmail, verifyRetryDelay } from "./sessionRules";

export const ENGINE_TEXTS = {
  verifyFailed: "Could not check your account. Check your connection and try again.",
  consentFailed: "Couldn't save that. Check your connection and try again.",
  welcomeBack: "Welcome back. We kept your existing profile.",
  signInDidNotFinish: "Sign-in did not finish. Try again.",
  cancelled: "Cancelled",
  signedIn: "Signed in",
  noRoom: NO_ROOM_TEXT,
} as const;

export const LEGAL_VERSION = 2;

export type SignInMethod = "email" | "password" | "apple" | "google";

const VERIFY_RETRY = "verify-retry";

/** What the session asks of the onboarding flow. */
export interface OnboardingHooks {
  /** Before sign-in: bring back the draft made without an account. */
  restoreAnonymous(): void;
  /** At a session's start: take up this user's draft. */
  loadFor(userId: string): void;
  /** Whether the draft holds anything the user typed or chose. */
  hasDraftContent(): boolean;
  /** Ends the flow and forgets the stored draft. */
  reset(): void;
  /** Takes the user into onboarding; the session has already stored the profile. */
  enter(profile: Profile): Promise<void>;
}

/** What the session asks of the browser sign-in, which handles its own session changes. */
export interface SignInInFlight {
  /** A browser sign-in is running, or this user's attempt was cancelled: the change is its. */
  claims(userId: string): boolean;
  /** Nobody is signed in any more, so no cancelled attempt's user needs remembering. */
  forgetCancelled(): void;
}

export class SessionFlow {
  private profile: Profile | null = null;
  private method: SignInMethod | null = null;
  private pendingMethod: SignInMethod | null = null;
  private verifying: number | null = null;
  private retryIndex = 0;
  /** Reading the stored session failed; "Try again" reads it again. */
  private storedSessionFailed = false;
  private consentProfile: Profile | null = null;
  private identified = false;
  private readonly zoneChecked = new Set<string>();
  private stopPeriodicRefresh: (() => void) | null = null;

  constructor(
    private readonly core: EngineCore,
    private readonly browser: SignInInFlight,
    private readonly onboarding: OnboardingHooks,
  ) {}

  register(): void {
    const { core } = this;
    core.handle("retry_verify", { route: "retry_verify" }, () => this.retryVerify(false));
    core.handle("sign_out", { route: "sign_out" }, () => this.signOut());
    core.handle("consent_accept", { route: "early" }, () => this.acceptConsent());
    core.handle("mock_new_user", { route: "early" }, () => this.mockNewUser());
    core.handle("refresh_identities", { route: "busy" }, () => this.refreshAccount());
    core.handle("link_identity", { route: "busy" }, async (c) => {
      if (!core.src.userId) return;
      await core.deps.backend.linkIdentity(c.provider);
      await this.refreshAccount();
    });
    core.handle("add_email", { route: "busy" }, async (c) => {
      if (!core.src.userId) return;
      const email = normalEmail(c.email);
      if (email === null) throw new Error(BAD_EMAIL_TEXT);
      await core.deps.backend.addEmail(email);
      await this.refreshAccount();
    });
  }

  /** The terms prompt is waiting for the user. */
  consentWaiting(): boolean {
    return this.consentProfile !== null;
  }

  /** Forgets everything of the session that ended; part of the engine's full reset. */
  reset(): void {
    if (this.identified) this.core.deps.analytics.reset();
    this.identified = false;
    this.stopRefreshing();
    this.profile = null;
    this.method = null;
    this.verifying = null;
    this.retryIndex = 0;
    this.storedSessionFailed = false;
    this.consentProfile = null;
  }

  /** How this session was signed in; none for a session restored at start. */
  signInMethod(): SignInMethod | null {
    return this.method;
  }

  /** Analytics follows the user from here on; the full reset forgets them again. */
  identify(userId: string): void {
    this.core.deps.analytics.identify(userId);
    this.identified = true;
  }

  stopRefreshing(): void {
    this.stopPeriodicRefresh?.();
    this.stopPeriodicRefresh = null;
  }

  // ---- Sign-in from the sign-in screen ---------------------------------------

  verifyEmailCode(email: string, code: string): Promise<void> {
    return this.signInBy("email", () => this.core.deps.backend.verifyCode(email, code));
  }

  signInWithPassword(email: string, password: string): Promise<void> {
    return this.signInBy("password", () => this.core.deps.backend.signInWithPassword(email, password));
  }

  /** The session change that follows a sign-in names its method; a failed one names none. */
  private async signInBy(method: SignInMethod, signIn: () => Promise<void>): Promise<void> {
    this.pendingMethod = method;
    try {
      await signIn();
    } catch (failure) {
      this.pendingMethod = null;
      throw failure;
    }
  }

  // ---- The session's steps ---------------------------------------------------

  async readStoredSession(): Promise<void> {
    const { core } = this;
    const gen = core.generation;
    let session: SessionRef | null;
    try {
      session = await core.deps.backend.getSession();
    } catch (failure) {
      if (gen !== core.generation) return;
      const error = core.asFailure(failure);
      if (endsSession(error)) {
        core.endSession(error);
        return;
      }
      // A locked keyring must not leave the window on an endless spinner:
      // show the loading error with "Try again" and "Sign out".
      this.storedSessionFailed = true;
      core.src.auth = "loading";
      core.src.error = ENGINE_TEXTS.verifyFailed;
      core.publish();
      throw error;
    }
    if (gen !== core.generation) return;
    this.storedSessionFailed = false;
    if (!session) {
      this.onboarding.restoreAnonymous();
      core.src.auth = "signed_out";
      core.src.error = null;
      core.publish();
      core.showMain();
      return;
    }
    // Start is done once the session is known; the account check runs on.
    if (session.userId !== core.src.userId) void this.beginSession(session.userId, null);
  }

  async beginSession(userId: string, method: SignInMethod | null): Promise<void> {
    const { core } = this;
    if (core.src.userId) core.fullReset();
    core.newGeneration();
    core.timers.clear(VERIFY_RETRY);
    this.retryIndex = 0;
    this.method = method;
    core.src.userId = userId;
    this.onboarding.loadFor(userId);
    core.src.auth = "loading";
    core.src.error = null;
    core.publish();
    await this.verify();
  }

  private async verify(): Promise<void> {
    const { core } = this;
    const gen = core.generation;
    if (this.verifying === gen) return;
    this.verifying = gen;
    let profile: Profile;
    try {
      profile = await core.deps.backend.getMe();
    } catch (failure) {
      if (gen !== core.generation) return;
      this.verifying = null;
      const error = core.asFailure(failure);
      if (endsSession(error)) {
        core.endSession(error);
        return;
      }
      core.src.error = ENGINE_TEXTS.verifyFailed;
      const delay = verifyRetryDelay(this.retryIndex);
      this.retryIndex += 1;
      core.timers.once(
        VERIFY_RETRY,
        () => {
          if (gen === core.generation && core.src.auth === "loading") void this.verify();
        },
        delay,
      );
      core.publish();
      return;
    }
    if (gen !== core.generation) return;
    this.verifying = null;
    if (core.src.auth !== "loading") return;
    if (!profile.termsAccepted) {
      this.consentProfile = profile;
      core.src.consent = { busy: false, error: null };
      core.publish();
      return;
    }
    await this.afterTerms(profile);
  }

  async retryVerify(hadNotice: boolean): Promise<void> {
    const { core } = this;
    if (core.src.auth === "loading" && this.storedSessionFailed) {
      core.src.error = null;
      core.publish();
      await this.readStoredSession().catch(() => {});
      return;
    }
    if (core.src.auth !== "loading" || !core.src.userId) {
      if (hadNotice) core.publish();
      return;
    }
    core.timers.clear(VERIFY_RETRY);
    await this.verify();
  }

  private async acceptConsent(): Promise<void> {
    const { core } = this;
    const profile = this.consentProfile;
    if (!profile || core.src.consent?.busy || core.src.auth !== "loading") return;
    const gen = core.generation;
    core.src.consent = { busy: true, error: null };
    core.publish();
    try {
      await core.deps.backend.acceptTerms();
      if (gen !== core.generation) return;
      await core.deps.backend.acceptLegalVersion(LEGAL_VERSION);
    } catch (failure) {
      if (gen !== core.generation) return;
      const error = core.asFailure(failure);
      if (endsSession(error)) {
        core.endSession(error);
        return;
      }
      core.src.consent = { busy: false, error: ENGINE_TEXTS.consentFailed };
      core.publish();
      return;
    }
    if (gen !== core.generation || this.consentProfile !== profile) return;
    this.consentProfile = null;
    core.src.consent = null;
    await this.afterTerms({ ...profile, termsAccepted: true });
  }

  private async afterTerms(profile: Profile): Promise<void> {
    const { core } = this;
    if (!profile.onboarded) {
      this.storeProfile(profile);
      await this.onboarding.enter(profile);
      return;
    }
    if (this.onboarding.hasDraftContent()) core.src.notice = ENGINE_TEXTS.welcomeBack;
    this.onboarding.reset();
    await this.enterSignedInAndRefresh(profile);
  }

  /** Enters the signed-in app and reads the room at once; a failed read shows as the error. */
  async enterSignedInAndRefresh(profile: Profile): Promise<void> {
    const { core } = this;
    const gen = core.generation;
    this.enterSignedIn(profile);
    try {
      await core.deps.room.refresh(true);
    } catch (failure) {
      if (gen !== core.generation) return;
      const error = core.asFailure(failure);
      if (endsSession(error)) core.endSession(error);
      else {
        core.src.error = error.message;
        core.publish();
      }
    }
  }

  storeProfile(profile: Profile): void {
    this.profile = profile;
    this.core.src.profile = {
      name: profile.name,
      avatarId: profile.avatarId,
      roomTheme: profile.roomTheme,
      checkedInToday: profile.checkedInToday,
    };
  }

  /** Enters the signed-in app; also the end of the onboarding flow. */
  enterSignedIn(profile: Profile): void {
    const { core } = this;
    const { deps } = core;
    const userId = core.src.userId;
    if (!userId) return;
    this.storeProfile(profile);
    core.src.auth = "signed_in";
    core.src.error = null;
    this.identify(userId);
    if (this.method) deps.analytics.track("signed_in", { method: this.method });
    deps.notifications.open(userId);
    if (!this.zoneChecked.has(userId)) {
      this.zoneChecked.add(userId);
      const zone = deps.timeZone();
      if (isRealTimeZone(zone) && zone !== profile.timeZone) {
        void deps.backend.updateProfile({ timeZone: zone }).catch(() => {});
      }
    }
    // The account information (the address the panel shows as "Signed in
    // as", the linked identities) loads once on the way in; otherwise only a
    // settings page or a token change would ever load it.
    void this.refreshAccount().catch(() => {});
    if (!this.stopPeriodicRefresh) {
      this.stopPeriodicRefresh = deps.scheduler.register(
        () => deps.room.refresh(false).catch(() => {}),
        ROOM_REFRESH_MS,
      );
    }
    core.publish();
  }

  /** A session change the backend client reported (a tick after it happened). */
  onSessionChange(session: SessionRef | null, kind: AuthChangeKind): void {
    const { core } = this;
    const method = this.pendingMethod;
    this.pendingMethod = null;
    if (!session) {
      this.browser.forgetCancelled();
      if (core.src.userId) {
        core.fullReset();
        void core.deps.backend.signOutLocally().catch(() => {});
      }
      return;
    }
    if (this.browser.claims(session.userId)) return;
    if (session.userId === core.src.userId) {
      if (kind === "USER_UPDATED" || kind === "TOKEN_REFRESHED") void this.refreshAccount().catch(() => {});
      return;
    }
    void this.beginSession(session.userId, method);
    if (method) core.showMain();
  }

  private async signOut(): Promise<void> {
    const { core } = this;
    core.fullReset();
    try {
      await core.deps.backend.signOut();
    } catch (failure) {
      core.src.error = core.asFailure(failure).message;
      core.publish();
    }
  }

  private async mockNewUser(): Promise<void> {
    const userId = this.core.src.userId;
    if (!userId) return;
    this.core.fullReset();
    await this.beginSession(userId, null);
  }

  // ---- Account -------------------------------------------------------------

  private async refreshAccount(): Promise<void> {
    const { core } = this;
    if (!core.src.userId) return;
    const gen = core.generation;
    const { backend } = core.deps;
    const [email, identities, pendingEmail] = await Promise.all([
      backend.getSignedInEmail(),
      backend.getIdentities(),
      backend.getPendingEmail().catch(() => null),
    ]);
    const kinds = [...identities];
    if (email && !isRelayAddress(email, core.deps.appleRelayDomain) && !kinds.includes("email")) kinds.push("email");
    if (gen !== core.generation) return;
    core.src.account = { email, identities: kinds, pendingEmail };
    core.publish();
  }
}
