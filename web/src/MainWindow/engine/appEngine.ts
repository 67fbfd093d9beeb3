// The main window's single owner of application state. Every asynchronous
// step captures the generation at its start and drops its result when a
// session change has moved the generation on, so a late answer for a user
// who has signed out never lands in the next user's state.

import { BackendError, endsSession, plainErrorText, toBackendError } from "../../shared/backendErrors";
import { buildSnapshot, EMPTY_CHAT, type SnapshotSource } from "../../shared/buildSnapshot";
import type {
  AppCommand,
  AppCommandType,
  AppSnapshot,
  AuthState,
  CommandOf,
  OAuthProvider,
} from "../../shared/snapshot";
import type { AuthChangeKind, SessionRef } from "../backend/backendFacade";
import { SignInCancelled } from "../backend/oauthHandoff";
import type { Profile } from "../backend/records";
import { CommandRoutes, NO_ROOM_TEXT, type RouteSpec } from "./dispatchRoutes";
import {
  IDLE_POLL_MS,
  resolveDeps,
  ROOM_REFRESH_MS,
  type EngineDeps,
  type OnboardingCommand,
  type ResolvedDeps,
} from "./engineDeps";
import type { EngineCore } from "./engineCore";
import { TimerSlots } from "./engineTimers";
import { FocusSessions } from "./focusSession";
import { Mentions } from "./mentions";
import { Plays } from "./play";
import { QuickReplies } from "./quickReplies";
import { RoomChat } from "./roomChat";
import { RoomEngine } from "./roomEngine";
import { BAD_EMAIL_TEXT, isRealTimeZone, isRelayAddress, normalEmail, verifyRetryDelay } from "./sessionRules";
import { trayTitle } from "./trayTitle";
import { WINDOW_COMMAND_TYPES, WINDOW_COMMANDS, type WindowCommandType } from "./windowCommands";
import { raisePageEvent } from "../../shared/pageEvents";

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

const ONBOARDING_COMMANDS = [
  "onboarding_start",
  "onboarding_have_account",
  "onboarding_start_over",
  "onboarding_set",
  "onboarding_next",
  "onboarding_back",
  "onboarding_retry_save",
  "onboarding_join_code",
  "onboarding_create_room",
  "onboarding_join_public",
  "onboarding_skip_room",
  "onboarding_check_in",
  "onboarding_find_room",
] as const satisfies readonly OnboardingCommand["type"][];

/** Per-user state cleared at every full reset; tests start from it too. */
export function freshSource(keep: Pick<SnapshotSource, "overlay" | "features" | "oauthProvider">): SnapshotSource {
  return {
    auth: "signed_out",
    userId: null,
    profile: null,
    consent: null,
    onboarding: null,
    account: { email: null, identities: [], pendingEmail: null },
    oauthProvider: keep.oauthProvider,
    error: null,
    notice: null,
    busyCount: 0,
    room: null,
    rooms: [],
    members: [],
    optimistic: [],
    deskTaken: false,
    connection: "idle",
    doneConfirmed: [],
    donePending: [],
    invite: null,
    overlayResult: null,
    cheeredUsers: [],
    onIt: {},
    discussionsRev: 0,
    myFocus: null,
    presenceFocus: {},
    plays: [],
    pokeTimes: {},
    features: keep.features,
    chat: { ...EMPTY_CHAT },
    mentionUnread: 0,
    looks: {},
    storedLook: () => null,
    overlay: keep.overlay,
  };
}

/** A failure as the engine reports it: backend failures by code, others by their own text. */
function asFailure(failure: unknown): BackendError {
  if (failure instanceof BackendError) return failure;
  if (failure instanceof Error && !(failure instanceof SignInCancelled))
    return new BackendError("unknown", plainErrorText(failure));
  return toBackendError(failure);
}

