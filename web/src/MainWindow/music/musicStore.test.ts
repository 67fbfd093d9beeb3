import { describe, expect, it, vi } from "vitest";
import { CHOICES_KEY, PREFS_KEY } from "./musicPrefs";
import { MUSIC_TEXTS, MusicStore, type MusicStoreDeps } from "./musicStore";

function memoryStorage(initial: Record<string, string> = {}) {
  const data = new Map(Object.entries(initial));
  return { data, getItem: (k: string) => data.get(k) ?? null, setItem: (k: string, v: string) => void data.set(k, v) };
}

function store(patch: Partial<MusicStoreDeps> = {}, stored: Record<string, string> = {}) {
  const storage = memoryStorage(stored);
  const files = { put: vi.fn(async () => {}), remove: vi.fn(async () => {}) };
  const forget = vi.fn();
  let n = 0;
  const made = new MusicStore({ storage, files, forget, newId: () => `id-${++n}`, ...patch });
  return { store: made, storage, files, forget };
}

const file = (name: string, size: number, read: () => Promise<ArrayBuffer> = async () => new ArrayBuffer(size)) =>
  ({ name, size, arrayBuffer: read }) as unknown as File;

describe("the music store", () => {
  it("reads what was stored and writes preferences normalised", () => {
    const { store: s, storage } = store(
      {},
      { [PREFS_KEY]: '{"on":true}', [CHOICES_KEY]: '{"r1":{"kind":"track","theme":"tatami"}}' },
    );
    expect(s.current().prefs).toEqual({ autoPlay: true, volume: 0.6 });
    expect(s.choiceFor("r1")).toEqual({ kind: "track", theme: "tatami" });
    expect(s.choiceFor("r2")).toEqual({ kind: "default" });
    s.setVolume(1.5);
    expect(storage.data.get(PREFS_KEY)).toBe('{"autoPlay":true,"volume":1}');
  });

  it("toggles the session's wish against what is wanted now; choosing music wants it", () => {
    const { store: s } = store();
    expect(s.current().wish).toBeNull();
    s.toggle();
    expect(s.current().wish).toBe(true);
    s.toggle();
    expect(s.current().wish).toBe(false);
    s.chooseLoop("r1", "lake_loft");
    expect(s.current().wish).toBe(true);
  });

  it("keeps an own file, replaces the room's previous one, and removing it goes back to the default", async () => {
    const { store: s, files, forget, storage } = store();
    expect(await s.chooseOwnFile("r1", file("rain.wav", 100))).toEqual({ ok: true });
    expect(files.put).toHaveBeenCalledWith("id-1", expect.any(ArrayBuffer));
    expect(await s.chooseOwnFile("r1", file("waves.ogg", 100))).toEqual({ ok: true });
    expect(files.remove).toHaveBeenCalledWith("id-1");
    expect(forget).toHaveBeenCalledWith("own:id-1");
    expect(s.choiceFor("r1")).toEqual({ kind: "own", id: "id-2", name: "waves.ogg" });
    s.removeOwnFile("r1");
    expect(files.remove).toHaveBeenLastCalledWith("id-2");
    expect(s.choiceFor("r1")).toEqual({ kind: "default" });
    expect(storage.data.get(CHOICES_KEY)).toBe("{}");
  });

  it.each([
    ["a 31 MB file", file("big.mp3", 31 * 1024 * 1024), "That file is over 30 MB. Pick a smaller one."],
    ["an empty file", file("empty.wav", 0), "That file is empty."],
    ["a .flac file", file("song.flac", 10), "Pick an mp3, m4a, wav or ogg file."],
    [
      "a file that cannot be read",
      file("a.mp3", 10, async () => Promise.reject(new Error("gone"))),
      MUSIC_TEXTS.readFailed,
    ],
  ])("refuses %s and keeps the room's music", async (_name, f, message) => {
    const { store: s, files } = store();
    expect(await s.chooseOwnFile("r1", f)).toEqual({ ok: false, message });
    expect(files.put).not.toHaveBeenCalled();
    expect(s.choiceFor("r1")).toEqual({ kind: "default" });
    expect(s.current().wish).toBeNull();
  });

  it("says so when the file cannot be kept; only own files are marked failed", async () => {
    const { store: s, files } = store();
    files.put.mockRejectedValueOnce(new Error("quota"));
    expect(await s.chooseOwnFile("r1", file("a.mp3", 10))).toEqual({ ok: false, message: MUSIC_TEXTS.saveFailed });
    s.trackFailed("tatami");
    s.trackFailed("own:f9");
    expect([...s.current().failed]).toEqual(["f9"]);
  });
});
