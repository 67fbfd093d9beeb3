import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BackendError, BACKEND_ERROR_TEXTS } from "../../shared/backendErrors";
import type { AppCommand, Look, OnboardingDraft } from "../../shared/snapshot";
import { fakeFacade, profile, type FakeFacade } from "../../testing/fakeFacade";
import type { Profile } from "../backend/records";
import { createDraftStore, defaultDraft, DRAFT_TEXTS, FLOW_TEXTS, STEP_TEXTS, type DraftStore } from "../onboarding";
import { AppEngine } from "./appEngine";
import type { EngineAnalytics } from "./engineDeps";
import { createLookStore, type LookStore } from "./lookStore";

const NOW = Date.parse("2026-03-02T10:00:00.000Z");
const ZONE = "Europe/Berlin";
const LOOK: Look = {
  gender: "f",
  hair: "braids",
  hairColour: "black",
  facial: "none",
  accessory: "none",
  skin: "s3",
  outfit: "grey",
};
/** A draft every form step accepts. */
const COMPLETE: OnboardingDraft = {
  ...defaultDraft(),
  look: LOOK,
  name: "  Ada ",
  profession: "Designer",
  workLine: "  Booking app for dog groomers ",
  askMeAbout: "   ",
  petName: "Miso",
  struggles: ["alone", "other"],
  struggleOther: " mornings ",
};

const flush = async () => {
  for (let i = 0; i < 30; i += 1) await Promise.resolve();
};

let fake: FakeFacade;
let engine: AppEngine;
let store: DraftStore;
let looks: LookStore;
let analytics: { [K in keyof EngineAnalytics]: ReturnType<typeof vi.fn<EngineAnalytics[K]>> };

function makeEngine() {
  engine?.stop();
  engine = new AppEngine({
    backend: fake.facade,
    shell: { setTrayTitle: async () => {}, showMain: async () => {} },
    analytics,
    now: () => NOW,
    timeZone: () => ZONE,
    draftStore: store,
    lookStore: looks,
  });
  return engine;
}

const snap = () => engine.getSnapshot();
const flow = () => snap().onboarding;
const send = async (...commands: AppCommand[]) => {
  for (const command of commands) await engine.dispatch(command);
  await flush();
};
const tracked = (event: string) => analytics.track.mock.calls.filter(([name]) => name === event);
const BACKEND_CALLS = [
  "updateProfile",
  "setLook",
  "setStruggles",
  "joinWithCode",
  "createRoom",
  "joinPublicRoom",
] as const;
const backendCalls = () => BACKEND_CALLS.reduce((sum, name) => sum + fake.count(name), 0) + fake.count("checkIn");

async function signedOut() {
  fake.auto.getSession = () => null;
  makeEngine();
  await engine.start();
}

/** A user signing in with an e-mail code; the account is new unless told otherwise. */
async function signsIn(account: Partial<Profile> = {}) {
  fake.auto.verifyCode = () => undefined;
  fake.auto.getMe = () => profile({ onboarded: false, createdAt: new Date(NOW - 5_000).toISOString(), ...account });
  await engine.verifyEmailCode("ada@example.test", "123456");
  fake.emitAuth({ userId: account.userId ?? "u-1" }, "SIGNED_IN");
  await flush();
}

/** A not yet onboarded user whose session is restored at start. */
async function restored(draft: OnboardingDraft | null, account: Partial<Profile> = {}) {
  if (draft) store.write({ userId: "u-1", draft });
  fake.auto.getSession = () => ({ userId: "u-1" });
  fake.auto.getMe = () => profile({ onboarded: false, ...account });
  makeEngine();
  await engine.start();
  await flush();
}

/** Onboarding, saved, at the room step. */
async function atRoomStep() {
  await restored({ ...COMPLETE, saved: true });
  expect(flow()?.step).toBe("room");
}

beforeEach(() => {
  fake = fakeFacade();
  // The room picture after sign-in: no room yet.
  Object.assign(fake.auto, {
    getMyRoom: () => null,
    getRoomMembers: () => [],
    getDoneToday: () => [],
    getLooks: () => ({}),
    getMyRooms: () => [],
    getNotifications: () => [],
    heartbeat: () => ({ visitOpen: true }),
  });
  store = createDraftStore(() => null);
  looks = createLookStore(null);
  analytics = { track: vi.fn(), identify: vi.fn(), reset: vi.fn() };
});

