// The onboarding flow as a part of the engine: the steps a new user goes
// through before and after signing in, the draft kept on this device, and
// the backend calls that save the profile, find a room and check in. The
// steps' rules and texts are the onboarding module's; this is the state
// machine around them. Every backend answer is dropped once the session has
// moved on, and once the user is no longer onboarding.

import { endsSession, type BackendError } from "../../shared/backendErrors";
import { parseLook } from "../../shared/looks/classicLook";
import type { AppCommandType, CommandOf, Look, OnboardingDraft, OnboardingStep } from "../../shared/snapshot";
import type { Profile } from "../backend/records";
import {
  checkInviteCode,
  checkJoinNote,
  checkNewRoom,
  checkWorkingOn,
  defaultDraft,
  DRAFT_TEXTS,
  FLOW_TEXTS,
  firstIncompleteStep,
  hasDraftContent,
  isFreshSignUp,
  nextStep,
  previousStep,
  resumeStep,
  savedProfile,
  stepError,
  struggleOtherText,
  type Checked,
  type StoredDraft,
} from "../onboarding";
import type { EngineCore } from "./engineCore";
import type { OnboardingHooks, SignInMethod } from "./sessionFlow";

/** Steps that are never where a resumed flow picks up: the start, the room choice and the last step. */
const NOT_RESUMED: ReadonlySet<OnboardingStep> = new Set(["welcome", "room", "checkin"]);
/** Steps reported once each when first shown. */
const REPORTED: ReadonlySet<OnboardingStep> = new Set(["character", "name", "pet", "work", "struggle", "help"]);

/** What the flow asks of the session and the room. */
export interface OnboardingSession {
  /** How this session was signed in; none for a session restored at start. */
  method(): SignInMethod | null;
  identify(userId: string): void;
  enterSignedIn(profile: Profile): void;
  /** Enters the app and reads the room at once, showing a failed read as the error. */
  enterSignedInAndRefresh(profile: Profile): Promise<void>;
  /** The user's look was saved to the account: show it at once. */
  lookSaved(look: Look): void;
  sitDown(): Promise<void>;
}

interface FlowState {
  step: OnboardingStep | null;
  draft: OnboardingDraft;
  /** Where an interrupted flow picks up again. */
  resume: OnboardingStep | null;
  viewed: OnboardingStep[];
  busy: boolean;
  error: string | null;
  /** The user skipped the room or only asked to join one: there is no desk to check in at. */
  noCheckIn: boolean;
}

function freshFlow(): FlowState {
  return { step: null, draft: defaultDraft(), resume: null, viewed: [], busy: false, error: null, noCheckIn: false };
}

type DraftKey = keyof OnboardingDraft;
const DRAFT_KEYS = Object.keys(defaultDraft()) as DraftKey[];

/** The patch's draft fields over the draft; anything else a view sends is not the draft's. */
function mergePatch(draft: OnboardingDraft, patch: Partial<OnboardingDraft>): OnboardingDraft {
  const merged: Record<string, unknown> = { ...draft };
  for (const key of DRAFT_KEYS) if (Object.hasOwn(patch, key)) merged[key] = patch[key];
  return merged as unknown as OnboardingDraft;
}

type RoomOutcome = "requested" | "joined";

export class OnboardingFlow implements OnboardingHooks {
  private flow = freshFlow();

  constructor(
    private readonly core: EngineCore,
    private readonly session: OnboardingSession,
  ) {}

  register(): void {
    const on = <T extends AppCommandType>(type: T, run: (command: CommandOf<T>) => unknown) =>
      this.core.handle(type, { route: "early" }, run);
    on("onboarding_start", () => this.start());
    on("onboarding_have_account", () => this.haveAccount());
    on("onboarding_start_over", () => this.startOver());
    on("onboarding_set", (c) => this.set(c.patch));
    on("onboarding_next", () => this.next());
    on("onboarding_back", () => this.back());
    on("onboarding_retry_save", () => this.atStep("save") && this.saveProfile());
    on("onboarding_join_code", (c) => this.joinWithCode(c.code));
    on("onboarding_create_room", (c) => this.createRoom(c.name, c.theme));
    on("onboarding_join_public", (c) => this.joinListedRoom(c.roomId, c.note));
    on("onboarding_skip_room", () => this.skipRoom());
    on("onboarding_check_in", (c) => this.checkIn(c.workingOn));
    on("onboarding_find_room", () => this.findRoom());
  }