export class AppEngine {
  protected readonly deps: ResolvedDeps;
  protected readonly timers: TimerSlots;
  /** The working state the snapshot is built from. */
  protected src: SnapshotSource;
  /** Increased at every session change. */
  protected generation = 0;

  private snapshot: AppSnapshot;
  private readonly listeners: Array<(snapshot: AppSnapshot) => void> = [];
  /** Every command's handler and route. */
  readonly routes = new CommandRoutes();
  private started = false;
  private stops: Array<() => void> = [];

  protected profile: Profile | null = null;
  private method: SignInMethod | null = null;
  private pendingMethod: SignInMethod | null = null;
  private verifying: number | null = null;
  private retryIndex = 0;
  /** Reading the stored session failed; "Try again" reads it again. */
  private storedSessionFailed = false;
  private consentProfile: Profile | null = null;
  private oauthAttempt = 0;
  private oauthInFlight: number | null = null;
  private cancelledUser: string | null = null;
  private identified = false;
  private zoneChecked = new Set<string>();
  private stopPeriodicRefresh: (() => void) | null = null;
  private lastTrayTitle = "";
  /** The unread-notification count, null until known. */
  protected unreadNotifications: number | null = null;

  constructor(deps: EngineDeps) {
    this.deps = resolveDeps(deps);
    this.timers = new TimerSlots(this.deps.timers);
    this.src = freshSource({
      overlay: this.deps.store.load(),
      features: { ...this.deps.features },
      oauthProvider: null,
    });
    this.src.auth = "loading";
    this.snapshot = buildSnapshot(this.src, this.deps.now());
    this.registerCommands();
    this.roomEngine = new RoomEngine(this.core());
    if (!deps.room) this.deps.room = this.roomEngine;
    if (!deps.session) this.deps.session = this.roomEngine;
    this.chat = new RoomChat(this.core());
    this.chat.register();
    this.chat.listenOn(this.roomEngine.hooks);
    this.addQuickActions();
    this.mentions = new Mentions(this.core(), this.chat, (count) => (this.unreadNotifications = count));
    this.mentions.register();
    if (!deps.notifications) this.deps.notifications = this.mentions;
  }

  /** The current room's chat and the user's mentions. */
  protected readonly chat: RoomChat;
  protected readonly mentions: Mentions;

  protected quickReplies!: QuickReplies;
  protected focus!: FocusSessions;
  protected plays!: Plays;

  /** Quick replies, focus and play; they listen on the room side after the chat. */
  private addQuickActions(): void {
    const core = this.core();
    const hooks = this.roomEngine.hooks;
    this.quickReplies = new QuickReplies(core, {
      chat: this.chat,
      openPerson: (userId, view) => void this.routes.handler("open_person")?.({ type: "open_person", userId, view }),
    });
    this.quickReplies.register();
    this.focus = new FocusSessions(core, {
      reannounce: () => this.roomEngine.reannounce(),
      refreshTrayTitle: () => this.refreshTrayTitle(),
    });
    this.focus.register();
    this.plays = new Plays(core);
    this.plays.register();
    hooks.followRoom.add((roomId) => this.quickReplies.followRoom(roomId));
    hooks.message.add((line) => this.quickReplies.onMessage(line));
    hooks.play.add((play) => this.plays.onIncoming(play));
    hooks.endFocusQuietly.add(() => this.focus.endQuietly());
  }

  /** The room, desk and away parts; other parts reach its procedures here. */
  protected readonly roomEngine: RoomEngine;

  /** What the engine's parts see of it; `src` and `generation` are read live. */
  protected core(): EngineCore {
    const live = { src: () => this.src, generation: () => this.generation };
    return {
      deps: this.deps,
      timers: this.timers,
      get src() {
        return live.src();
      },
      get generation() {
        return live.generation();
      },
      storeProfile: (profile) => this.storeProfile(profile),
      publish: () => this.publish(),
      endSession: (error) => this.sessionEndedReset(error),
      asFailure,
      debug: (line) => this.debug(line),
      handle: (type, route, handler) => this.routes.add(type, route, handler),
    };
  }

