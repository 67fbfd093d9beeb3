import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BackendError, BACKEND_ERROR_TEXTS } from "../../shared/backendErrors";
import type { AppCommand, AppSnapshot } from "../../shared/snapshot";
import { SignInCancelled } from "../backend/oauthHandoff";
import { AppEngine, ENGINE_TEXTS } from "./appEngine";
import type { EngineAnalytics, EngineDeps, EngineShell } from "./engineDeps";
import { fakeFacade, profile, type FakeFacade, type Pending } from "../../testing/fakeFacade";
import { createDraftStore, defaultDraft } from "../onboarding";

const flush = async () => {
  for (let i = 0; i < 20; i += 1) await Promise.resolve();
};

function shell() {
  return {
    setTrayTitle: vi.fn<EngineShell["setTrayTitle"]>(async () => {}),
    showMain: vi.fn<EngineShell["showMain"]>(async () => {}),
    signedOut: vi.fn<NonNullable<EngineShell["signedOut"]>>(async () => {}),
  };
}

let fake: FakeFacade;
let sh: ReturnType<typeof shell>;
let engine: AppEngine;
let snapshots: AppSnapshot[];
let analytics: { [K in keyof EngineAnalytics]: ReturnType<typeof vi.fn<EngineAnalytics[K]>> };

function makeEngine(extra: Partial<EngineDeps> = {}) {
  // The session flow on its own: the room picture is left out here.
  const room = { refresh: async () => {} };
  engine = new AppEngine({
    backend: fake.facade,
    shell: sh,
    analytics,
    timeZone: () => "Europe/Berlin",
    room,
    ...extra,
  });
  snapshots = [];
  engine.subscribe((s) => snapshots.push(s));
  return engine;
}

const snap = () => engine.getSnapshot();
const dispatch = (command: AppCommand) => engine.dispatch(command);

/** Starts with a stored session for `userId` and lets its check succeed. */
async function signedIn(userId = "u-1") {
  fake.auto.getSession = () => ({ userId });
  fake.auto.getMe = () => profile({ userId });
  makeEngine();
  await engine.start();
  await flush();
  expect(snap().auth).toBe("signed_in");
}

beforeEach(() => {
  vi.useFakeTimers();
  fake = fakeFacade();
  sh = shell();
  analytics = { track: vi.fn(), identify: vi.fn(), reset: vi.fn() };
});

afterEach(() => {
  engine?.stop();
  vi.useRealTimers();
});

describe("start and the stored session", () => {
  it("without a stored session it shows the sign-in screen and brings the window forward", async () => {
    fake.auto.getSession = () => null;
    makeEngine();
    expect(snap().auth).toBe("loading");
    await engine.start();
    expect(snap().auth).toBe("signed_out");
    expect(sh.showMain).toHaveBeenCalledTimes(1);
    await engine.start();
    expect(fake.count("getSession")).toBe(1);
  });

  it("with a stored session it checks the account and signs in without raising the window", async () => {
    await signedIn();
    expect(snap().me).toMatchObject({ userId: "u-1", name: "Dana" });
    expect(sh.showMain).not.toHaveBeenCalled();
    expect(analytics.identify).toHaveBeenCalledWith("u-1");
    // A restored session has no sign-in method to report.
    expect(analytics.track).not.toHaveBeenCalled();
  });

  it("a keyring failure shows the loading error; Try again reads the session again; Sign out clears it", async () => {
    fake.auto.getSession = () => {
      throw new Error("keyring locked");
    };
    makeEngine();
    await expect(engine.start()).rejects.toThrow();
    expect([snap().auth, snap().error]).toEqual(["loading", ENGINE_TEXTS.verifyFailed]);

    fake.auto.getSession = () => ({ userId: "u-1" });
    fake.auto.getMe = () => profile();
    await dispatch({ type: "retry_verify" });
    await flush();
    expect(snap().auth).toBe("signed_in");

    fake.auto.getSession = () => {
      throw new Error("keyring locked");
    };
    makeEngine();
    await engine.start().catch(() => {});
    fake.auto.signOut = () => undefined;
    await dispatch({ type: "sign_out" });
    expect([snap().auth, snap().error]).toEqual(["signed_out", null]);
    expect(fake.count("signOut")).toBe(1);
  });

  it.each([
    ["account_gone", BACKEND_ERROR_TEXTS.account_gone],
    ["session_ended", BACKEND_ERROR_TEXTS.session_ended],
  ] as const)("a stored-session read failing with %s ends the session with its own text", async (code, text) => {
    fake.auto.getSession = () => {
      throw new BackendError(code, text);
    };
    makeEngine();
    await engine.start();
    expect([snap().auth, snap().error]).toEqual(["signed_out", text]);
    expect(fake.count("signOutLocally")).toBe(1);
  });
});