  // ---- The session's hooks ---------------------------------------------------

  restoreAnonymous(): void {
    const stored = this.core.deps.draftStore.read();
    if (stored && stored.userId === null) {
      this.adopt(stored);
      this.flow.step = stored.step ?? "welcome";
    } else {
      if (stored) this.core.deps.draftStore.clear();
      this.flow = freshFlow();
      this.flow.step = "welcome";
    }
    this.show();
  }

  loadFor(userId: string): void {
    const stored = this.core.deps.draftStore.read();
    if (!stored) return;
    // A draft made before signing in belongs to whoever signs in next, unless
    // this page already holds one of its own.
    if (stored.userId === userId || (stored.userId === null && !hasDraftContent(this.flow.draft))) this.adopt(stored);
    else if (stored.userId !== null) {
      this.core.deps.draftStore.clear();
      this.flow = freshFlow();
    }
    this.show();
  }

  hasDraftContent(): boolean {
    return hasDraftContent(this.flow.draft);
  }

  reset(): void {
    this.flow = freshFlow();
    this.core.deps.draftStore.clear();
    this.show();
  }

  async enter(profile: Profile): Promise<void> {
    const { core } = this;
    const { analytics } = core.deps;
    const userId = core.src.userId;
    if (!userId) return;
    this.session.identify(userId);
    const method = this.session.method();
    if (!this.flow.draft.signUpTracked && method && isFreshSignUp(profile.createdAt, core.deps.now())) {
      analytics.track("sign_up_completed", { method });
      this.flow.draft = { ...this.flow.draft, signUpTracked: true };
    }
    core.src.auth = "onboarding";
    core.src.error = null;
    this.flow.busy = false;
    this.flow.error = null;
    const step = resumeStep(this.flow.draft);
    this.goTo(step);
    this.publish();
    if (step === "save") await this.saveProfile();
  }

  // ---- State -----------------------------------------------------------------

  private adopt(stored: StoredDraft): void {
    this.flow.draft = stored.draft;
    this.flow.resume = stored.step ?? null;
    this.flow.viewed = [...(stored.viewed ?? [])];
  }

  /** What the snapshot shows; it decides itself whether the session state lets it show. */
  private show(): void {
    const { step, draft, busy, error } = this.flow;
    this.core.src.onboarding = step ? { step, draft, busy, error } : null;
  }

  private publish(): void {
    this.show();
    this.core.publish();
  }

  private signedOutOrOnboarding(): boolean {
    const { auth } = this.core.src;
    return auth === "signed_out" || auth === "onboarding";
  }

  /** A step shows and the session is before sign-in or in onboarding. */
  private mayAct(): boolean {
    return this.flow.step !== null && this.signedOutOrOnboarding();
  }

  /** Onboarding after sign-in, in the session that started a step when it is given. */
  private inOnboarding(gen = this.core.generation): boolean {
    return gen === this.core.generation && this.core.src.auth === "onboarding";
  }

  private atStep(step: OnboardingStep): boolean {
    return this.inOnboarding() && this.flow.step === step;
  }

  private persist(): void {
    if (!this.signedOutOrOnboarding()) return;
    const { draft, resume, viewed } = this.flow;
    this.core.deps.draftStore.write({
      userId: this.core.src.userId,
      draft,
      ...(resume ? { step: resume } : {}),
      viewed,
    });
  }

  private goTo(step: OnboardingStep): void {
    this.flow.step = step;
    if (!NOT_RESUMED.has(step)) this.flow.resume = step;
    if (REPORTED.has(step) && !this.flow.viewed.includes(step)) {
      this.flow.viewed.push(step);
      this.core.deps.analytics.track("onboarding_step_viewed", { step });
    }
    this.persist();
  }

  private refuse(error: string): void {
    this.flow.error = error;
    this.publish();
  }

  private setBusy(): void {
    this.flow.busy = true;
    this.flow.error = null;
    this.publish();
  }

  /** Busy off once the work of this session ends, whatever became of it. */
  private settle(gen: number): void {
    if (gen !== this.core.generation) return;
    this.flow.busy = false;
    this.publish();
  }

  /**
   * A backend failure of this session: a gone account ends the session,
   * anything else is the flow's error while the user still onboards.
   * Returns the failure when the flow should show it.
   */
  private failed(gen: number, failure: unknown): BackendError | null {
    const { core } = this;
    if (gen !== core.generation) return null;
    const error = core.asFailure(failure);
    if (endsSession(error)) {
      core.endSession(error);
      return null;
    }
    return core.src.auth === "onboarding" ? error : null;
  }