afterEach(() => {
  engine?.stop();
  vi.restoreAllMocks();
});

describe("before sign-in", () => {
  it("opens on the welcome step and keeps the draft and the step across a restart", async () => {
    await signedOut();
    expect([snap().auth, flow()?.step]).toEqual(["signed_out", "welcome"]);
    await send(
      { type: "onboarding_next" },
      { type: "onboarding_set", patch: { look: LOOK } },
      { type: "onboarding_next" },
    );
    await send({ type: "onboarding_set", patch: { name: "Ada" } });
    expect(flow()).toMatchObject({ step: "name", draft: { name: "Ada", look: LOOK }, error: null });
    expect(tracked("onboarding_step_viewed")).toEqual([
      ["onboarding_step_viewed", { step: "character" }],
      ["onboarding_step_viewed", { step: "name" }],
    ]);

    await signedOut();
    expect(flow()).toMatchObject({ step: "name", draft: { name: "Ada" } });
    // Back and forth again: each step is reported only the first time.
    await send({ type: "onboarding_back" }, { type: "onboarding_next" });
    expect(tracked("onboarding_step_viewed")).toHaveLength(2);
  });

  it("hides for the sign-in screen, comes back where it was, and starts over from nothing", async () => {
    await signedOut();
    await send(
      { type: "onboarding_start" },
      { type: "onboarding_set", patch: { look: LOOK } },
      { type: "onboarding_next" },
    );
    await send({ type: "onboarding_have_account" });
    expect([snap().auth, flow()]).toEqual(["signed_out", null]);
    await send({ type: "onboarding_start" });
    expect(flow()?.step).toBe("name");
    await send({ type: "onboarding_start_over" });
    expect(flow()).toMatchObject({ step: "welcome", draft: defaultDraft() });
    expect(store.read()).toBeNull();
  });

  it.each([
    ["an empty name", { look: LOOK }, "name", DRAFT_TEXTS.nameMissing],
    ["an unnamed dog", { ...COMPLETE, pet: "dog", petName: null }, "pet", "Give your dog a name."],
    ["the save step while signed out", COMPLETE, "save", FLOW_TEXTS.signInToSave],
  ] as const)("Next refuses %s with its text and asks the backend nothing", async (_case, draft, step, text) => {
    store.write({ userId: null, draft: { ...defaultDraft(), ...draft }, step });
    await signedOut();
    await send({ type: "onboarding_next" });
    expect(flow()).toMatchObject({ step, error: text });
    expect(backendCalls()).toBe(0);
  });

  it("never goes back from the room or notify steps, nor to the welcome step once signed in", async () => {
    await atRoomStep();
    await send({ type: "onboarding_back" });
    expect(flow()?.step).toBe("room");
    await restored({ ...defaultDraft(), avatarId: 3 });
    expect(flow()?.step).toBe("name");
    await send({ type: "onboarding_back" }, { type: "onboarding_back" });
    expect(flow()?.step).toBe("character");
  });
});