  // ---- Public surface ------------------------------------------------------

  getSnapshot = (): AppSnapshot => this.snapshot;

  subscribe = (listener: (snapshot: AppSnapshot) => void): (() => void) => {
    this.listeners.push(listener);
    return () => {
      const index = this.listeners.indexOf(listener);
      if (index >= 0) this.listeners.splice(index, 1);
    };
  };

  async start(): Promise<void> {
    if (this.started) return;
    this.started = true;
    const { backend, shell, session } = this.deps;
    this.stops.push(backend.onAuthChange((ref, kind) => this.onSessionChange(ref, kind)));
    if (shell.onSystemEvent) {
      try {
        this.stops.push(shell.onSystemEvent((event) => session.onSystemEvent?.(event)));
      } catch {
        // Without system events the desk simply is not set away on sleep.
      }
    }
    if (shell.idleSeconds) {
      const idleSeconds = shell.idleSeconds;
      this.timers.every(
        "idle-poll",
        () =>
          void idleSeconds().then(
            (seconds) => session.onIdleSeconds?.(seconds),
            () => {},
          ),
        IDLE_POLL_MS,
      );
    }
    await this.readStoredSession();
  }

  stop(): void {
    this.generation += 1;
    this.stopSessionWork();
    this.timers.clearAll();
    for (const stop of this.stops.splice(0)) stop();
    this.started = false;
  }

  async verifyEmailCode(email: string, code: string): Promise<void> {
    this.pendingMethod = "email";
    try {
      await this.deps.backend.verifyCode(email, code);
    } catch (failure) {
      this.pendingMethod = null;
      throw failure;
    }
  }

  async signInWithPassword(email: string, password: string): Promise<void> {
    this.pendingMethod = "password";
    try {
      await this.deps.backend.signInWithPassword(email, password);
    } catch (failure) {
      this.pendingMethod = null;
      throw failure;
    }
  }

  async dispatch(command: AppCommand): Promise<void> {
    this.debug(`command ${JSON.stringify(command)}`);
    const hadNotice = this.src.notice !== null;
    this.src.notice = null;
    if (this.routes.routeOf(command.type, this.src.room !== null) === "retry_verify") {
      await this.retryVerify(hadNotice);
      return;
    }
    const hadError = this.src.error !== null;
    this.src.error = null;
    const gen = this.generation;
    const publishedBefore = this.publishCount;
    try {
      const route = this.routes.routeOf(command.type, this.src.room !== null);
      if (route === "gate") {
        this.src.error = NO_ROOM_TEXT;
        this.publish();
      } else if (route === "busy") {
        await this.runBusy(command);
      } else {
        await this.routes.handler(command.type)?.(command);
      }
    } catch (failure) {
      const error = asFailure(failure);
      if (endsSession(error) && gen === this.generation) this.sessionEndedReset(error);
    }
    if ((hadNotice || hadError) && this.publishCount === publishedBefore) this.publish();
    const seat = this.snapshot.mySeat;
    const outcome = this.src.error === null ? "ok" : `error: ${this.src.error}`;
    this.debug(`command ${command.type} -> ${outcome} (seat ${seat}, pose ${this.snapshot.myPose ?? "-"})`);
  }

  // ---- Publishing ----------------------------------------------------------

  private publishCount = 0;

  protected publish(): void {
    this.publishCount += 1;
    this.snapshot = buildSnapshot(this.src, this.deps.now());
    this.sendTrayTitle();
    for (const listener of [...this.listeners]) listener(this.snapshot);
  }

  /** Recomputes the tray title from the current state without publishing (the focus tick). */
  protected refreshTrayTitle(): void {
    this.sendTrayTitle(buildSnapshot(this.src, this.deps.now()));
  }