  // ---- Steps -----------------------------------------------------------------

  private start(): void {
    if (this.core.src.auth !== "signed_out") return;
    const { resume } = this.flow;
    this.goTo(resume && resume !== "welcome" ? resume : "character");
    this.flow.error = null;
    this.publish();
  }

  private haveAccount(): void {
    if (this.core.src.auth !== "signed_out") return;
    this.flow.step = null;
    this.flow.error = null;
    this.publish();
  }

  private startOver(): void {
    if (this.core.src.auth !== "signed_out") return;
    this.core.deps.draftStore.clear();
    this.flow = freshFlow();
    this.flow.step = "welcome";
    this.publish();
  }

  private set(patch: Partial<OnboardingDraft>): void {
    if (!this.mayAct() || !patch || typeof patch !== "object") return;
    this.flow.draft = mergePatch(this.flow.draft, patch);
    this.persist();
    this.publish();
  }

  private async next(): Promise<void> {
    const { step } = this.flow;
    if (!this.mayAct() || step === null || step === "room" || step === "checkin") return;
    const onboarding = this.core.src.auth === "onboarding";
    switch (step) {
      case "welcome":
        return this.start();
      case "notify":
        if (!this.flow.noCheckIn) {
          this.goTo("checkin");
          this.flow.error = null;
          this.publish();
          return;
        }
        return this.finishWithoutCheckIn();
      case "save":
        if (onboarding) return this.saveProfile();
        return this.refuse(FLOW_TEXTS.signInToSave);
      default: {
        const error = stepError(step, this.flow.draft);
        if (error) return this.refuse(error);
        const following = nextStep(step)!;
        this.goTo(following);
        this.flow.error = null;
        this.publish();
        if (following === "save" && onboarding) await this.saveProfile();
      }
    }
  }

  private back(): void {
    const { step } = this.flow;
    if (!this.mayAct() || step === null || this.flow.busy) return;
    const previous = previousStep(step);
    if (!previous || (previous === "welcome" && this.core.src.auth !== "signed_out")) return;
    this.goTo(previous);
    // The error belonged to the step just left.
    this.flow.error = null;
    this.publish();
  }

  // ---- Saving the profile ----------------------------------------------------

  private async saveProfile(): Promise<void> {
    const { core } = this;
    if (!this.inOnboarding() || this.flow.busy) return;
    const incomplete = firstIncompleteStep(this.flow.draft);
    if (incomplete) {
      this.goTo(incomplete);
      return this.refuse(stepError(incomplete, this.flow.draft) ?? DRAFT_TEXTS.finishStep);
    }
    const { backend, lookStore } = core.deps;
    const gen = core.generation;
    const draft = this.flow.draft;
    const look = parseLook(draft.look);
    let call: "profile" | "struggles" = "profile";
    this.setBusy();
    try {
      await backend.updateProfile(savedProfile(draft, core.deps.timeZone()));
      if (!this.inOnboarding(gen)) return;
      const userId = core.src.userId;
      if (look && userId) {
        lookStore.write(userId, look);
        try {
          await backend.setLook(look);
          if (!this.inOnboarding(gen)) return;
          this.session.lookSaved(look);
        } catch (failure) {
          if (!this.inOnboarding(gen)) return;
          // The look stays on this device; the account gets it with the next save.
          console.warn(FLOW_TEXTS.lookNotSaved, failure);
        }
      }
      call = "struggles";
      await backend.setStruggles(draft.struggles, struggleOtherText(draft));
      if (!this.inOnboarding(gen)) return;
      this.flow.draft = { ...this.flow.draft, saved: true };
      this.goTo("room");
      this.flow.error = null;
    } catch (failure) {
      const error = this.failed(gen, failure);
      if (!error) return;
      if (error.code === "invalid_input" || error.code === "blocked_words")
        this.goTo(call === "struggles" ? "struggle" : "name");
      this.flow.error = error.message;
    } finally {
      this.settle(gen);
    }
  }

  // ---- The room step ---------------------------------------------------------

  /** Room actions wait for the one running; a refusal is shown without asking the backend. */
  private roomAction<T>(checked: Checked<T>, call: (value: T) => Promise<RoomOutcome>): Promise<void> | void {
    if (!this.atStep("room") || this.flow.busy) return;
    if (!checked.ok) return this.refuse(checked.error);
    return this.runRoomAction(() => call(checked.value));
  }