describe("the draft at sign-in", () => {
  it.each([
    ["a draft made before sign-in takes it up for the new account", null, true],
    ["this user's own draft takes it up", "u-1", true],
    ["another user's draft throws it away", "u-2", false],
  ] as const)("a restored session with %s", async (_case, owner, kept) => {
    store.write({
      userId: owner,
      draft: { ...defaultDraft(), name: "Ada" },
      step: "name",
      viewed: ["character", "name"],
    });
    await restored(null);
    expect(flow()).toMatchObject({ step: "character", draft: { name: kept ? "Ada" : null } });
    expect(store.read()?.userId).toBe("u-1");
    // Steps already reported are not reported again.
    expect(tracked("onboarding_step_viewed")).toEqual(kept ? [] : [["onboarding_step_viewed", { step: "character" }]]);
  });

  it("keeps what was typed before sign-in when a new account signs in, and hides it while the terms wait", async () => {
    await signedOut();
    await send(
      { type: "onboarding_start" },
      { type: "onboarding_set", patch: { ...COMPLETE, look: null, avatarId: 2 } },
    );
    fake.auto.verifyCode = () => undefined;
    await engine.verifyEmailCode("ada@example.test", "123456");
    fake.emitAuth({ userId: "u-1" }, "SIGNED_IN");
    await flush();
    expect(snap().auth).toBe("loading");
    fake.next("getMe").resolve(profile({ onboarded: false, termsAccepted: false }));
    await flush();
    expect([snap().consent, snap().onboarding]).toEqual([{ busy: false, error: null }, null]);
    fake.auto.acceptTerms = () => undefined;
    fake.auto.acceptLegalVersion = () => undefined;
    // The save starts at once and waits on the struggles.
    void engine.dispatch({ type: "consent_accept" });
    await flush();
    expect(snap().auth).toBe("onboarding");
    expect(flow()).toMatchObject({ step: "save", busy: true, draft: { name: "  Ada ", avatarId: 2 } });
    expect(store.read()).toMatchObject({ userId: "u-1", draft: { name: "  Ada " } });
  });

  it("sends sign_up_completed once per draft, and only for an account made just now by signing in", async () => {
    await signedOut();
    await signsIn({ createdAt: new Date(NOW - 119_000).toISOString() });
    expect(analytics.identify).toHaveBeenCalledWith("u-1");
    expect(tracked("sign_up_completed")).toEqual([["sign_up_completed", { method: "email" }]]);
    expect(store.read()?.draft.signUpTracked).toBe(true);

    // A draft of this account that already told (an earlier sign-in on this device left it).
    await signedOut();
    store.write({ userId: "u-1", draft: { ...defaultDraft(), signUpTracked: true } });
    await signsIn();
    expect(tracked("sign_up_completed")).toHaveLength(1);

    // An older account, or a restored session, is no sign-up.
    store.clear();
    await signedOut();
    await signsIn({ userId: "u-2", createdAt: new Date(NOW - 121_000).toISOString() });
    await restored(null, { createdAt: new Date(NOW).toISOString() });
    expect(tracked("sign_up_completed")).toHaveLength(1);
  });
});

describe("saving the profile", () => {
  it("saves the cut and trimmed fields, the look and the struggles, then offers the room", async () => {
    fake.auto.setLook = () => undefined;
    fake.auto.setStruggles = () => undefined;
    await restored(COMPLETE);
    expect(flow()).toMatchObject({ step: "room", busy: false, error: null });
    expect(fake.calls.get("updateProfile")![0]!.args).toEqual([
      {
        name: "Ada",
        profession: "Designer",
        workLine: "Booking app for dog groomers",
        avatarId: 6,
        pet: "cat",
        petName: "Miso",
        timeZone: ZONE,
      },
    ]);
    expect(fake.calls.get("setLook")![0]!.args).toEqual([LOOK]);
    expect(fake.calls.get("setStruggles")![0]!.args).toEqual([["alone", "other"], "mornings"]);
    expect(looks.read("u-1")).toEqual(LOOK);
    expect(store.read()?.draft.saved).toBe(true);
  });

  it("keeps the look on this device when the account refuses it, and goes on", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    fake.auto.setLook = () => {
      throw new BackendError("unknown", "no");
    };
    fake.auto.setStruggles = () => undefined;
    await restored(COMPLETE);
    expect(warn).toHaveBeenCalledWith("set_look failed; the look is kept on this device", expect.anything());
    expect(looks.read("u-1")).toEqual(LOOK);
    expect(flow()?.step).toBe("room");
  });

  it.each([
    ["blocked words in the struggle", "setStruggles", "blocked_words", "struggle"],
    ["blocked words in the name", "updateProfile", "blocked_words", "name"],
    ["a text the backend finds invalid", "updateProfile", "invalid_input", "name"],
    ["a lost connection", "setStruggles", "network", "save"],
  ] as const)("%s takes the user back to the right step with the error", async (_case, call, code, step) => {
    fake.auto.setLook = () => undefined;
    fake.auto.setStruggles = () => undefined;
    fake.auto[call] = () => {
      throw new BackendError(code, `text for ${code}`);
    };
    await restored(COMPLETE);
    expect(flow()).toMatchObject({ step, busy: false, error: `text for ${code}`, draft: { saved: false } });
  });

  it("Try again saves nothing while a step is incomplete: it goes to what is missing", async () => {
    fake.auto.updateProfile = () => {
      throw new BackendError("network", "offline");
    };
    await restored(COMPLETE);
    expect(flow()).toMatchObject({ step: "save", error: "offline" });
    await send({ type: "onboarding_set", patch: { struggles: [] } }, { type: "onboarding_retry_save" });
    expect(flow()).toMatchObject({ step: "struggle", error: DRAFT_TEXTS.finishStep });
    expect(fake.count("updateProfile")).toBe(1);
  });

  it("drops the late answers of a save that a sign-out interrupted", async () => {
    delete fake.auto.updateProfile;
    fake.auto.signOut = () => undefined;
    await restored(COMPLETE);
    const save = fake.next("updateProfile");
    await send({ type: "sign_out" });
    save.resolve();
    await flush();
    expect([snap().auth, snap().onboarding]).toEqual(["signed_out", null]);
    expect(fake.count("setLook") + fake.count("setStruggles")).toBe(0);
    expect(store.read()).toBeNull();
    expect(looks.read("u-1")).toBeNull();
  });
});