  private sendTrayTitle(shown: AppSnapshot = this.snapshot): void {
    const title = trayTitle(shown, this.unreadNotifications, this.deps.now());
    if (title === this.lastTrayTitle) return;
    this.debug(`tray title ${JSON.stringify(this.lastTrayTitle)} -> ${JSON.stringify(title)}`);
    this.lastTrayTitle = title;
    this.callShell(() => this.deps.shell.setTrayTitle(title));
  }

  private callShell(call: () => Promise<unknown> | undefined): void {
    try {
      void Promise.resolve(call()).catch(() => {});
    } catch {
      // The shell's notices are best effort.
    }
  }

  private debug(line: string): void {
    try {
      this.deps.shell.debugLog?.(line);
    } catch {
      // Debug lines are best effort.
    }
  }

  private showMain(): void {
    this.callShell(() => this.deps.shell.showMain());
  }

  // ---- Commands ------------------------------------------------------------

  /** Adds or replaces the handler of a command type, with its route. */
  protected handle<T extends AppCommandType>(
    type: T,
    route: RouteSpec,
    handler: (command: CommandOf<T>) => unknown,
  ): void {
    this.routes.add(type, route, handler);
  }

  /** Shows the busy flag while the command runs and reports its failure as the error. */
  private async runBusy(command: AppCommand): Promise<void> {
    const run = this.routes.handler(command.type);
    if (!run) return;
    const gen = this.generation;
    this.src.busyCount += 1;
    this.publish();
    try {
      await run(command);
    } catch (failure) {
      const error = asFailure(failure);
      if (gen === this.generation) {
        if (endsSession(error)) this.sessionEndedReset(error);
        else this.src.error = error.message;
      }
    } finally {
      this.src.busyCount = Math.max(0, this.src.busyCount - 1);
      this.publish();
    }
  }

  private registerCommands(): void {
    this.handle("retry_verify", { route: "retry_verify" }, () => this.retryVerify(false));
    this.handle("sign_out", { route: "sign_out" }, () => this.signOut());
    // The onboarding flow carries these out once it is plugged in.
    for (const type of ONBOARDING_COMMANDS)
      this.handle(type, { route: "early" }, (c) => this.deps.onboarding?.run?.(c));
    this.handle("mock_people", { route: "early" }, () => {});
    this.handle("oauth_sign_in", { route: "early" }, (c) => this.oauthSignIn(c.provider));
    this.handle("oauth_cancel", { route: "early" }, () => this.oauthCancel());
    this.handle("consent_accept", { route: "early" }, () => this.acceptConsent());
    this.handle("feedback_sent", { route: "early" }, (c) =>
      this.deps.analytics.track("desktop_feedback_submitted", { length_bucket: c.lengthBucket }),
    );
    this.handle("mock_new_user", { route: "early" }, () => this.mockNewUser());
    this.handle("refresh_room", { route: "early" }, () => this.deps.room.refresh(false).catch(() => {}));
    this.handle("open_invite_chooser", { route: "room", needsRoom: true }, () =>
      raisePageEvent("qm:open-invite-chooser"),
    );
    for (const type of WINDOW_COMMAND_TYPES) this.handleWindowCommand(type);
    this.handle("refresh_identities", { route: "busy" }, () => this.refreshAccount());
    this.handle("link_identity", { route: "busy" }, async (c) => {
      if (!this.src.userId) return;
      await this.deps.backend.linkIdentity(c.provider);
      await this.refreshAccount();
    });
    this.handle("add_email", { route: "busy" }, async (c) => {
      if (!this.src.userId) return;
      const email = normalEmail(c.email);
      if (email === null) throw new Error(BAD_EMAIL_TEXT);
      await this.deps.backend.addEmail(email);
      await this.refreshAccount();
    });
  }

  private handleWindowCommand<T extends WindowCommandType>(type: T): void {
    this.handle(type, { route: "room" }, (command) => {
      this.showMain();
      WINDOW_COMMANDS[type](command);
    });
  }

