import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Crossfader, type MusicTrack } from "./crossfader";

/** Tracks that write down what they were told, with a play position that moves only while playing. */
function fakeTracks() {
  const made: Array<{ key: string; log: string[]; volume: number; playing: boolean; disposed: boolean }> = [];
  const create = (key: string): MusicTrack => {
    const t = { key, log: [] as string[], volume: -1, playing: false, disposed: false };
    made.push(t);
    return {
      play: () => {
        t.playing = true;
        t.log.push("play");
      },
      pause: () => {
        t.playing = false;
        t.log.push("pause");
      },
      setVolume: (v) => void (t.volume = v),
      dispose: () => {
        t.disposed = true;
        t.log.push("dispose");
      },
    };
  };
  return { made, create };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("Crossfader", () => {
  it("fades a new loop in over a second, then jumps between audible volumes", () => {
    const { made, create } = fakeTracks();
    const fader = new Crossfader(create);
    fader.apply({ loop: "tatami", gain: 0.6 });
    expect(made.map((t) => t.key)).toEqual(["tatami"]);
    expect(made[0]!.volume).toBe(0);
    vi.advanceTimersByTime(500);
    expect(made[0]!.volume).toBeCloseTo(0.3);
    vi.advanceTimersByTime(500);
    expect(fader.snapshot()).toMatchObject({ theme: "tatami", volume: 0.6, goal: 0.6, playing: true });
    expect(vi.getTimerCount()).toBe(0);

    fader.apply({ loop: "tatami", gain: 0.3 });
    expect(made[0]!.volume).toBe(0.3);
    expect(vi.getTimerCount()).toBe(0);
    expect(made).toHaveLength(1);
  });

  it("focus fades to silence and pauses; coming back plays the same track again", () => {
    const { made, create } = fakeTracks();
    const fader = new Crossfader(create);
    fader.apply({ loop: "greenhouse", gain: 0.6 }, { immediate: true });
    fader.apply({ loop: "greenhouse", gain: 0 });
    vi.advanceTimersByTime(500);
    expect(made[0]!.playing).toBe(true);
    vi.advanceTimersByTime(500);
    expect(made[0]!).toMatchObject({ volume: 0, playing: false, disposed: false });
    fader.apply({ loop: "greenhouse", gain: 0.6 });
    vi.advanceTimersByTime(1000);
    expect(made).toHaveLength(1);
    expect(made[0]!.log).toEqual(["play", "pause", "play"]);
    expect(made[0]!.volume).toBe(0.6);
  });

  it("changing the loop crossfades: the old one fades out and is disposed while the new one fades in", () => {
    const { made, create } = fakeTracks();
    const fader = new Crossfader(create);
    fader.apply({ loop: "greenhouse", gain: 0.6 }, { immediate: true });
    fader.apply({ loop: "tatami", gain: 0.6 });
    vi.advanceTimersByTime(500);
    expect(made[0]!.volume).toBeCloseTo(0.3);
    expect(made[1]!.volume).toBeCloseTo(0.3);
    expect(fader.snapshot().fadingOut).toBe(1);
    vi.advanceTimersByTime(500);
    expect(made[0]!.log).toEqual(["play", "pause", "dispose"]);
    expect(made[1]!.volume).toBe(0.6);
    expect(fader.snapshot()).toMatchObject({ theme: "tatami", fadingOut: 0 });
    expect(vi.getTimerCount()).toBe(0);
  });

  it("a silent target creates nothing; none and dispose end every track once", () => {
    const { made, create } = fakeTracks();
    const fader = new Crossfader(create);
    fader.apply({ loop: "tatami", gain: 0 });
    fader.apply({ loop: "tatami", gain: Number.NaN });
    expect(made).toHaveLength(0);
    fader.apply({ loop: "tatami", gain: 2 }, { immediate: true });
    expect(made[0]!.volume).toBe(1);
    fader.apply({ loop: "greenhouse", gain: 0.5 });
    fader.apply({ loop: null, gain: 0.5 }, { immediate: true });
    fader.dispose();
    expect(made.map((t) => t.log.filter((l) => l === "dispose").length)).toEqual([1, 1]);
    expect(vi.getTimerCount()).toBe(0);
  });

  it("a track that fails to be made or to play leaves the others going", () => {
    let failing = true;
    const { made, create } = fakeTracks();
    const fader = new Crossfader((key) => {
      if (failing) throw new Error("no audio");
      const track = create(key);
      return {
        ...track,
        play: () => {
          track.play();
          throw new Error("the audio context is closed");
        },
      };
    });
    fader.apply({ loop: "tatami", gain: 0.6 });
    expect(fader.snapshot().theme).toBeNull();
    failing = false;
    fader.apply({ loop: "tatami", gain: 0.6 }, { immediate: true });
    expect(made[0]!.volume).toBe(0.6);
  });
});
