import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { MusicTrack } from "./crossfader";
import { CLOSE_AFTER_MS, MUSIC_BUTTON_TEXTS as T, MusicButton, OPEN_AFTER_MS, popoverPlace } from "./MusicButton";
import { OWN_FILE_FAILED } from "./musicMix";
import { CHOICES_KEY, PREFS_KEY } from "./musicPrefs";
import { MusicStore } from "./musicStore";
import { RoomMusicPlayer, type RoomFacts } from "./RoomMusicPlayer";

function musicStore(stored: Record<string, string> = {}, put = async () => {}) {
  const data = new Map(Object.entries(stored));
  const storage = {
    getItem: (k: string) => data.get(k) ?? null,
    setItem: (k: string, v: string) => void data.set(k, v),
  };
  let n = 0;
  return new MusicStore({ storage, files: { put, remove: async () => {} }, forget: () => {}, newId: () => `f${++n}` });
}

const room: RoomFacts = { inRoom: true, roomId: "r1", theme: "greenhouse", focusing: false, away: false };

function button(store = musicStore(), facts: Partial<RoomFacts> = {}) {
  const preload = vi.fn();
  const f = { ...room, ...facts };
  render(
    <MusicButton
      store={store}
      preload={preload}
      roomId={f.roomId}
      theme={f.theme}
      focusing={f.focusing}
      away={f.away}
    />,
  );
  return { store, preload };
}

const toggle = () => screen.getByRole("button", { name: /room music$/ });
const openPopover = () => fireEvent.click(screen.getByRole("button", { name: T.options }));
const popover = () => screen.getByRole("dialog", { name: T.title });
const checked = () =>
  within(popover())
    .getAllByRole("radio")
    .filter((r) => r.getAttribute("aria-checked") === "true")
    .map((r) => r.textContent);

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("the music toggle", () => {
  it.each([
    { name: "off by default", facts: {}, prefs: null, label: T.play, pressed: "false", shows: "note" },
    { name: "auto-play on", facts: {}, prefs: '{"autoPlay":true}', label: T.pause, pressed: "true", shows: "bars" },
    {
      name: "faded while focusing",
      facts: { focusing: true },
      prefs: '{"autoPlay":true}',
      label: T.pause,
      pressed: "true",
      shows: "faded",
    },
    {
      name: "a theme without a loop",
      facts: { theme: "mystery" },
      prefs: '{"autoPlay":true}',
      label: T.pause,
      pressed: "true",
      shows: "note",
    },
  ])("$name", ({ facts, prefs, label, pressed, shows }) => {
    button(musicStore(prefs ? { [PREFS_KEY]: prefs } : {}), facts);
    expect(toggle().getAttribute("aria-label")).toBe(label);
    expect(toggle().getAttribute("aria-pressed")).toBe(pressed);
    const bars = toggle().querySelector(".room-music-bars");
    if (shows === "note") expect(toggle().textContent).toBe("♪");
    else expect(bars?.classList.contains("room-music-bars--faded")).toBe(shows === "faded");
  });

  it("flips the session's wish, and the pop-over's Play/Pause does the same", () => {
    const { store } = button();
    fireEvent.click(toggle());
    expect(store.current().wish).toBe(true);
    expect(toggle().getAttribute("aria-label")).toBe(T.pause);
    openPopover();
    fireEvent.click(within(popover()).getByRole("button", { name: "Pause" }));
    expect(store.current().wish).toBe(false);
  });
});

