import { act, cleanup, fireEvent, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Look } from "../snapshot";
import { CharacterImage } from "./CharacterImage";
import { backoffMs, imageCandidates, photoFile, recordFailure, resetFailures, retryAt } from "./characterArt";
import { defaultCatalog } from "./catalog";
import { DEFAULT_LOOK } from "./lookData";
import { sideGlance } from "./builtInArt";
import { setCustomLook, withPhoto } from "./customLooks";

const BASE = "http://b/storage/v1/object/public/characters";
const catalog = defaultCatalog();
const builder = { style: "f-bob", skin: "tan", hair: "black", eye: "blue" };
const look: Look = { ...DEFAULT_LOOK, gender: "f", hair: "bob", builder };
const photo: Look = { ...look, photo: { id: "p1" } };
const KEY = "f-bob-tan-black-blue";
const art = (name: string) => `/@rarederuza-art/${name}`;

describe("image candidates", () => {
  it.each([
    [
      "a photo first, then the builder",
      { kind: "sprite", look: photo, pose: "celebrating" },
      [
        `${BASE}/photo/p1/v1/celebrating.png`,
        `${BASE}/b1/sprites/char-${KEY}-celebrating.webp`,
        `${BASE}/b1/sprites/char-${KEY}-working.webp`,
      ],
    ],
    [
      "a photo head",
      { kind: "head", look: photo },
      [`${BASE}/photo/p1/v1/head.png`, `${BASE}/b1/heads/char-${KEY}.webp`],
    ],
    [
      "a builder pose falls back to its working sprite",
      { kind: "sprite", look, pose: "annoyed-left" },
      [`${BASE}/b1/sprites/char-${KEY}-annoyed-left.webp`, `${BASE}/b1/sprites/char-${KEY}-working.webp`],
    ],
    ["a working builder sprite alone", { kind: "sprite", look }, [`${BASE}/b1/sprites/char-${KEY}-working.webp`]],
    [
      "a classic look draws its derived builder",
      { kind: "head", look: DEFAULT_LOOK },
      [`${BASE}/b1/heads/char-m-short-none-tan-black-brown.webp`],
    ],
    [
      "no look: the built-in sprite, then its working one",
      { kind: "sprite", look: null, avatarId: 4, pose: "need_hand" },
      [art("avatar-04-need_hand.png"), art("avatar-04-working.png")],
    ],
    [
      "no look: a side-glance counts as working",
      { kind: "sprite", look: null, avatarId: 12, pose: "annoyed-right" },
      [art("avatar-12-working.png")],
    ],
    ["no look: the built-in head", { kind: "head", look: null, avatarId: 7 }, [art("avatar-07.png")]],
    ["id 0 draws avatar 1", { kind: "head", look: null, avatarId: 0 }, [art("avatar-01.png")]],
    ["id 13 draws avatar 1", { kind: "head", look: null, avatarId: 13 }, [art("avatar-01.png")]],
    ["id 2.5 draws avatar 1", { kind: "head", look: null, avatarId: 2.5 }, [art("avatar-01.png")]],
  ] as const)("%s", (_, input, expected) => {
    expect(imageCandidates({ base: BASE, catalog, ...input })).toEqual(expected);
  });

  it("never falls back to someone else's face", () => {
    // A person with a look but no reachable storage has nothing to draw.
    expect(imageCandidates({ kind: "head", look, avatarId: 3, base: null, catalog })).toEqual([]);
    expect(imageCandidates({ kind: "sprite", look: photo, avatarId: 3, base: null, catalog })).toEqual([]);
  });

  it("uses a photo's own files and the catalogue's builder folder", () => {
    expect(photoFile({ id: "p", files: { head: "https://x/h.png" } }, "head", BASE)).toBe("https://x/h.png");
    expect(photoFile({ id: "p", files: {} }, "head", BASE)).toBeNull();
    expect(imageCandidates({ kind: "head", look, base: BASE, catalog: { ...catalog, builder: "b7" } })).toEqual([
      `${BASE}/b7/heads/char-${KEY}.webp`,
    ]);
  });

  it("gives side-glances facing away", () => {
    expect(sideGlance(2, "left")).toBe(art("avatar-02-sideeye-right.png"));
    expect(sideGlance(2, "right")).toBe(art("avatar-02-sideeye-left.png"));
  });

  it("adds a photo only when the person shows it", () => {
    const p = { id: "p9" };
    expect(withPhoto(look, { characterKind: "photo", photo: p, pet: null })?.photo).toBe(p);
    expect(withPhoto(look, { characterKind: "builder", photo: p, pet: null })).toBe(look);
    setCustomLook("u", null);
  });
});

describe("failure back-off", () => {
  beforeEach(resetFailures);
  it.each([
    [1, 2000],
    [3, 8000],
    [5, 30_000],
    [6, 30_000],
  ])("after %i failures waits %i ms", (count, ms) => {
    expect(backoffMs(count)).toBe(ms);
    for (let i = 0; i < count; i++) recordFailure("u", 1000);
    expect(retryAt("u")).toBe(1000 + ms);
  });
});

describe("character image element", () => {
  beforeEach(() => {
    resetFailures();
    vi.useFakeTimers();
  });
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
  });

  const src = (c: HTMLElement) => c.querySelector("img")?.getAttribute("src") ?? null;

  it("moves to the next candidate when a picture fails, and to the letter disc at the end", () => {
    const { container } = render(<CharacterImage kind="head" look={photo} name="ada" />);
    expect(src(container)).toContain("/photo/p1/v1/head.png");
    fireEvent.error(container.querySelector("img")!);
    expect(src(container)).toContain(`/heads/char-${KEY}.webp`);
    fireEvent.error(container.querySelector("img")!);
    expect(container.querySelector("img")).toBeNull();
    expect(container.textContent).toBe("A");
  });

  it("treats a picture that loads with no width as failed", () => {
    const { container } = render(<CharacterImage kind="sprite" look={null} avatarId={5} pose="celebrating" />);
    expect(src(container)).toBe(art("avatar-05-celebrating.png"));
    fireEvent.load(container.querySelector("img")!);
    expect(src(container)).toBe(art("avatar-05-working.png"));
  });

  it("draws nothing for a sprite with nothing left, and tries again once the back-off ends", () => {
    const { container } = render(<CharacterImage kind="sprite" look={null} avatarId={2} />);
    fireEvent.error(container.querySelector("img")!);
    expect(container.innerHTML).toBe("");
    act(() => vi.advanceTimersByTime(2000 + 20));
    expect(src(container)).toBe(art("avatar-02-working.png"));
  });

  it("shows a question mark for a nameless head with nothing to draw", () => {
    const { container } = render(<CharacterImage kind="head" look={look} avatarId={3} />);
    fireEvent.error(container.querySelector("img")!);
    expect(container.textContent).toBe("?");
  });
});
