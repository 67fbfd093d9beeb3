// The main window's single owner of application state. The engine itself
// composes its parts (session, browser sign-in, room, chat, mentions, quick
// replies, focus, play), dispatches commands by the route each declared, and
// publishes snapshots. Every asynchronous step captures the generation at its
// start and drops its result when a session change has moved the generation
// on, so a late answer for a user who has signed out never lands in the next
// user's state.

import { BackendError, endsSession, plainErrorText, toBackendError } from "../../shared/backendErrors";
import { buildSnapshot, EMPTY_CHAT, type SnapshotSource } from "../../shared/buildSnapshot";
import { raisePageEvent } from "../../shared/pageEvents";
import type { AppCommand, AppCommandType, AppSnapshot, CommandOf } from "../../shared/snapshot";
import { SignInCancelled } from "../backend/oauthHandoff";
import { BrowserSignIn } from "./browserSignIn";
import { CommandRoutes, NO_ROOM_TEXT, type RouteSpec } from "./dispatchRoutes";
import { IDLE_POLL_MS, resolveDeps, type EngineDeps, type ResolvedDeps } from "./engineDeps";
import type { EngineCore } from "./engineCore";
import { TimerSlots } from "./engineTimers";
import { FocusSessions } from "./focusSession";
import { Mentions } from "./mentions";
import { OnboardingFlow } from "./onboardingFlow";
import { Plays } from "./play";
import { QuickReplies } from "./quickReplies";
import { RoomChat } from "./roomChat";
import { RoomEngine } from "./roomEngine";
import { SessionFlow } from "./sessionFlow";
import { trayTitle } from "./trayTitle";
import { WINDOW_COMMAND_TYPES, WINDOW_COMMANDS, type WindowCommandType } from "./windowCommands";

export { ENGINE_TEXTS, LEGAL_VERSION, type SignInMethod } from "./sessionFlow";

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
    // The flow reaches the session and the room only once a user is onboarding, after both are made.
    this.onboarding = new OnboardingFlow(this.core(), {
      method: () => this.sessionFlow.signInMethod(),
      identify: (userId) => this.sessionFlow.identify(userId),
      enterSignedIn: (profile) => this.sessionFlow.enterSignedIn(profile),
      enterSignedInAndRefresh: (profile) => this.sessionFlow.enterSignedInAndRefresh(profile),
      lookSaved: (look) => this.roomEngine.ownLookSaved(look),
      sitDown: () => this.roomEngine.desk.sitDown(),
    });
    this.onboarding.register();
    this.sessionFlow = new SessionFlow(
      this.core(),
      {
        claims: (userId) => this.browserSignIn.claims(userId),
        forgetCancelled: () => this.browserSignIn.forgetCancelled(),
      },
      this.onboarding,
    );
    this.sessionFlow.register();
    this.browserSignIn = new BrowserSignIn(this.core(), this.sessionFlow);
    this.browserSignIn.register();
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

  /** The steps a new user takes before the app, from the welcome to the first check-in. */
  protected readonly onboarding: OnboardingFlow;
  /** The stored session, sign-in, consent, account and sign-out. */
  protected readonly sessionFlow: SessionFlow;
  protected readonly browserSignIn: BrowserSignIn;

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
      storeProfile: (profile) => this.sessionFlow.storeProfile(profile),
      publish: () => this.publish(),
      newGeneration: () => void (this.generation += 1),
      fullReset: () => this.fullReset(),
      showMain: () => this.showMain(),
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
    this.stops.push(backend.onAuthChange((ref, kind) => this.sessionFlow.onSessionChange(ref, kind)));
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
    await this.sessionFlow.readStoredSession();
  }

  stop(): void {
    this.generation += 1;
    this.stopSessionWork();
    this.timers.clearAll();
    for (const stop of this.stops.splice(0)) stop();
    this.started = false;
  }

  /** The sign-in screen's e-mail code; the session change that follows begins the session. */
  verifyEmailCode(email: string, code: string): Promise<void> {
    return this.sessionFlow.verifyEmailCode(email, code);
  }

  signInWithPassword(email: string, password: string): Promise<void> {
    return this.sessionFlow.signInWithPassword(email, password);
  }

  async dispatch(command: AppCommand): Promise<void> {
    this.debug(`command ${JSON.stringify(command)}`);
    const hadNotice = this.src.notice !== null;
    this.src.notice = null;
    if (this.routes.routeOf(command.type, this.src.room !== null) === "retry_verify") {
      await this.sessionFlow.retryVerify(hadNotice);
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
    this.handle("mock_people", { route: "early" }, () => {});
    this.handle("feedback_sent", { route: "early" }, (c) =>
      this.deps.analytics.track("desktop_feedback_submitted", { length_bucket: c.lengthBucket }),
    );
    this.handle("refresh_room", { route: "early" }, () => this.deps.room.refresh(false).catch(() => {}));
    this.handle("open_invite_chooser", { route: "room", needsRoom: true }, () =>
      raisePageEvent("qm:open-invite-chooser"),
    );
    for (const type of WINDOW_COMMAND_TYPES) this.handleWindowCommand(type);
  }

  private handleWindowCommand<T extends WindowCommandType>(type: T): void {
    this.handle(type, { route: "room" }, (command) => {
      this.showMain();
      WINDOW_COMMANDS[type](command);
    });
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
    this.sessionFlow.stopRefreshing();
    this.deps.notifications.close();
  }

  protected fullReset(): void {
    this.generation += 1;
    this.sessionFlow.reset();
    this.stopSessionWork();
    this.timers.clearAll(["idle-poll"]);
    this.onboarding.reset();
    this.src = freshSource({
      overlay: this.src.overlay,
      features: this.src.features,
      oauthProvider: this.src.oauthProvider,
    });
    this.unreadNotifications = null;
    this.publish();
    this.lastTrayTitle = "";
    this.callShell(() => this.deps.shell.setTrayTitle(""));
    this.callShell(() => this.deps.shell.signedOut?.());
  }
}
