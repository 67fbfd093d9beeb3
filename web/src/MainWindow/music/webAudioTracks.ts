// Room-music tracks played through Web Audio: each decodes its bytes once,
// loops them through its own gain node, and remembers where it was when
// paused. The page's one audio context is made on first use; a page where
// the browser refuses to start it before the user has done anything waits
// for the next press or key anywhere in the window and tries again.

import type { MusicTrack } from "./crossfader";

/** How quickly a volume change settles: fast enough to follow the slider, slow enough not to click. */
export const GAIN_TIME_CONSTANT_S = 0.015;

export interface TrackDeps {
  load: (key: string) => Promise<ArrayBuffer>;
  /** A key whose bytes could not be loaded or decoded. */
  onLoadError: (key: string) => void;
  /** Makes the page's audio context; null where the browser has none. */
  makeContext?: () => AudioContext | null;
  /** Where the user's next press or key is waited for. */
  target?: Window;
}

const silent: MusicTrack = { play() {}, pause() {}, setVolume() {}, dispose() {} };

export function webAudioTracks(deps: TrackDeps): (key: string) => MusicTrack {
  const makeContext = deps.makeContext ?? (() => (typeof AudioContext === "undefined" ? null : new AudioContext()));
  const target = deps.target ?? window;
  let context: AudioContext | null | undefined;
  let waiting = false;
  const wanting = new Set<() => void>();

  /** Starts the context; refused (still not running after resume), it waits for the user's next press or key. */
  const wake = (ctx: AudioContext) => {
    if (ctx.state === "running") return;
    const refused = () => {
      if (waiting) return;
      waiting = true;
      const retry = () => {
        target.removeEventListener("pointerdown", retry, true);
        target.removeEventListener("keydown", retry, true);
        waiting = false;
        if (wanting.size > 0) wake(ctx);
      };
      target.addEventListener("pointerdown", retry, true);
      target.addEventListener("keydown", retry, true);
    };
    ctx.resume().then(() => {
      if (ctx.state !== "running") refused();
      else for (const started of [...wanting]) started();
    }, refused);
  };

  return (key) => {
    if (context === undefined) context = makeContext();
    const ctx = context;
    if (!ctx) return silent;
    const gain = ctx.createGain();
    gain.gain.value = 0;
    gain.connect(ctx.destination);
    let buffer: AudioBuffer | null = null;
    let source: AudioBufferSourceNode | null = null;
    let offset = 0;
    let startedAt = 0;
    let wanted = false;
    let disposed = false;

    const start = () => {
      if (disposed || !wanted || !buffer || source || ctx.state !== "running") return;
      source = ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = true;
      source.connect(gain);
      source.start(0, offset);
      startedAt = ctx.currentTime - offset;
    };

    deps
      .load(key)
      // decodeAudioData takes the bytes over; the loaded copy stays for other tracks.
      .then((bytes) => ctx.decodeAudioData(bytes.slice(0)))
      .then(
        (decoded) => {
          if (disposed) return;
          buffer = decoded;
          start();
        },
        () => {
          if (!disposed) deps.onLoadError(key);
        },
      );

    const stop = () => {
      if (!source || !buffer) return;
      offset = (ctx.currentTime - startedAt) % buffer.duration;
      source.stop();
      source.disconnect();
      source = null;
    };

    return {
      play() {
        if (disposed) return;
        wanted = true;
        wanting.add(start);
        start();
        wake(ctx);
      },
      pause() {
        wanted = false;
        wanting.delete(start);
        stop();
      },
      setVolume(volume) {
        const v = Math.min(1, Math.max(0, Number.isNaN(volume) ? 0 : volume));
        gain.gain.setTargetAtTime(v, ctx.currentTime, GAIN_TIME_CONSTANT_S);
      },
      dispose() {
        if (disposed) return;
        this.pause();
        disposed = true;
        gain.disconnect();
      },
    };
  };
}
