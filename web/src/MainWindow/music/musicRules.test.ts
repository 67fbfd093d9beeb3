import { describe, expect, it } from "vitest";
import { LOOPS, loopAddress } from "./musicLibrary";
import { musicMix, musicStatus, OWN_FILE_FAILED, playerTarget, resolveMusic, type MusicFacts } from "./musicMix";
import { DEFAULT_PREFS, ownFileProblem, prefsText, readChoices, readPrefs, withChoice } from "./musicPrefs";

const facts = (patch: Partial<MusicFacts> = {}): MusicFacts => ({
  prefs: { autoPlay: true, volume: 0.6 },
  wish: null,
  inRoom: true,
  foreground: true,
  theme: "greenhouse",
  focusing: false,
  away: false,
  ...patch,
});

describe("mixing", () => {
  it.each<[string, Partial<MusicFacts>, { loop: string | null; gain: number }, string]>([
    ["auto-play in a room", {}, { loop: "greenhouse", gain: 0.6 }, "playing"],
    ["auto-play off, no wish", { prefs: { autoPlay: false, volume: 0.6 } }, { loop: null, gain: 0 }, "off"],
    ["paused this session", { wish: false }, { loop: null, gain: 0 }, "off"],
    [
      "played this session with auto-play off",
      { prefs: { autoPlay: false, volume: 0.4 }, wish: true },
      { loop: "greenhouse", gain: 0.4 },
      "playing",
    ],
    ["not in a room", { inRoom: false }, { loop: null, gain: 0 }, "off"],
    ["no loop for the theme", { theme: null }, { loop: null, gain: 0 }, "off"],
    ["focusing", { focusing: true }, { loop: "greenhouse", gain: 0 }, "faded"],
    ["away", { away: true }, { loop: "greenhouse", gain: 0 }, "faded"],
  ])("%s", (_name, patch, mix, status) => {
    expect(musicMix(facts(patch))).toEqual(mix);
    expect(musicStatus(facts(patch))).toBe(status);
  });
});

describe("resolving a room's music", () => {
  const none = new Set<string>();
  it.each([
    ["default on a theme with a loop", { kind: "default" } as const, "tatami", none, "tatami", null],
    ["default on a theme without one", { kind: "default" } as const, "attic", none, null, null],
    [
      "a chosen loop, even one only choosable",
      { kind: "track", theme: "lake_loft" } as const,
      "attic",
      none,
      "lake_loft",
      null,
    ],
    ["an own file", { kind: "own", id: "f1", name: "rain.wav" } as const, "tatami", none, "own:f1", null],
    [
      "an own file that failed",
      { kind: "own", id: "f1", name: "rain.wav" } as const,
      "tatami",
      new Set(["f1"]),
      "tatami",
      OWN_FILE_FAILED,
    ],
  ])("%s", (_name, choice, theme, failed, key, notice) => {
    const resolved = resolveMusic(choice, theme, failed);
    expect([resolved.key, resolved.notice]).toEqual([key, notice]);
  });

  it("mixes the resolved track, an own file counting as a loop", () => {
    const { prefs, wish, inRoom, foreground, focusing, away } = facts();
    const own = resolveMusic({ kind: "own", id: "f1", name: "rain.wav" }, "attic", new Set());
    expect(playerTarget(own, { prefs, wish, inRoom, foreground, focusing, away })).toEqual({
      loop: "own:f1",
      gain: 0.6,
    });
    const nothing = resolveMusic({ kind: "default" }, "attic", new Set());
    expect(playerTarget(nothing, { prefs, wish, inRoom, foreground, focusing, away })).toEqual({ loop: null, gain: 0 });
  });
});

describe("stored preferences and choices", () => {
  it.each<[string | null, { autoPlay: boolean; volume: number }]>([
    [null, DEFAULT_PREFS],
    ["not json", DEFAULT_PREFS],
    ["[1]", DEFAULT_PREFS],
    ['{"autoPlay":true,"volume":0.3}', { autoPlay: true, volume: 0.3 }],
    ['{"on":true}', { autoPlay: true, volume: 0.6 }],
    ['{"autoPlay":false,"on":true}', { autoPlay: false, volume: 0.6 }],
    ['{"autoPlay":"true","volume":"0.2"}', { autoPlay: false, volume: 0.6 }],
    ['{"volume":7}', { autoPlay: false, volume: 1 }],
    ['{"volume":-1}', { autoPlay: false, volume: 0 }],
  ])("%j reads as %j", (text, prefs) => {
    expect(readPrefs(text)).toEqual(prefs);
  });

  it("writes both fields, normalised", () => {
    expect(prefsText({ autoPlay: true, volume: 3 })).toBe('{"autoPlay":true,"volume":1}');
  });

  it("keeps only valid choices, and a default choice removes the entry", () => {
    const stored = JSON.stringify({
      a: { kind: "track", theme: "tatami" },
      b: { kind: "track", theme: "moon_base" },
      c: { kind: "own", id: "", name: "x.mp3" },
      d: { kind: "own", id: "f1", name: "rain.wav" },
      e: { kind: "default" },
      f: "tatami",
    });
    const choices = readChoices(stored);
    expect(Object.keys(choices)).toEqual(["a", "d"]);
    expect(withChoice(choices, "a", { kind: "default" })).toEqual({ d: choices.d });
    expect(readChoices("{")).toEqual({});
  });
});

describe("own files and loop addresses", () => {
  const MB = 1024 * 1024;
  it.each([
    [{ name: "rain.WAV", size: 1000 }, null],
    [{ name: "a.b.ogg", size: 30 * MB }, null],
    [{ name: "big.mp3", size: 31 * MB }, "That file is over 30 MB. Pick a smaller one."],
    [{ name: "empty.m4a", size: 0 }, "That file is empty."],
    [{ name: "song.flac", size: 1000 }, "Pick an mp3, m4a, wav or ogg file."],
    [{ name: "mp3", size: 1000 }, "Pick an mp3, m4a, wav or ogg file."],
  ])("%j → %s", (file, problem) => {
    expect(ownFileProblem(file)).toBe(problem);
  });

  it("lists eleven loops and addresses them under the version", () => {
    expect(LOOPS).toHaveLength(11);
    expect(loopAddress("http://127.0.0.1:54321//", "sky_cafe")).toBe(
      "http://127.0.0.1:54321/storage/v1/object/public/music/v3/loops/sky_cafe.m4a",
    );
  });
});