  private async mockNewUser(): Promise<void> {
    const userId = this.src.userId;
    if (!userId) return;
    this.fullReset();
    await this.beginSession(userId, null);
  }

  // ---- Session -------------------------------------------------------------

  private async readStoredSession(): Promise<void> {
    const gen = this.generation;
    let session: SessionRef | null;
    try {
      session = await this.deps.backend.getSession();
    } catch (failure) {
      if (gen !== this.generation) return;
      const error = asFailure(failure);
      if (endsSession(error)) {
        this.sessionEndedReset(error);
        return;
      }
      // A locked keyring must not leave the window on an endless spinner:
      // show the loading error with "Try again" and "Sign out".
      this.storedSessionFailed = true;
      this.src.auth = "loading";
      this.src.error = ENGINE_TEXTS.verifyFailed;
      this.publish();
      throw error;
    }
    if (gen !== this.generation) return;
    this.storedSessionFailed = false;
    if (!session) {
      this.deps.onboarding?.restoreAnonymous();
      this.src.auth = "signed_out";
      this.src.error = null;
      this.publish();
      this.showMain();
      return;
    }
    // Start is done once the session is known; the account check runs on.
    if (session.userId !== this.src.userId) void this.beginSession(session.userId, null);
  }

  protected async beginSession(userId: string, method: SignInMethod | null): Promise<void> {
    if (this.src.userId) this.fullReset();
    this.generation += 1;
    this.timers.clear(VERIFY_RETRY);
    this.retryIndex = 0;
    this.method = method;
    this.src.userId = userId;
    this.deps.onboarding?.loadFor(userId);
    this.src.auth = "loading";
    this.src.error = null;
    this.publish();
    await this.verify();
  }

  private async verify(): Promise<void> {
    const gen = this.generation;
    if (this.verifying === gen) return;
    this.verifying = gen;
    let profile: Profile;
    try {
      profile = await this.deps.backend.getMe();
    } catch (failure) {
      if (gen !== this.generation) return;
      this.verifying = null;
      const error = asFailure(failure);
      if (endsSession(error)) {
        this.sessionEndedReset(error);
        return;
      }
      this.src.error = ENGINE_TEXTS.verifyFailed;
      const delay = verifyRetryDelay(this.retryIndex);
      this.retryIndex += 1;
      this.timers.once(
        VERIFY_RETRY,
        () => {
          if (gen === this.generation && this.src.auth === "loading") void this.verify();
        },
        delay,
      );
      this.publish();
      return;
    }
    if (gen !== this.generation) return;
    this.verifying = null;
    if (this.src.auth !== "loading") return;
    if (!profile.termsAccepted) {
      this.consentProfile = profile;
      this.src.consent = { busy: false, error: null };
      this.publish();
      return;
    }
    await this.afterTerms(profile);
  }

  private async retryVerify(hadNotice: boolean): Promise<void> {
    if (this.src.auth === "loading" && this.storedSessionFailed) {
      this.src.error = null;
      this.publish();
      await this.readStoredSession().catch(() => {});
      return;
    }
    if (this.src.auth !== "loading" || !this.src.userId) {
      if (hadNotice) this.publish();
      return;
    }
    this.timers.clear(VERIFY_RETRY);
    await this.verify();
  }

  private async acceptConsent(): Promise<void> {
    const profile = this.consentProfile;
    if (!profile || this.src.consent?.busy || this.src.auth !== "loading") return;
    const gen = this.generation;
    this.src.consent = { busy: true, error: null };
    this.publish();
    try {
      await this.deps.backend.acceptTerms();
      if (gen !== this.generation) return;
      await this.deps.backend.acceptLegalVersion(LEGAL_VERSION);
    } catch (failure) {
      if (gen !== this.generation) return;
      const error = asFailure(failure);
      if (endsSession(error)) {
        this.sessionEndedReset(error);
        return;
      }
      this.src.consent = { busy: false, error: ENGINE_TEXTS.consentFailed };
      this.publish();
      return;
    }
    if (gen !== this.generation || this.consentProfile !== profile) return;
    this.consentProfile = null;
    this.src.consent = null;
    await this.afterTerms({ ...profile, termsAccepted: true });
  }