describe("generation", () => {
  it("drops the first user's late profile after the session changed to another user", async () => {
    fake.auto.getSession = () => ({ userId: "u-a" });
    makeEngine();
    await engine.start();
    fake.emitAuth({ userId: "u-b" }, "SIGNED_IN");
    await flush();
    const [first, second] = fake.calls.get("getMe")! as [Pending, Pending];

    second.resolve(profile({ userId: "u-b", name: "Bo" }));
    await flush();
    first.resolve(profile({ userId: "u-a", name: "Al" }));
    await flush();
    expect(snap().me).toMatchObject({ userId: "u-b", name: "Bo" });

    // The other order: a stale failure after the change is dropped too.
    fake.emitAuth({ userId: "u-c" }, "SIGNED_IN");
    await flush();
    const third = fake.next("getMe");
    fake.emitAuth({ userId: "u-d" }, "SIGNED_IN");
    await flush();
    third.reject(new BackendError("account_gone", BACKEND_ERROR_TEXTS.account_gone));
    await flush();
    expect([snap().auth, snap().error]).toEqual(["loading", null]);
  });
});

describe("verification retries", () => {
  it("retries after 5, 15, 30 and 60 s, then every 60 s, and a manual retry keeps the ladder's place", async () => {
    fake.auto.getSession = () => ({ userId: "u-1" });
    fake.auto.getMe = () => {
      throw new BackendError("network", BACKEND_ERROR_TEXTS.network);
    };
    makeEngine();
    await engine.start();
    await flush();
    expect([snap().auth, snap().error]).toEqual(["loading", ENGINE_TEXTS.verifyFailed]);
    expect(fake.count("getMe")).toBe(1);

    const expectCallAfter = async (ms: number, total: number) => {
      await vi.advanceTimersByTimeAsync(ms - 1);
      expect(fake.count("getMe")).toBe(total - 1);
      await vi.advanceTimersByTimeAsync(1);
      expect(fake.count("getMe")).toBe(total);
    };
    await expectCallAfter(5_000, 2);
    await expectCallAfter(15_000, 3);

    // "Try again" runs at once and its failure moves the ladder on to 60 s.
    await dispatch({ type: "retry_verify" });
    expect(fake.count("getMe")).toBe(4);
    await expectCallAfter(60_000, 5);
    await expectCallAfter(60_000, 6);
    await expectCallAfter(60_000, 7);

    fake.auto.getMe = () => profile();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(snap().auth).toBe("signed_in");
    await vi.advanceTimersByTimeAsync(300_000);
    expect(fake.count("getMe")).toBe(8);
  });

  it("a verification that ends the account resets with the account-gone text and raises the window", async () => {
    fake.auto.getSession = () => ({ userId: "u-1" });
    fake.auto.getMe = () => {
      throw new BackendError("account_gone", BACKEND_ERROR_TEXTS.account_gone);
    };
    makeEngine();
    await engine.start();
    await flush();
    expect([snap().auth, snap().error]).toEqual(["signed_out", "That account no longer exists. Sign in again."]);
    expect(sh.showMain).toHaveBeenCalled();
    expect(fake.count("signOutLocally")).toBe(1);
    expect(sh.signedOut).toHaveBeenCalled();
  });
});

describe("terms consent", () => {
  async function atConsent() {
    fake.auto.getSession = () => ({ userId: "u-1" });
    fake.auto.getMe = () => profile({ termsAccepted: false });
    makeEngine();
    await engine.start();
    await flush();
    expect([snap().auth, snap().consent]).toEqual(["loading", { busy: false, error: null }]);
  }

  it("accepts the terms and legal version 2, then signs in", async () => {
    await atConsent();
    const accepting = dispatch({ type: "consent_accept" });
    expect(snap().consent).toEqual({ busy: true, error: null });
    await dispatch({ type: "consent_accept" }); // busy: ignored
    fake.next("acceptTerms").resolve();
    await flush();
    const legal = fake.next("acceptLegalVersion");
    expect(legal.args).toEqual([2]);
    legal.resolve();
    await accepting;
    expect([snap().auth, snap().consent]).toEqual(["signed_in", null]);
    expect(fake.count("acceptTerms")).toBe(1);
  });

  it("a failed save shows its text and lets the user try again", async () => {
    await atConsent();
    fake.auto.acceptTerms = () => {
      throw new BackendError("network", BACKEND_ERROR_TEXTS.network);
    };
    await dispatch({ type: "consent_accept" });
    expect(snap().consent).toEqual({ busy: false, error: "Couldn't save that. Check your connection and try again." });
    fake.auto.acceptTerms = () => undefined;
    fake.auto.acceptLegalVersion = () => undefined;
    await dispatch({ type: "consent_accept" });
    expect(snap().auth).toBe("signed_in");
  });

  it("an answer arriving after sign-out is dropped", async () => {
    await atConsent();
    const accepting = dispatch({ type: "consent_accept" });
    fake.auto.signOut = () => undefined;
    await dispatch({ type: "sign_out" });
    fake.next("acceptTerms").resolve();
    await flush();
    await accepting;
    await flush();
    expect(snap().auth).toBe("signed_out");
    expect(fake.count("acceptLegalVersion")).toBe(0);
  });
});