describe("the music pop-over", () => {
  it("opens after resting 500 ms on the toggle, stays while the pointer moves into it, and closes 250 ms after leaving both", () => {
    vi.useFakeTimers();
    button();
    fireEvent.pointerEnter(toggle());
    act(() => void vi.advanceTimersByTime(OPEN_AFTER_MS - 1));
    expect(screen.queryByRole("dialog")).toBeNull();
    act(() => void vi.advanceTimersByTime(1));
    fireEvent.pointerLeave(toggle());
    fireEvent.pointerEnter(popover());
    act(() => void vi.advanceTimersByTime(CLOSE_AFTER_MS * 2));
    expect(popover()).toBeTruthy();
    fireEvent.pointerLeave(popover());
    act(() => void vi.advanceTimersByTime(CLOSE_AFTER_MS));
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("a press on the chevron keeps a pop-over the pointer opened, past the pointer leaving; a second press closes it", () => {
    vi.useFakeTimers();
    button();
    fireEvent.pointerEnter(toggle());
    act(() => void vi.advanceTimersByTime(OPEN_AFTER_MS));
    fireEvent.pointerLeave(toggle());
    openPopover();
    act(() => void vi.advanceTimersByTime(CLOSE_AFTER_MS * 4));
    expect(popover()).toBeTruthy();
    openPopover();
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("opens by ArrowDown on the toggle with the volume slider focused; Escape closes it and gives the toggle back the focus", () => {
    const { store } = button();
    toggle().focus();
    fireEvent.keyDown(toggle(), { key: "ArrowDown" });
    const slider = within(popover()).getByRole("slider", { name: T.volume });
    expect(document.activeElement).toBe(slider);
    fireEvent.change(slider, { target: { value: "0.25" } });
    expect(store.current().prefs.volume).toBe(0.25);
    fireEvent.keyDown(document.activeElement!, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.activeElement).toBe(toggle());
  });

  it("lists the room default and the eleven loops, ticks the choice, and preloads a loop on point or focus", () => {
    const { store, preload } = button();
    openPopover();
    const rows = within(popover()).getAllByRole("radio");
    expect(rows.map((r) => r.textContent?.replace("✓", ""))).toEqual([
      "Room default · Greenhouse",
      ...["Snowy cabin", "Greenhouse", "Tatami", "Sky café", "Seaside hut", "Neon city", "NYC high-rise"],
      ...["Space deck", "Flagship deck", "Spellcraft hall", "Lake loft"],
    ]);
    expect(checked()).toEqual(["Room default · Greenhouse✓"]);
    const tatami = within(popover()).getByRole("radio", { name: /^Tatami/ });
    fireEvent.pointerEnter(tatami);
    fireEvent.focus(within(popover()).getByRole("radio", { name: /^Lake loft/ }));
    expect(preload.mock.calls).toEqual([["tatami"], ["lake_loft"]]);
    fireEvent.click(tatami);
    expect(store.choiceFor("r1")).toEqual({ kind: "track", theme: "tatami" });
    expect(store.current().wish).toBe(true);
    expect(checked()).toEqual(["Tatami✓"]);
  });

  it("moves the focus through the rows with the arrows, from outside them to the first or the last", () => {
    button();
    openPopover();
    const play = within(popover()).getByRole("button", { name: "Play" });
    play.focus();
    fireEvent.keyDown(play, { key: "ArrowDown" });
    expect(document.activeElement?.textContent).toBe("Room default · Greenhouse✓");
    fireEvent.keyDown(document.activeElement!, { key: "ArrowDown" });
    expect(document.activeElement?.textContent).toBe("Snowy cabin");
    play.focus();
    fireEvent.keyDown(play, { key: "ArrowUp" });
    expect(document.activeElement?.textContent).toBe(T.chooseFile);
  });

  it("without a room every row is disabled and a theme without a loop is just the room default", () => {
    button(musicStore(), { roomId: null, inRoom: false, theme: "mystery" });
    openPopover();
    const rows = within(popover()).getAllByRole("radio");
    expect(rows[0]?.textContent).toBe("Room default✓");
    expect(rows.every((r) => (r as HTMLButtonElement).disabled)).toBe(true);
  });

  it("an own file shows as its row with a remove button; a failed one shows the default chosen and the notice", () => {
    const own = '{"r1":{"kind":"own","id":"f9","name":"rain.wav"}}';
    const store = musicStore({ [CHOICES_KEY]: own });
    button(store);
    openPopover();
    expect(checked()).toEqual(["♪ rain.wav✓"]);
    expect(within(popover()).queryByText(T.chooseFile)).toBeNull();
    act(() => store.trackFailed("own:f9"));
    expect(checked()).toEqual(["Room default · Greenhouse✓"]);
    expect(within(popover()).getByRole("status").textContent).toBe(OWN_FILE_FAILED);
    fireEvent.click(within(popover()).getByRole("button", { name: "Remove rain.wav" }));
    expect(store.choiceFor("r1")).toEqual({ kind: "default" });
    expect(within(popover()).getByText(T.chooseFile)).toBeTruthy();
  });

  it.each([
    { name: "song.flac", size: 10, message: "Pick an mp3, m4a, wav or ogg file." },
    { name: "big.mp3", size: 31 * 1024 * 1024, message: "That file is over 30 MB. Pick a smaller one." },
    { name: "empty.wav", size: 0, message: "That file is empty." },
  ])("refuses $name with its text", async ({ name, size, message }) => {
    const store = musicStore();
    button(store);
    openPopover();
    const file = new File([new Uint8Array(Math.min(size, 16))], name);
    Object.defineProperty(file, "size", { value: size });
    const input = popover().querySelector<HTMLInputElement>('input[type="file"]')!;
    expect(input.getAttribute("aria-label")).toBe(T.chooseFileLabel);
    await act(async () => void fireEvent.change(input, { target: { files: [file] } }));
    expect(within(popover()).getByRole("status").textContent).toBe(message);
    expect(store.choiceFor("r1")).toEqual({ kind: "default" });
  });

  it.each([
    {
      name: "near the right edge",
      toggle: { right: 1000, bottom: 40 },
      expected: { left: 732, top: 46, maxHeight: 538 },
    },
    {
      name: "right-aligned to the toggle",
      toggle: { right: 600, bottom: 100 },
      expected: { left: 340, top: 106, maxHeight: 478 },
    },
    {
      name: "kept 8 from the left",
      toggle: { right: 120, bottom: 40 },
      expected: { left: 8, top: 46, maxHeight: 538 },
    },
  ])("is placed $name", ({ toggle: t, expected }) => {
    const rect = { right: t.right, bottom: t.bottom } as DOMRect;
    expect(popoverPlace(rect, { width: 1000, height: 600 })).toEqual({ ...expected, width: 260 });
  });
});

describe("the room music player", () => {
  function tracks() {
    const made: Array<{ key: string; calls: string[] }> = [];
    const createTrack = (key: string): MusicTrack => {
      const calls: string[] = [];
      made.push({ key, calls });
      return {
        play: () => calls.push("play"),
        pause: () => calls.push("pause"),
        setVolume: (v) => calls.push(`v${v}`),
        dispose: () => calls.push("dispose"),
      };
    };
    return { made, createTrack };
  }

  it("makes nothing until music is wanted, plays the room's chosen loop, and stops when it leaves", () => {
    vi.useFakeTimers();
    const store = musicStore({ [CHOICES_KEY]: '{"r1":{"kind":"track","theme":"lake_loft"}}' });
    const { made, createTrack } = tracks();
    const view = render(<RoomMusicPlayer store={store} createTrack={createTrack} {...room} />);
    expect(made).toEqual([]);
    act(() => store.toggle());
    expect(made.map((t) => t.key)).toEqual(["lake_loft"]);
    act(() => void vi.advanceTimersByTime(1000));
    expect(made[0]?.calls.at(-1)).toBe("v0.6");
    view.unmount();
    expect(made[0]?.calls.at(-1)).toBe("dispose");
  });

  it("falls back to the room's loop when the own file fails", () => {
    const store = musicStore({
      [CHOICES_KEY]: '{"r1":{"kind":"own","id":"f1","name":"a.mp3"}}',
      [PREFS_KEY]: '{"autoPlay":true}',
    });
    const { made, createTrack } = tracks();
    render(<RoomMusicPlayer store={store} createTrack={createTrack} {...room} />);
    expect(made.map((t) => t.key)).toEqual(["own:f1"]);
    act(() => store.trackFailed("own:f1"));
    expect(made.map((t) => t.key)).toEqual(["own:f1", "greenhouse"]);
  });
});