describe("the room step", () => {
  it.each([
    ["a code containing 0", { type: "onboarding_join_code", code: "AB0-234" }, STEP_TEXTS.room.codeMismatch],
    [
      "a 41-character room name",
      { type: "onboarding_create_room", name: "n".repeat(41), theme: "tatami" },
      STEP_TEXTS.room.nameErrors.too_long,
    ],
    [
      "a name of invisible characters",
      { type: "onboarding_create_room", name: "\u200b\u200b", theme: "tatami" },
      STEP_TEXTS.room.nameErrors.empty,
    ],
    ["an unknown scene", { type: "onboarding_create_room", name: "Den", theme: "moon" }, FLOW_TEXTS.pickScene],
    [
      "a 121-character note",
      { type: "onboarding_join_public", roomId: "r-9", note: "x".repeat(121) },
      FLOW_TEXTS.noteTooLong,
    ],
  ] as const)("refuses %s with its text and asks the backend nothing", async (_case, command, text) => {
    await atRoomStep();
    await send(command);
    expect(flow()).toMatchObject({ step: "room", error: text, busy: false });
    expect(backendCalls()).toBe(0);
  });

  it.each([
    ["joins with a typed code", { type: "onboarding_join_code", code: " abc-234 " }, "joinWithCode", ["ABC234"]],
    [
      "starts a room named after the user when the name is left empty",
      { type: "onboarding_create_room", name: "  ", theme: "tatami" },
      "createRoom",
      [{ name: "Ada's room", theme: "tatami" }],
    ],
    [
      "joins an open listed room",
      { type: "onboarding_join_public", roomId: "r-9", note: "  " },
      "joinPublicRoom",
      ["r-9", null],
    ],
  ] as const)(
    "%s, counts onboarding as done and asks for heads-ups next, then the check-in",
    async (_case, command, call, args) => {
      fake.auto.joinWithCode = () => "r-1";
      fake.auto.createRoom = () => "r-1";
      fake.auto.joinPublicRoom = () => "joined";
      await atRoomStep();
      await send(command);
      expect(fake.calls.get(call)![0]!.args).toEqual(args);
      expect(tracked("onboarding_completed")).toEqual([["onboarding_completed"]]);
      expect(flow()).toMatchObject({ step: "notify", busy: false, error: null });
      await send({ type: "onboarding_next" });
      expect(flow()?.step).toBe("checkin");
      expect(fake.count("finishOnboarding")).toBe(0);
    },
  );

  it("asking to join a room that approves requests goes to notify and then finishes without a check-in", async () => {
    fake.auto.joinPublicRoom = () => "requested";
    fake.auto.finishOnboarding = () => undefined;
    fake.auto.getMe = () => profile();
    await atRoomStep();
    await send({ type: "onboarding_join_public", roomId: "r-9", note: " Hi! " });
    expect(fake.calls.get("joinPublicRoom")![0]!.args).toEqual(["r-9", "Hi!"]);
    expect(flow()?.step).toBe("notify");
    expect(tracked("onboarding_completed")).toHaveLength(0);
    await send({ type: "onboarding_next" });
    expect([snap().auth, snap().onboarding, snap().error]).toEqual(["signed_in", null, null]);
    expect(tracked("onboarding_completed")).toHaveLength(1);
    expect(fake.count("checkIn")).toBe(0);
    expect(store.read()).toBeNull();
  });

  it("skipping finishes at notify; an account missing part of its profile goes back to it", async () => {
    fake.auto.finishOnboarding = () => {
      throw new BackendError("not_onboarded", "Finish the setup questions first.");
    };
    await atRoomStep();
    await send({ type: "onboarding_skip_room" }, { type: "onboarding_set", patch: { profession: null } });
    await send({ type: "onboarding_next" });
    expect(flow()).toMatchObject({ step: "work", busy: false, error: "Finish the setup questions first." });
    expect(store.read()?.draft.saved).toBe(false);
  });

  it("a failure saying the account is gone ends the session", async () => {
    fake.auto.createRoom = () => {
      throw new BackendError("account_gone", BACKEND_ERROR_TEXTS.account_gone);
    };
    await atRoomStep();
    await send({ type: "onboarding_create_room", name: "Den", theme: "tatami" });
    expect([snap().auth, snap().error, snap().onboarding]).toEqual([
      "signed_out",
      BACKEND_ERROR_TEXTS.account_gone,
      null,
    ]);
    expect(fake.count("signOutLocally")).toBe(1);
  });
});