describe("signing in from the sign-in screen", () => {
  it("an e-mail code sign-in begins the session, raises the window and reports the method", async () => {
    fake.auto.getSession = () => null;
    fake.auto.getMe = () => profile();
    fake.auto.verifyCode = () => undefined;
    makeEngine();
    await engine.start();
    sh.showMain.mockClear();
    await engine.verifyEmailCode("dana@example.com", "123456");
    fake.emitAuth({ userId: "u-1" }, "SIGNED_IN");
    await flush();
    expect(snap().auth).toBe("signed_in");
    expect(sh.showMain).toHaveBeenCalledTimes(1);
    expect(analytics.track).toHaveBeenCalledWith("signed_in", { method: "email" });
  });

  it("a failed password sign-in fails with the facade's text and leaves no method behind", async () => {
    fake.auto.getSession = () => null;
    fake.auto.getMe = () => profile();
    fake.auto.signInWithPassword = () => {
      throw new Error("That email and password do not match.");
    };
    makeEngine();
    await engine.start();
    await expect(engine.signInWithPassword("a@b.co", "x")).rejects.toThrow("That email and password do not match.");
    fake.emitAuth({ userId: "u-1" }, "SIGNED_IN");
    await flush();
    expect(analytics.track).not.toHaveBeenCalledWith("signed_in", expect.anything());
  });

  it("shows the welcome-back notice once for an onboarded user whose draft had content", async () => {
    const draftStore = createDraftStore(() => null);
    draftStore.write({ userId: "u-1", draft: { ...defaultDraft(), name: "Dana" }, step: "work" });
    fake.auto.getSession = () => ({ userId: "u-1" });
    fake.auto.getMe = () => profile();
    makeEngine({ draftStore });
    await engine.start();
    await flush();
    expect(snap().notice).toBe("Welcome back. We kept your existing profile.");
    expect(draftStore.read()).toBeNull();
    await dispatch({ type: "set_overlay_size", size: "large" });
    expect(snap().notice).toBeNull();
  });

  it("an account that is not onboarded enters onboarding", async () => {
    fake.auto.getSession = () => ({ userId: "u-1" });
    fake.auto.getMe = () => profile({ onboarded: false });
    makeEngine();
    await engine.start();
    await flush();
    expect(snap().auth).toBe("onboarding");
  });

  it("saves a real device zone once when it differs from the profile's, never a UTC placeholder", async () => {
    fake.auto.getSession = () => ({ userId: "u-1" });
    fake.auto.getMe = () => profile({ timeZone: "Europe/London" });
    makeEngine({ timeZone: () => "Europe/Berlin" });
    await engine.start();
    await flush();
    expect(fake.calls.get("updateProfile")?.map((c) => c.args)).toEqual([[{ timeZone: "Europe/Berlin" }]]);

    fake = fakeFacade();
    fake.auto.getSession = () => ({ userId: "u-1" });
    fake.auto.getMe = () => profile({ timeZone: "Europe/London" });
    makeEngine({ timeZone: () => "Etc/UTC" });
    await engine.start();
    await flush();
    expect(fake.count("updateProfile")).toBe(0);
  });
});

