import { describe, expect, it, vi } from "vitest";
import { GAIN_TIME_CONSTANT_S, webAudioTracks } from "./webAudioTracks";

/** An audio context that starts suspended, answers resume with the states it is given, and logs its sources. */
class FakeContext {
  state: AudioContextState = "suspended";
  currentTime = 0;
  destination = {};
  resumeStates: AudioContextState[] = [];
  starts: number[] = [];
  stops = 0;
  glides: Array<[number, number, number]> = [];
  resume = vi.fn(async () => {
    this.state = this.resumeStates.shift() ?? this.state;
  });
  createGain() {
    const glides = this.glides;
    return {
      gain: { value: 1, setTargetAtTime: (v: number, at: number, tau: number) => void glides.push([v, at, tau]) },
      connect() {},
      disconnect() {},
    };
  }
  createBufferSource() {
    return {
      buffer: null,
      loop: false,
      connect() {},
      disconnect() {},
      start: (_when: number, offset: number) => void this.starts.push(offset),
      stop: () => void (this.stops += 1),
    };
  }
  async decodeAudioData(bytes: ArrayBuffer) {
    if (bytes.byteLength === 0) throw new Error("not audio");
    return { duration: 10 };
  }
}

function tracks(options: { bytes?: () => Promise<ArrayBuffer>; states?: AudioContextState[] } = {}) {
  const ctx = new FakeContext();
  ctx.resumeStates = options.states ?? ["running"];
  const onLoadError = vi.fn();
  const load = vi.fn(options.bytes ?? (async () => new ArrayBuffer(8)));
  const create = webAudioTracks({ load, onLoadError, makeContext: () => ctx as unknown as AudioContext });
  return { ctx, create, onLoadError, load };
}

const settle = () => new Promise((done) => setTimeout(done, 0));

describe("Web Audio tracks", () => {
  it("a context the browser keeps suspended starts at the user's next key press", async () => {
    const { ctx, create } = tracks({ states: ["suspended", "running"] });
    const track = create("tatami");
    track.play();
    await settle();
    expect(ctx.starts).toEqual([]);
    window.dispatchEvent(new KeyboardEvent("keydown", { key: "a" }));
    await settle();
    expect(ctx.resume).toHaveBeenCalledTimes(2);
    expect(ctx.starts).toEqual([0]);
    // The listeners went with the first press.
    window.dispatchEvent(new KeyboardEvent("keydown", { key: "b" }));
    await settle();
    expect(ctx.resume).toHaveBeenCalledTimes(2);
  });

  it("a refused resume also waits, for a press", async () => {
    const { ctx, create } = tracks();
    ctx.resume.mockRejectedValueOnce(new Error("not allowed"));
    create("tatami").play();
    await settle();
    expect(ctx.starts).toEqual([]);
    window.dispatchEvent(new PointerEvent("pointerdown"));
    await settle();
    expect(ctx.starts).toEqual([0]);
  });

  it("pausing remembers the position in the loop and playing resumes there", async () => {
    const { ctx, create } = tracks();
    const track = create("greenhouse");
    track.play();
    await settle();
    ctx.currentTime = 12.5;
    track.pause();
    ctx.currentTime = 40;
    track.play();
    expect(ctx.starts).toEqual([0, 2.5]);
    expect(ctx.stops).toBe(1);
  });

  it("glides the volume, clamped, with its time constant", () => {
    const { ctx, create } = tracks();
    const track = create("tatami");
    ctx.currentTime = 3;
    track.setVolume(0.4);
    track.setVolume(7);
    expect(ctx.glides).toEqual([
      [0.4, 3, GAIN_TIME_CONSTANT_S],
      [1, 3, GAIN_TIME_CONSTANT_S],
    ]);
  });

  it("reports bytes that do not decode; a track ended while loading never starts or reports", async () => {
    const failing = tracks({ bytes: async () => new ArrayBuffer(0) });
    failing.create("own:f1").play();
    await settle();
    expect(failing.onLoadError).toHaveBeenCalledWith("own:f1");
    expect(failing.ctx.starts).toEqual([]);

    let release: (bytes: ArrayBuffer) => void = () => {};
    const slow = tracks({ bytes: () => new Promise((done) => (release = done)) });
    const track = slow.create("tatami");
    track.play();
    track.dispose();
    release(new ArrayBuffer(8));
    await settle();
    expect(slow.ctx.starts).toEqual([]);
    expect(slow.onLoadError).not.toHaveBeenCalled();
  });

  it("is silent where the browser has no Web Audio", () => {
    const load = vi.fn();
    const create = webAudioTracks({ load, onLoadError: () => {}, makeContext: () => null });
    const track = create("tatami");
    expect(() => (track.play(), track.setVolume(1), track.pause(), track.dispose())).not.toThrow();
    expect(load).not.toHaveBeenCalled();
  });
});