  private async runRoomAction(call: () => Promise<RoomOutcome>): Promise<void> {
    const gen = this.core.generation;
    this.setBusy();
    try {
      const outcome = await call();
      if (!this.inOnboarding(gen)) return;
      if (outcome === "requested") this.flow.noCheckIn = true;
      else {
        this.core.deps.analytics.track("onboarding_completed");
        this.flow.noCheckIn = false;
      }
      this.goTo("notify");
      this.flow.error = null;
    } catch (failure) {
      const error = this.failed(gen, failure);
      if (error) this.flow.error = error.message;
    } finally {
      this.settle(gen);
    }
  }

  private joinWithCode(code: string): Promise<void> | void {
    const { backend } = this.core.deps;
    return this.roomAction(checkInviteCode(String(code ?? "")), async (value) => {
      await backend.joinWithCode(value);
      return "joined";
    });
  }

  private createRoom(name: string, theme: string): Promise<void> | void {
    const { backend } = this.core.deps;
    return this.roomAction(checkNewRoom(name, theme, this.flow.draft.name), async (room) => {
      await backend.createRoom(room);
      return "joined";
    });
  }

  private joinListedRoom(roomId: string, note: string | undefined): Promise<void> | void {
    const { backend } = this.core.deps;
    return this.roomAction(checkJoinNote(note), (text) => backend.joinPublicRoom(roomId, text));
  }

  private skipRoom(): void {
    if (!this.atStep("room") || this.flow.busy) return;
    this.flow.noCheckIn = true;
    this.goTo("notify");
    this.flow.error = null;
    this.publish();
  }

  // ---- Finishing ---------------------------------------------------------------

  /** Without a desk to sit at (skipped, or waiting for an answer), the flow ends at the notify step. */
  private async finishWithoutCheckIn(): Promise<void> {
    const { core } = this;
    if (!this.inOnboarding() || this.flow.busy) return;
    const { backend } = core.deps;
    const gen = core.generation;
    this.setBusy();
    let profile: Profile | null = null;
    try {
      await backend.finishOnboarding();
      if (this.inOnboarding(gen)) profile = await backend.getMe();
    } catch (failure) {
      const error = this.failed(gen, failure);
      if (error?.code === "not_onboarded") {
        // The account lacks part of the profile: take the user back to what is missing.
        this.flow.draft = { ...this.flow.draft, saved: false };
        this.goTo(resumeStep(this.flow.draft));
      }
      if (error) this.flow.error = error.message;
    }
    if (!profile || !this.inOnboarding(gen)) return this.settle(gen);
    core.deps.analytics.track("onboarding_completed");
    // The draft is done with: the user is about to use the app.
    this.reset();
    await this.session.enterSignedInAndRefresh(profile);
  }

  private async checkIn(workingOn: string): Promise<void> {
    const { core } = this;
    if (!this.atStep("checkin") || this.flow.busy) return;
    const checked = checkWorkingOn(String(workingOn ?? ""));
    if (!checked.ok) return this.refuse(checked.error);
    const { backend, analytics } = core.deps;
    const gen = core.generation;
    this.setBusy();
    try {
      await backend.checkIn(checked.value);
      if (gen !== core.generation) return;
      analytics.track("checked_in", { status: "working", first: true });
      const profile = await backend.getMe();
      if (gen !== core.generation) return;
      this.reset();
      this.session.enterSignedIn(profile);
      await this.session.sitDown();
    } catch (failure) {
      if (gen !== core.generation) return;
      const error = core.asFailure(failure);
      if (endsSession(error)) return core.endSession(error);
      // Once signed in, a failed sit-down is the app's error, no longer the flow's.
      if (core.src.auth === "onboarding") this.flow.error = error.message;
      else core.src.error = error.message;
    } finally {
      this.settle(gen);
    }
  }

  /** Back to the room step for a signed-in user without a room. */
  private findRoom(): void {
    const { src } = this.core;
    if (src.auth !== "signed_in" || src.room !== null || !src.profile) return;
    this.flow.draft = { ...defaultDraft(), name: src.profile.name || null, saved: true };
    this.flow.step = "room";
    this.flow.busy = false;
    this.flow.error = null;
    src.auth = "onboarding";
    this.publish();
  }
}