describe("browser sign-in", () => {
  async function signedOut() {
    fake.auto.getSession = () => null;
    fake.auto.getMe = () => profile();
    makeEngine();
    await engine.start();
  }
  const finishes = () => fake.calls.get("finishOAuth")?.map((c) => c.args) ?? [];

  it("signs in, reports success to the browser page and ignores a second start meanwhile", async () => {
    await signedOut();
    const running = dispatch({ type: "oauth_sign_in", provider: "google" });
    expect(snap().oauthProvider).toBe("google");
    await dispatch({ type: "oauth_sign_in", provider: "apple" });
    expect(fake.count("signInWithOAuth")).toBe(1);

    // The client's own session event during the exchange does not start a second session.
    fake.emitAuth({ userId: "u-1" }, "SIGNED_IN");
    fake.next("signInWithOAuth").resolve({ userId: "u-1" });
    await running;
    expect([snap().auth, snap().oauthProvider]).toEqual(["signed_in", null]);
    expect(finishes()).toEqual([[true, "Signed in"]]);
    expect(fake.count("getMe")).toBe(1);
    expect(analytics.track).toHaveBeenCalledWith("signed_in", { method: "google" });
  });

  it("a cancel ends the attempt with Cancelled and signs out the session even when the browser finished", async () => {
    await signedOut();
    const running = dispatch({ type: "oauth_sign_in", provider: "apple" });
    await dispatch({ type: "oauth_cancel" });
    expect(snap().oauthProvider).toBeNull();
    expect(fake.count("cancelOAuth")).toBe(1);
    fake.next("signInWithOAuth").resolve({ userId: "u-1" });
    await running;
    expect(finishes()).toEqual([[false, "Cancelled"]]);
    expect(fake.count("signOutLocally")).toBe(1);
    // The client's late event for that user is ignored too.
    fake.emitAuth({ userId: "u-1" }, "SIGNED_IN");
    await flush();
    expect(snap().auth).toBe("signed_out");
    expect(fake.count("getMe")).toBe(0);
  });

  it("the hand-off's own cancel finishes quietly; any other failure becomes the error", async () => {
    await signedOut();
    let running = dispatch({ type: "oauth_sign_in", provider: "apple" });
    fake.next("signInWithOAuth").reject(new SignInCancelled());
    await running;
    expect([snap().error, finishes()]).toEqual([null, [[false, "Cancelled"]]]);

    running = dispatch({ type: "oauth_sign_in", provider: "google" });
    fake.next("signInWithOAuth").reject(new Error("Could not open your browser. Try again."));
    await running;
    expect([snap().error, snap().oauthProvider]).toEqual(["Could not open your browser. Try again.", null]);
    expect(finishes()[1]).toEqual([false, "Could not open your browser. Try again."]);
  });

  it("a session whose account check fails is signed out again and the browser page says why", async () => {
    await signedOut();
    fake.auto.getMe = () => {
      throw new BackendError("network", BACKEND_ERROR_TEXTS.network);
    };
    const running = dispatch({ type: "oauth_sign_in", provider: "google" });
    fake.next("signInWithOAuth").resolve({ userId: "u-1" });
    await running;
    expect(finishes()).toEqual([[false, ENGINE_TEXTS.verifyFailed]]);
    expect([snap().auth, snap().error]).toEqual(["signed_out", ENGINE_TEXTS.verifyFailed]);
    expect(fake.count("signOutLocally")).toBe(1);
    // The reset also stopped the retry ladder.
    await vi.advanceTimersByTimeAsync(120_000);
    expect(fake.count("getMe")).toBe(1);
  });
});

describe("sign-out and resets", () => {
  it("sign-out resets at once, clears the tray and reports a failed sign-out", async () => {
    await signedIn();
    sh.setTrayTitle.mockClear();
    const out = dispatch({ type: "sign_out" });
    expect(snap().auth).toBe("signed_out");
    expect(snap().me).toBeNull();
    expect(sh.setTrayTitle).toHaveBeenCalledWith("");
    expect(sh.signedOut).toHaveBeenCalled();
    expect(analytics.reset).toHaveBeenCalled();
    fake.next("signOut").reject(new BackendError("network", BACKEND_ERROR_TEXTS.network));
    await out;
    expect(snap().error).toBe(BACKEND_ERROR_TEXTS.network);
  });

  it("the session vanishing in the client signs this device out", async () => {
    await signedIn();
    fake.emitAuth(null, "SIGNED_OUT");
    expect(snap().auth).toBe("signed_out");
    expect(fake.count("signOutLocally")).toBe(1);
  });

  it("entering the app loads the account information once; a failure there changes nothing", async () => {
    fake.auto.getSignedInEmail = () => "dana@example.com";
    fake.auto.getIdentities = () => [];
    fake.auto.getPendingEmail = () => null;
    await signedIn();
    expect(snap().account).toEqual({ email: "dana@example.com", identities: ["email"], pendingEmail: null });
    expect(fake.count("getSignedInEmail")).toBe(1);

    engine.stop();
    fake = fakeFacade();
    fake.auto.getSignedInEmail = () => {
      throw new Error("offline");
    };
    fake.auto.getIdentities = () => [];
    await signedIn();
    expect([snap().auth, snap().error, snap().account.email]).toEqual(["signed_in", null, null]);
  });

  it("a token refresh for the same user reloads the account information only", async () => {
    await signedIn();
    fake.auto.getSignedInEmail = () => "dana@example.com";
    fake.auto.getIdentities = () => ["google"];
    fake.auto.getPendingEmail = () => {
      throw new Error("offline");
    };
    fake.emitAuth({ userId: "u-1" }, "TOKEN_REFRESHED");
    await flush();
    expect(snap().account).toEqual({ email: "dana@example.com", identities: ["google", "email"], pendingEmail: null });
    expect(fake.count("getMe")).toBe(1);
  });
});