  private async afterTerms(profile: Profile): Promise<void> {
    if (!profile.onboarded) {
      this.storeProfile(profile);
      const onboarding = this.deps.onboarding;
      if (onboarding) await onboarding.enter(profile);
      else {
        this.src.auth = "onboarding";
        this.publish();
      }
      return;
    }
    const gen = this.generation;
    if (this.deps.onboarding?.hasDraftContent()) this.src.notice = ENGINE_TEXTS.welcomeBack;
    this.deps.onboarding?.reset();
    this.enterSignedIn(profile);
    try {
      await this.deps.room.refresh(true);
    } catch (failure) {
      if (gen !== this.generation) return;
      const error = asFailure(failure);
      if (endsSession(error)) this.sessionEndedReset(error);
      else {
        this.src.error = error.message;
        this.publish();
      }
    }
  }

  private storeProfile(profile: Profile): void {
    this.profile = profile;
    this.src.profile = {
      name: profile.name,
      avatarId: profile.avatarId,
      roomTheme: profile.roomTheme,
      checkedInToday: profile.checkedInToday,
    };
  }

  /** Enters the signed-in app; also the end of the onboarding flow. */
  protected enterSignedIn(profile: Profile): void {
    const userId = this.src.userId;
    if (!userId) return;
    this.storeProfile(profile);
    this.src.auth = "signed_in";
    this.src.error = null;
    this.deps.analytics.identify(userId);
    this.identified = true;
    if (this.method) this.deps.analytics.track("signed_in", { method: this.method });
    this.deps.notifications.open(userId);
    if (!this.zoneChecked.has(userId)) {
      this.zoneChecked.add(userId);
      const zone = this.deps.timeZone();
      if (isRealTimeZone(zone) && zone !== profile.timeZone) {
        void this.deps.backend.updateProfile({ timeZone: zone }).catch(() => {});
      }
    }
    if (!this.stopPeriodicRefresh) {
      this.stopPeriodicRefresh = this.deps.scheduler.register(
        () => this.deps.room.refresh(false).catch(() => {}),
        ROOM_REFRESH_MS,
      );
    }
    this.publish();
  }

  private onSessionChange(session: SessionRef | null, kind: AuthChangeKind): void {
    const method = this.pendingMethod;
    this.pendingMethod = null;
    if (!session) {
      this.cancelledUser = null;
      if (this.src.userId) {
        this.fullReset();
        void this.deps.backend.signOutLocally().catch(() => {});
      }
      return;
    }
    if (this.oauthInFlight !== null || session.userId === this.cancelledUser) return;
    if (session.userId === this.src.userId) {
      if (kind === "USER_UPDATED" || kind === "TOKEN_REFRESHED") void this.refreshAccount().catch(() => {});
      return;
    }
    void this.beginSession(session.userId, method);
    if (method) this.showMain();
  }

  private async signOut(): Promise<void> {
    this.fullReset();
    try {
      await this.deps.backend.signOut();
    } catch (failure) {
      this.src.error = asFailure(failure).message;
      this.publish();
    }
  }

  /** The account is gone, or this device's session ended elsewhere. */
  protected sessionEndedReset(error: BackendError): void {
    this.fullReset();
    this.src.error = error.message;
    this.publish();
    this.showMain();
    void this.deps.backend.signOutLocally().catch(() => {});
  }

  private stopSessionWork(): void {
    try {
      this.deps.session.stop?.();
    } catch {
      // A part failing to stop must not keep the reset from finishing.
    }
    this.stopPeriodicRefresh?.();
    this.stopPeriodicRefresh = null;
    this.deps.notifications.close();
  }

