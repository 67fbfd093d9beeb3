import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { StrictMode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { classicFromBuilder } from "../../../shared/looks/classicLook";
import {
  DEFAULT_SNAPSHOT,
  type OnboardingDraft,
  type OnboardingStep,
  type ViewSnapshot,
} from "../../../shared/snapshot";
import { renderScreen } from "../../../testing/renderScreen";
import type { AppServices } from "../../root/appServices";
import type { PendingInvite } from "../../invites/pendingInvite";
import type { SignInHandlers } from "../../signIn/SignInScreen";
import { defaultDraft } from "../../onboarding";
import { OnboardingScreen } from "./OnboardingScreen";

const LOOK = classicFromBuilder({ style: "f-bob", skin: "tan", hair: "brown", eye: "brown" });

function snapshot(
  step: OnboardingStep,
  draft: Partial<OnboardingDraft> = {},
  extra: { busy?: boolean; error?: string } = {},
) {
  const onboarding = {
    step,
    draft: { ...defaultDraft(), look: LOOK, ...draft },
    busy: extra.busy ?? false,
    error: extra.error ?? null,
  };
  return { ...DEFAULT_SNAPSHOT, auth: "onboarding", onboarding } as ViewSnapshot;
}

const handlers: SignInHandlers = {
  mock: true,
  pendingProvider: null,
  error: null,
  onOAuth: () => {},
  onCancelOAuth: () => {},
  sendCode: async () => {},
  verifyCode: async () => {},
};

function pendingStore(invite: PendingInvite | null) {
  return { read: vi.fn(() => invite), remember: vi.fn(), clear: vi.fn() };
}

function open(
  state: ViewSnapshot,
  {
    signedIn = true,
    services = {},
    strict = false,
  }: { signedIn?: boolean; services?: Partial<AppServices>; strict?: boolean } = {},
) {
  const ui = <OnboardingScreen signedIn={signedIn} handlers={handlers} />;
  return renderScreen(strict ? <StrictMode>{ui}</StrictMode> : ui, {
    snapshot: state,
    services: { pendingInvites: pendingStore(null), ...services },
  });
}

beforeEach(() => {
  vi.stubGlobal("fetch", () => Promise.reject(new Error("offline")));
  Object.defineProperty(HTMLImageElement.prototype, "decode", { configurable: true, value: () => Promise.resolve() });
});
afterEach(() => {
  cleanup();
  delete (HTMLImageElement.prototype as Partial<HTMLImageElement>).decode;
  vi.unstubAllGlobals();
});

const field = (name: string) => screen.getByLabelText(name) as HTMLInputElement;
const type = (name: string, text: string) => fireEvent.change(field(name), { target: { value: text } });
const primary = () => within(document.querySelector(".step-frame-foot") as HTMLElement).getAllByRole("button")[0]!;

describe("the onboarding screen", () => {
  it("keeps every keystroke while the engine's copy of the draft lags behind", () => {
    const view = open(snapshot("name"));
    for (const typed of ["A", "Ad", "Ada"]) type("Your first name", typed);
    expect(view.sent()).toEqual(["A", "Ad", "Ada"].map((name) => ({ type: "onboarding_set", patch: { name } })));
    // The first keystroke comes back from the engine after the third.
    view.publish(snapshot("name", { name: "A" }));
    expect(field("Your first name").value).toBe("Ada");
    // The button follows the last edit, and Enter in the field takes it.
    expect(primary()).toHaveProperty("disabled", false);
    fireEvent.keyDown(field("Your first name"), { key: "Enter" });
    expect(view.sent().at(-1)).toEqual({ type: "onboarding_next" });
  });

  it("offers Back and Start over by the frame's rules, and disables the button with its hint", () => {
    const view = open(snapshot("name", { name: "Ada" }), { signedIn: false });
    fireEvent.click(screen.getByRole("button", { name: "Back" }));
    fireEvent.click(screen.getByRole("button", { name: "Start over" }));
    expect(view.sent()).toEqual([{ type: "onboarding_back" }, { type: "onboarding_start_over" }]);
    view.publish(snapshot("work", { name: "Ada" }));
    expect(primary()).toHaveProperty("disabled", true);
    expect(screen.getByText("Pick a profession, or tap Other to type your own.")).toBeTruthy();
  });

  it("the work step takes an exact match and shows matches only for part of a word", () => {
    const view = open(snapshot("work"));
    type("Your profession", "designer");
    expect(view.sent().at(-1)).toEqual({ type: "onboarding_set", patch: { profession: "Designer" } });
    expect(screen.queryByRole("group", { name: "Matching professions" })).toBeNull();
    expect(screen.getByRole("button", { name: "Designer" }).getAttribute("aria-pressed")).toBe("true");
    expect(screen.getByText("How your room sees you: Designer")).toBeTruthy();

    type("Your profession", "des");
    expect(view.sent().at(-1)).toEqual({ type: "onboarding_set", patch: { profession: null } });
    const matches = screen.getByRole("group", { name: "Matching professions" });
    expect(
      within(matches)
        .getAllByRole("button")
        .map((b) => b.textContent),
    ).toEqual(["Designer", "UX designer", "Graphic designer"]);
    fireEvent.click(within(matches).getByRole("button", { name: "UX designer" }));
    expect(field("Your profession").value).toBe("UX designer");
    expect(view.sent().at(-1)).toEqual({ type: "onboarding_set", patch: { profession: "UX designer" } });

    // "+ Other" lets the text itself be the profession.
    fireEvent.click(screen.getByRole("button", { name: "+ Other" }));
    expect(document.activeElement).toBe(field("Your profession"));
    expect(screen.getByText("Type what you do in your own words.")).toBeTruthy();
    type("Your profession", "Bookbinder");
    expect(view.sent().at(-1)).toEqual({ type: "onboarding_set", patch: { profession: "Bookbinder" } });
  });

  it("ranks struggles in the order chosen: a fourth is ignored, taking off the second renumbers", () => {
    const view = open(snapshot("struggle"));
    const choice = (label: RegExp) => screen.getByRole("button", { name: label });
    for (const label of [/^My phone/, /^Stuck/, /^Feeling alone/, /^Not meeting/]) fireEvent.click(choice(label));
    const rank = (label: RegExp) => choice(label).querySelector(".struggle-rank")?.textContent ?? null;
    expect([rank(/^My phone/), rank(/^Stuck/), rank(/^Feeling alone/), rank(/^Not meeting/)]).toEqual([
      "1st",
      "2nd",
      "3rd",
      null,
    ]);
    fireEvent.click(choice(/^Stuck/));
    expect([rank(/^My phone/), rank(/^Stuck/), rank(/^Feeling alone/)]).toEqual(["1st", null, "2nd"]);
    expect(view.sent().at(-1)).toEqual({ type: "onboarding_set", patch: { struggles: ["phone", "alone"] } });
    expect(screen.queryByLabelText("Tell us in a few words")).toBeNull();
    fireEvent.click(choice(/^Something else/));
    type("Tell us in a few words", "Time zones");
    expect(view.sent().at(-1)).toEqual({ type: "onboarding_set", patch: { struggleOther: "Time zones" } });
  });

  it("the pet step names the chosen pet, and No pet goes on without one", () => {
    const view = open(snapshot("pet", { pet: "cat" }));
    fireEvent.click(screen.getByRole("button", { name: /^Hamster/, description: "A hamster sitting on your desk" }));
    const name = field("Name your hamster");
    expect(name.placeholder).toBe("Nugget");
    type("Name your hamster", "N".repeat(30));
    expect(view.sent().at(-1)).toEqual({ type: "onboarding_set", patch: { petName: "N".repeat(24) } });
    fireEvent.click(screen.getByRole("button", { name: "No pet" }));
    expect(view.sent().slice(-2)).toEqual([
      { type: "onboarding_set", patch: { pet: null, petName: null, noPet: true } },
      { type: "onboarding_next" },
    ]);
    // Choosing a pet again starts without the name the draft no longer holds.
    fireEvent.click(screen.getByRole("button", { name: /^Dog/ }));
    expect(field("Name your dog").value).toBe("");
  });

  it("gives the cat, once, to a draft that chose neither a pet nor No pet", () => {
    const view = open(snapshot("pet", { pet: null }), { strict: true });
    view.publish(snapshot("pet", { pet: null }));
    expect(view.sent()).toEqual([{ type: "onboarding_set", patch: { pet: "cat", noPet: false } }]);
  });

  it("the room step skips itself once for someone with an invite, showing only that it waits", () => {
    const pendingInvites = pendingStore({ kind: "code", value: "KP7Q2M" });
    const view = open(snapshot("room"), { strict: true, services: { pendingInvites } });
    view.publish(snapshot("room", { name: "Ada" }));
    expect(view.sent()).toEqual([{ type: "onboarding_skip_room" }]);
    expect(screen.getByRole("heading", { name: "Your invite opens once you are set up." })).toBeTruthy();
    expect(screen.queryByRole("button", { name: /^I have an invite code/ })).toBeNull();
  });

  it("the room step opens one card at a time: a code, a new room in a chosen scene, or a public room", async () => {
    const listPublicRooms = vi.fn(async () => [
      { id: "r1", name: "Founders Table", here: 1, about: "Building companies.", approveRequests: true },
    ]);
    const view = open(snapshot("room", { name: "Ada" }), {
      services: { backend: { listPublicRooms } as unknown as AppServices["backend"] },
    });
    const card = (name: RegExp) => screen.getByRole("button", { name });
    fireEvent.click(card(/^I have an invite code/));
    const code = screen.getByRole("textbox", { name: "I have an invite code" }) as HTMLInputElement;
    fireEvent.change(code, { target: { value: "kp7-q2m" } });
    expect(code.value).toBe("KP7-Q2M");
    fireEvent.submit(code.form!);
    expect(view.sent().at(-1)).toEqual({ type: "onboarding_join_code", code: "KP7Q2M" });

    fireEvent.click(card(/^Start a room/));
    expect(screen.queryByRole("textbox", { name: "I have an invite code" })).toBeNull();
    expect(field("Name").value).toBe("Ada's room");
    const stagePicture = () => document.querySelector(".stage-picture:last-child")?.getAttribute("src") ?? "";
    fireEvent.focus(screen.getByRole("radio", { name: "Snowy cabin" }));
    expect(stagePicture()).toMatch(/snowy_cabin/);
    fireEvent.blur(screen.getByRole("radio", { name: "Snowy cabin" }));
    fireEvent.click(screen.getByRole("radio", { name: "Tatami" }));
    expect(stagePicture()).toMatch(/tatami/);
    fireEvent.click(screen.getByRole("button", { name: "Create room" }));
    expect(view.sent().at(-1)).toEqual({ type: "onboarding_create_room", name: "Ada's room", theme: "tatami" });

    fireEvent.click(card(/^Find a public room/));
    expect(screen.getByText("Loading rooms...")).toBeTruthy();
    const row = await screen.findByRole("listitem");
    expect(row.textContent).toContain("Founders Table · 1 here");
    fireEvent.click(within(row).getByRole("button", { name: "Ask to join" }));
    expect(view.sent().at(-1)).toEqual({ type: "onboarding_join_public", roomId: "r1" });
    // Opening the open card closes it.
    fireEvent.click(card(/^Find a public room/));
    expect(screen.queryByRole("listitem")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Skip for now" }));
    expect(view.sent().at(-1)).toEqual({ type: "onboarding_skip_room" });
  });

  it("says so when the public rooms cannot be read, or there are none", async () => {
    const listPublicRooms = vi.fn().mockRejectedValueOnce(new Error("offline")).mockResolvedValueOnce([]);
    open(snapshot("room"), { services: { backend: { listPublicRooms } as unknown as AppServices["backend"] } });
    const card = () => screen.getByRole("button", { name: /^Find a public room/ });
    fireEvent.click(card());
    expect(await screen.findByText("Could not load public rooms. Try again later.")).toBeTruthy();
    fireEvent.click(card());
    fireEvent.click(card());
    expect(await screen.findByText("No public rooms yet.")).toBeTruthy();
  });

  it("the notify step asks for heads-ups once and goes on; a later press only goes on", async () => {
    let answer!: () => void;
    const setHeadsUp = vi.fn(() => new Promise<void>((resolve) => (answer = resolve)));
    const view = open(snapshot("notify"), {
      services: { backend: { setHeadsUp } as unknown as AppServices["backend"] },
    });
    fireEvent.click(primary());
    fireEvent.click(primary());
    await act(async () => {});
    expect(setHeadsUp.mock.calls).toEqual([[true]]);
    expect(view.sent()).toEqual([]);
    await act(async () => answer());
    expect(view.sent()).toEqual([{ type: "onboarding_next" }]);
    fireEvent.click(primary());
    expect(setHeadsUp).toHaveBeenCalledTimes(1);
    expect(view.sent()).toEqual([{ type: "onboarding_next" }, { type: "onboarding_next" }]);
  });

  it("the check-in sits down with the trimmed text, shown on the stage as it is typed", () => {
    const view = open(snapshot("checkin"));
    expect(primary()).toHaveProperty("disabled", true);
    expect(screen.getByText("Type what you are working on.")).toBeTruthy();
    type("Working on", "  The tour poster ");
    expect(document.querySelector(".stage-bubble")?.textContent).toBe("The tour poster");
    fireEvent.keyDown(field("Working on"), { key: "Enter" });
    expect(view.sent()).toEqual([{ type: "onboarding_check_in", workingOn: "The tour poster" }]);
  });

  it("the save step shows the desk being saved, or the error with Try again", () => {
    const view = open(snapshot("save", {}, { busy: true }));
    expect(screen.getByRole("status").textContent).toContain("Saving your desk...");
    view.publish(snapshot("save", {}, { error: "No connection right now. Try again." }));
    fireEvent.click(screen.getByRole("button", { name: "Try again" }));
    expect(view.sent()).toEqual([{ type: "onboarding_retry_save" }]);
    expect(screen.queryByRole("button", { name: "Back" })).toBeNull();
  });

  it("before sign-in the save step hosts the sign-in form with the root's handlers", () => {
    open(snapshot("save"), { signedIn: false });
    expect(screen.getByLabelText("Email")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Send code" })).toBeTruthy();
    expect(screen.getByRole("button", { name: "Back" })).toBeTruthy();
  });
});