describe("dispatch", () => {
  it("without a room, room commands only explain and call nothing", async () => {
    await signedIn();
    for (const command of [
      { type: "sit_down" },
      { type: "set_away", away: true },
      { type: "leave_crew", roomId: "r" },
    ] as AppCommand[]) {
      await dispatch(command);
      expect(snap().error).toBe("Join or start a room in the Rarederuza phone app first.");
    }
    expect(fake.count("sitDown") + fake.count("setAway") + fake.count("leaveCrew")).toBe(0);
  });

  it("window commands raise the main window and the screen's in-page event", async () => {
    await signedIn();
    const seen: Array<[string, unknown]> = [];
    const listen = (name: string) => (e: Event) => seen.push([name, (e as CustomEvent).detail]);
    const names = ["qm:open-person", "qm:open-chat", "qm:sit-card-show"];
    const handlers = names.map((n) => [n, listen(n)] as const);
    for (const [n, h] of handlers) window.addEventListener(n, h);
    await dispatch({ type: "open_person", userId: "u-2", view: "stuck" });
    await dispatch({ type: "open_chat" });
    await dispatch({ type: "open_sit_card" });
    for (const [n, h] of handlers) window.removeEventListener(n, h);
    expect(seen).toEqual([
      ["qm:open-person", { userId: "u-2", view: "stuck" }],
      ["qm:open-chat", null],
      ["qm:sit-card-show", null],
    ]);
    expect(sh.showMain).toHaveBeenCalledTimes(3);
  });

  it.each([
    ["  Dana@Example.COM ", "dana@example.com"],
    ["dana@example", null],
    ["da na@example.com", null],
    ["dana@@example.com", null],
    ["dana@.com", null],
  ])("add_email %j", async (typed, sent) => {
    await signedIn();
    fake.auto.addEmail = () => undefined;
    fake.auto.getSignedInEmail = () => "dana@privaterelay.appleid.com";
    fake.auto.getIdentities = () => ["apple"];
    fake.auto.getPendingEmail = () => sent;
    await dispatch({ type: "add_email", email: typed });
    if (sent === null) {
      expect(snap().error).toBe("That email doesn't look right.");
      expect(fake.count("addEmail")).toBe(0);
    } else {
      expect(fake.calls.get("addEmail")?.[0]?.args).toEqual([sent]);
      // A relay address is not a sign-in by e-mail.
      expect(snap().account).toEqual({
        email: "dana@privaterelay.appleid.com",
        identities: ["apple"],
        pendingEmail: sent,
      });
      expect(snap().busy).toBe(false);
    }
  });

  it("a busy command that finds the account gone ends the session", async () => {
    await signedIn();
    fake.auto.getSignedInEmail = () => {
      throw new BackendError("account_gone", BACKEND_ERROR_TEXTS.account_gone);
    };
    fake.auto.getIdentities = () => [];
    fake.auto.getPendingEmail = () => null;
    await dispatch({ type: "refresh_identities" });
    expect([snap().auth, snap().error, snap().busy]).toEqual(["signed_out", BACKEND_ERROR_TEXTS.account_gone, false]);
  });

  it("records feedback and registers the periodic room refresh once per session", async () => {
    const refresh = vi.fn(async () => {});
    fake.auto.getSession = () => ({ userId: "u-1" });
    fake.auto.getMe = () => profile();
    const register = vi.fn(() => () => {});
    makeEngine({ room: { refresh }, scheduler: { register } });
    await engine.start();
    await flush();
    expect(refresh).toHaveBeenCalledWith(true);
    // The room refresh and the unread-notification count, each every minute.
    expect(register).toHaveBeenCalledTimes(2);
    expect(register.mock.calls.map((call) => (call as unknown[])[1])).toEqual([60_000, 60_000]);
    await dispatch({ type: "feedback_sent", lengthBucket: "short" });
    expect(analytics.track).toHaveBeenCalledWith("desktop_feedback_submitted", { length_bucket: "short" });
  });
});
