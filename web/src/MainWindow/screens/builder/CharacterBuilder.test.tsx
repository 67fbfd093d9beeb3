import { cleanup, fireEvent, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { BuilderLook } from "../../../shared/snapshot";
import { renderScreen } from "../../../testing/renderScreen";
import { CharacterBuilder } from "./CharacterBuilder";

const SHORT: BuilderLook = { style: "m-short-none", skin: "tan", hair: "brown", eye: "brown" };

// Every picture the page starts loading ahead of time.
let preloaded: string[] = [];

beforeEach(() => {
  preloaded = [];
  vi.stubGlobal("fetch", () => Promise.reject(new Error("offline")));
  vi.stubGlobal(
    "Image",
    class {
      onerror: unknown = null;
      set src(url: string) {
        preloaded.push(url);
      }
    },
  );
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

function renderBuilder(look: BuilderLook = SHORT) {
  const choose = vi.fn<(look: BuilderLook) => void>();
  const view = renderScreen(<CharacterBuilder look={look} choose={choose} />);
  return { choose, view };
}

const tile = (name: string) => screen.getByRole("button", { name });

describe("the character builder", () => {
  it("moves through the cuts with the arrow keys as three columns, one tile in the tab order", () => {
    const { choose } = renderBuilder();
    const tabbable = () =>
      screen
        .getAllByRole("button")
        .filter((b) => b.closest(".builder-cuts") && b.tabIndex === 0)
        .map((b) => b.textContent);
    expect(tabbable()).toEqual(["Short"]);

    tile("Short").focus();
    fireEvent.keyDown(document.activeElement!, { key: "ArrowRight" });
    expect(document.activeElement).toBe(tile("Medium"));
    fireEvent.keyDown(document.activeElement!, { key: "ArrowUp" });
    expect(document.activeElement).toBe(tile("Bald"));
    fireEvent.keyDown(document.activeElement!, { key: "ArrowDown" });
    expect(document.activeElement).toBe(tile("Medium"));
    // Nothing below the second row: focus stays.
    fireEvent.keyDown(document.activeElement!, { key: "ArrowDown" });
    expect(document.activeElement).toBe(tile("Medium"));
    expect(tabbable()).toEqual(["Medium"]);
    // Moving does not choose; pressing does.
    expect(choose).not.toHaveBeenCalled();
    fireEvent.click(document.activeElement!);
    expect(choose).toHaveBeenCalledWith({ ...SHORT, style: "m-medium-none" });
  });

  it("fetches a tile's sprite when it is hovered or focused", () => {
    renderBuilder();
    preloaded = [];
    fireEvent.pointerEnter(tile("Long"));
    expect(preloaded).toEqual([expect.stringMatching(/\/sprites\/char-m-long-none-tan-brown-brown-working\.webp$/)]);
    tile("Bald").focus();
    expect(preloaded.at(-1)).toMatch(/\/sprites\/char-m-bald-none-tan-none-brown-working\.webp$/);
  });

  it("fetches every option's head and sprite when the look changes", () => {
    const { view } = renderBuilder();
    preloaded = [];
    view.rerender(<CharacterBuilder look={{ ...SHORT, eye: "green" }} choose={() => {}} />);
    expect(preloaded).toContainEqual(expect.stringMatching(/\/heads\/char-f-bob-tan-brown-green\.webp$/));
    expect(preloaded).toContainEqual(
      expect.stringMatching(/\/sprites\/char-m-short-beard-tan-brown-green-working\.webp$/),
    );
  });

  it("chooses a body, a beard and a colour with the changed look", () => {
    const { choose } = renderBuilder({ style: "f-ponytail", skin: "deep", hair: "blonde", eye: "blue" });
    expect(screen.queryByRole("group", { name: "Facial hair" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Male body" }));
    expect(choose).toHaveBeenLastCalledWith({ style: "m-short-none", skin: "deep", hair: "blonde", eye: "blue" });
    fireEvent.click(screen.getByRole("button", { name: "Black" }));
    expect(choose).toHaveBeenLastCalledWith({ style: "f-ponytail", skin: "deep", hair: "black", eye: "blue" });
    expect(screen.getByRole("group", { name: "Skin · Deep" })).toBeTruthy();

    cleanup();
    const bald = renderBuilder({ style: "m-bald-none", skin: "tan", hair: "none", eye: "brown" });
    expect(screen.queryByRole("group", { name: /^Hair ·/ })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Beard" }));
    // The beard takes a colour, as every style but the bare bald head does.
    expect(bald.choose).toHaveBeenCalledWith({ style: "m-bald-beard", skin: "tan", hair: "brown", eye: "brown" });
  });
});