describe("the first check-in", () => {
  async function atCheckIn() {
    fake.auto.joinWithCode = () => "r-1";
    await atRoomStep();
    await send({ type: "onboarding_join_code", code: "ABC234" }, { type: "onboarding_next" });
    expect(flow()?.step).toBe("checkin");
  }

  it.each([
    ["an empty line", "   ", FLOW_TEXTS.writeWorkingOn],
    ["an 81-character line", "x".repeat(81), FLOW_TEXTS.workingOnTooLong],
  ])("refuses %s with its text and asks the backend nothing", async (_case, workingOn, text) => {
    await atCheckIn();
    await send({ type: "onboarding_check_in", workingOn });
    expect(flow()).toMatchObject({ step: "checkin", error: text });
    expect(fake.count("checkIn")).toBe(0);
  });

  it("checks in, enters the app and sits down", async () => {
    await atCheckIn();
    fake.auto.checkIn = () => undefined;
    fake.auto.getMe = () => profile({ roomId: "r-1", checkedInToday: true });
    fake.auto.sitDown = () => ({ visitId: "v-1", needsCheckIn: false });
    await send({ type: "onboarding_check_in", workingOn: "  The logo " });
    expect(fake.calls.get("checkIn")![0]!.args).toEqual(["The logo"]);
    expect(tracked("checked_in")).toEqual([["checked_in", { status: "working", first: true }]]);
    expect([snap().auth, snap().onboarding]).toEqual(["signed_in", null]);
    expect(fake.count("sitDown")).toBe(1);
    expect(store.read()).toBeNull();
  });

  it("a failed check-in stays on the step with the error", async () => {
    await atCheckIn();
    fake.auto.checkIn = () => {
      throw new BackendError("network", "offline");
    };
    await send({ type: "onboarding_check_in", workingOn: "The logo" });
    expect(flow()).toMatchObject({ step: "checkin", busy: false, error: "offline" });
    expect(snap().auth).toBe("onboarding");
  });
});

describe("finding a room again", () => {
  it("takes a signed-in user without a room back to the room step", async () => {
    fake.auto.getSession = () => ({ userId: "u-1" });
    fake.auto.getMe = () => profile({ name: "Dana" });
    makeEngine();
    await engine.start();
    await flush();
    expect(snap().auth).toBe("signed_in");
    await send({ type: "onboarding_find_room" });
    expect(snap().auth).toBe("onboarding");
    expect(flow()).toMatchObject({ step: "room", busy: false, error: null, draft: { name: "Dana", saved: true } });
  });
});
