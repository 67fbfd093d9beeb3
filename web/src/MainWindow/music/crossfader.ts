// One playing loop at a time, changed without clicks: a new loop fades in
// while the old one fades out, going silent fades over a second and pauses
// (so the loop resumes where it was), and a change between two audible
// volumes is taken at once (the user moving the slider hears it move).

import type { MusicTarget } from "./musicMix";

export interface MusicTrack {
  play(): void;
  pause(): void;
  setVolume(volume: number): void;
  dispose(): void;
}

interface Entry {
  key: string;
  track: MusicTrack;
  volume: number;
  goal: number;
  step: number;
  playing: boolean;
  dead: boolean;
}

export interface CrossfaderSnapshot {
  theme: string | null;
  volume: number;
  goal: number;
  playing: boolean;
  fadingOut: number;
}

const clamp01 = (v: number) => (Number.isNaN(v) ? 0 : Math.min(1, Math.max(0, v)));

/** A track's own failures (a closed audio context) must not stop the others. */
function quietly(run: () => void): void {
  try {
    run();
  } catch {
    // ignored: the track is on its way out or silent anyway
  }
}

export class Crossfader {
  private current: Entry | null = null;
  private fading: Entry[] = [];
  private timer: ReturnType<typeof setInterval> | null = null;
  private readonly ticks: number;

  constructor(
    private readonly createTrack: (key: string) => MusicTrack,
    private readonly stepMs = 50,
    fadeMs = 1000,
  ) {
    this.ticks = Math.max(1, Math.floor(fadeMs / stepMs));
  }

  apply(target: MusicTarget, { immediate = false }: { immediate?: boolean } = {}): void {
    const gain = target.loop === null ? 0 : clamp01(target.gain);
    const current = this.current;
    if (current && current.key !== target.loop) {
      this.retire(current, immediate);
      this.current = null;
    }
    if (immediate) {
      for (const entry of this.fading) this.kill(entry);
      this.fading = [];
    }
    if (target.loop === null) return this.settle();
    if (this.current) this.retarget(this.current, gain, immediate);
    else this.start(target.loop, gain, immediate);
    this.settle();
  }

  dispose(): void {
    if (this.current) this.kill(this.current);
    for (const entry of this.fading) this.kill(entry);
    this.current = null;
    this.fading = [];
    this.stopTimer();
  }

  snapshot(): CrossfaderSnapshot {
    const c = this.current;
    return {
      theme: c?.key ?? null,
      volume: c?.volume ?? 0,
      goal: c?.goal ?? 0,
      playing: c?.playing ?? false,
      fadingOut: this.fading.length,
    };
  }

  private retarget(entry: Entry, gain: number, immediate: boolean): void {
    if (immediate) {
      entry.goal = entry.volume = gain;
      quietly(() => entry.track.setVolume(gain));
      if (gain > 0) this.play(entry);
      else this.pause(entry);
      return;
    }
    if (gain === entry.goal) return;
    if (entry.goal > 0 && gain > 0) {
      entry.goal = entry.volume = gain;
      quietly(() => entry.track.setVolume(gain));
      this.play(entry);
      return;
    }
    entry.goal = gain;
    entry.step = Math.abs(gain - entry.volume) / this.ticks;
    if (gain > 0) this.play(entry);
    else if (entry.volume === 0) this.pause(entry);
  }

  private start(key: string, gain: number, immediate: boolean): void {
    // A silent target needs no track: nothing is loaded until it is heard.
    if (gain === 0) return;
    let track: MusicTrack;
    try {
      track = this.createTrack(key);
    } catch {
      return;
    }
    const entry: Entry = { key, track, volume: 0, goal: gain, step: gain / this.ticks, playing: false, dead: false };
    quietly(() => track.setVolume(0));
    this.play(entry);
    if (immediate) {
      entry.volume = gain;
      quietly(() => track.setVolume(gain));
    }
    this.current = entry;
  }

  private retire(entry: Entry, immediate: boolean): void {
    if (immediate || entry.volume === 0) {
      this.kill(entry);
      return;
    }
    entry.goal = 0;
    entry.step = entry.volume / this.ticks;
    this.fading.push(entry);
  }

  private tick(): void {
    for (const entry of [this.current, ...this.fading]) {
      if (!entry || entry.dead) continue;
      if (entry.volume !== entry.goal) {
        const gap = entry.goal - entry.volume;
        entry.volume = Math.abs(gap) <= entry.step ? entry.goal : entry.volume + Math.sign(gap) * entry.step;
        quietly(() => entry.track.setVolume(entry.volume));
      }
      if (entry.volume === 0 && entry.goal === 0) {
        if (entry === this.current) this.pause(entry);
        else this.kill(entry);
      }
    }
    this.fading = this.fading.filter((entry) => !entry.dead);
    this.settle();
  }

  private ramping(): boolean {
    return [this.current, ...this.fading].some((entry) => entry && !entry.dead && entry.volume !== entry.goal);
  }

  /** Runs the timer exactly while some volume is still moving. */
  private settle(): void {
    if (this.ramping()) {
      if (this.timer === null) this.timer = setInterval(() => this.tick(), this.stepMs);
    } else {
      this.stopTimer();
    }
  }

  private stopTimer(): void {
    if (this.timer !== null) clearInterval(this.timer);
    this.timer = null;
  }

  private play(entry: Entry): void {
    if (entry.playing || entry.dead) return;
    entry.playing = true;
    quietly(() => entry.track.play());
  }

  private pause(entry: Entry): void {
    if (!entry.playing) return;
    entry.playing = false;
    quietly(() => entry.track.pause());
  }

  private kill(entry: Entry): void {
    if (entry.dead) return;
    entry.dead = true;
    this.pause(entry);
    quietly(() => entry.track.dispose());
  }
}
