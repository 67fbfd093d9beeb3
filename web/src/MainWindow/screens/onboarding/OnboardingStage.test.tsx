import { act, cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { classicFromBuilder } from "../../../shared/looks/classicLook";
import type { OnboardingDraft, OnboardingState, OnboardingStep } from "../../../shared/snapshot";
import { renderScreen } from "../../../testing/renderScreen";
import { defaultDraft } from "../../onboarding/draft";
import { BACKDROP_FADE_MS, OnboardingStage } from "./OnboardingStage";

const look = classicFromBuilder({ style: "m-long-beard", skin: "brown", hair: "black", eye: "blue" });

function view(step: OnboardingStep, draft: Partial<OnboardingDraft> = {}): OnboardingState {
  return { step, draft: { ...defaultDraft(), look, ...draft }, busy: false, error: null };
}

beforeEach(() => {
  vi.stubGlobal("fetch", () => Promise.reject(new Error("offline")));
  // jsdom loads no pictures; the user's figure waits for its picture to decode.
  Object.defineProperty(HTMLImageElement.prototype, "decode", {
    configurable: true,
    value: () => Promise.resolve(),
  });
});
afterEach(() => {
  cleanup();
  delete (HTMLImageElement.prototype as Partial<HTMLImageElement>).decode;
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const figure = () => screen.getByRole("img", { name: "Your character at a desk" });

describe("the onboarding stage", () => {
  it("shows the welcome step's sample room of five, without the user's desk or progress", () => {
    renderScreen(<OnboardingStage view={view("welcome")} theme="greenhouse" checkInText="" />);
    expect(screen.getByText("RAREDERUZA")).toBeTruthy();
    expect(screen.getByRole("img", { name: "A room of people working side by side" })).toBeTruthy();
    expect(screen.getAllByRole("img", { name: /^[A-Z][a-z]+$/ }).map((tag) => tag.getAttribute("aria-label"))).toEqual([
      "Amara",
      "Leo",
      "Hana",
      "Kofi",
      "Greta",
    ]);
    expect(screen.getByText("Shipping today")).toBeTruthy();
    expect(screen.queryByRole("progressbar")).toBeNull();
  });

  it("raises the hand for the first 1.6 s of the help step, then works", () => {
    vi.useFakeTimers();
    const stage = renderScreen(<OnboardingStage view={view("struggle")} theme="greenhouse" checkInText="" />);
    expect(figure().dataset.pose).toBe("working");
    stage.rerender(<OnboardingStage view={view("help")} theme="greenhouse" checkInText="" />);
    expect(figure().dataset.pose).toBe("need_hand");
    act(() => vi.advanceTimersByTime(1500));
    expect(figure().dataset.pose).toBe("need_hand");
    act(() => vi.advanceTimersByTime(200));
    expect(figure().dataset.pose).toBe("working");
  });

  it("offers Shuffle and Undo on the character step, Undo only with history", () => {
    const tools = { canUndo: false, onShuffle: vi.fn(), onUndo: vi.fn() };
    const stage = renderScreen(
      <OnboardingStage view={view("character")} theme="greenhouse" checkInText="" tools={tools} />,
    );
    fireEvent.click(screen.getByRole("button", { name: "Shuffle" }));
    expect(tools.onShuffle).toHaveBeenCalledTimes(1);
    expect((screen.getByRole("button", { name: "Undo" }) as HTMLButtonElement).disabled).toBe(true);
    stage.rerender(
      <OnboardingStage
        view={view("character")}
        theme="greenhouse"
        checkInText=""
        tools={{ ...tools, canUndo: true }}
      />,
    );
    fireEvent.click(screen.getByRole("button", { name: "Undo" }));
    expect(tools.onUndo).toHaveBeenCalledTimes(1);
    stage.rerender(<OnboardingStage view={view("name")} theme="greenhouse" checkInText="" tools={tools} />);
    expect(screen.queryByRole("button", { name: "Shuffle" })).toBeNull();
  });

  it("draws an empty desk before a character is made", () => {
    renderScreen(<OnboardingStage view={view("name", { look: null })} theme="greenhouse" checkInText="" />);
    expect(screen.getByRole("img", { name: "An empty desk" })).toBeTruthy();
  });

  it("keeps the old room under the new one while the new one fades in", () => {
    vi.useFakeTimers();
    const stage = renderScreen(<OnboardingStage view={view("room")} theme="greenhouse" checkInText="" />);
    const pictures = () =>
      [...stage.container.querySelectorAll(".stage-picture")].map((img) => img.getAttribute("src")?.split("/").pop());
    stage.rerender(<OnboardingStage view={view("room")} theme="neon_city" checkInText="" />);
    expect(pictures()).toEqual(["room-greenhouse-workroom.png", "room-neon_city.jpg"]);
    act(() => vi.advanceTimersByTime(BACKDROP_FADE_MS));
    expect(pictures()).toEqual(["room-neon_city.jpg"]);
  });
});