  protected fullReset(): void {
    this.generation += 1;
    if (this.identified) this.deps.analytics.reset();
    this.identified = false;
    this.stopSessionWork();
    this.timers.clearAll(["idle-poll"]);
    this.deps.onboarding?.reset();
    this.src = freshSource({
      overlay: this.src.overlay,
      features: this.src.features,
      oauthProvider: this.src.oauthProvider,
    });
    this.profile = null;
    this.method = null;
    this.verifying = null;
    this.retryIndex = 0;
    this.storedSessionFailed = false;
    this.consentProfile = null;
    this.unreadNotifications = null;
    this.publish();
    this.lastTrayTitle = "";
    this.callShell(() => this.deps.shell.setTrayTitle(""));
    this.callShell(() => this.deps.shell.signedOut?.());
  }

  // ---- Account -------------------------------------------------------------

  private async refreshAccount(): Promise<void> {
    if (!this.src.userId) return;
    const gen = this.generation;
    const { backend } = this.deps;
    const [email, identities, pendingEmail] = await Promise.all([
      backend.getSignedInEmail(),
      backend.getIdentities(),
      backend.getPendingEmail().catch(() => null),
    ]);
    const kinds = [...identities];
    if (email && !isRelayAddress(email, this.deps.appleRelayDomain) && !kinds.includes("email")) kinds.push("email");
    if (gen !== this.generation) return;
    this.src.account = { email, identities: kinds, pendingEmail };
    this.publish();
  }

  // ---- Browser sign-in -----------------------------------------------------

  private async oauthSignIn(provider: OAuthProvider): Promise<void> {
    if (this.src.oauthProvider !== null) return;
    const { backend } = this.deps;
    const attempt = ++this.oauthAttempt;
    const gen = this.generation;
    this.src.oauthProvider = provider;
    this.oauthInFlight = attempt;
    this.cancelledUser = null;
    this.src.error = null;
    this.publish();

    let finished = false;
    const finish = (ok: boolean, message: string) => {
      if (finished) return;
      finished = true;
      void backend.finishOAuth(ok, message).catch(() => {});
    };
    const cancelled = () => attempt !== this.oauthAttempt;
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
        const text = asFailure(failure).message;
        finish(false, text);
        this.src.oauthProvider = null;
        this.src.error = text;
        this.publish();
        return;
      }
      if (cancelled()) {
        this.cancelledUser = session.userId;
        finish(false, ENGINE_TEXTS.cancelled);
        signOutLocally();
        return;
      }
      if (gen !== this.generation) {
        finish(false, ENGINE_TEXTS.signInDidNotFinish);
        signOutLocally();
        return;
      }
      await this.beginSession(session.userId, provider);
      if (cancelled()) {
        this.cancelledUser = session.userId;
        if (this.src.userId) this.fullReset();
        finish(false, ENGINE_TEXTS.cancelled);
        signOutLocally();
        return;
      }
      const auth: AuthState = this.src.auth;
      if (auth === "signed_in" || auth === "onboarding" || this.consentProfile !== null) {
        finish(true, ENGINE_TEXTS.signedIn);
        this.showMain();
        return;
      }
      const message = this.src.error ?? ENGINE_TEXTS.signInDidNotFinish;
      finish(false, message);
      if (this.src.userId) {
        this.showMain();
        this.fullReset();
        this.src.error = message;
        this.publish();
        signOutLocally();
      }
    } finally {
      if (this.oauthInFlight === attempt) this.oauthInFlight = null;
      if (attempt === this.oauthAttempt) this.src.oauthProvider = null;
      this.publish();
    }
  }

  private oauthCancel(): void {
    if (this.src.oauthProvider === null) return;
    this.oauthAttempt += 1;
    this.generation += 1;
    this.src.oauthProvider = null;
    this.publish();
    void this.deps.backend.cancelOAuth().catch(() => {});
  }
}
