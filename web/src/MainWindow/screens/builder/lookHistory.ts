// The character step's undo and shuffle. Each choice keeps the look before
// it, so a user can try things freely; the latest 20 are kept. The current
// look lives here rather than being read back from the draft, because the
// draft's copy arrives a bus round trip later and two quick choices would
// otherwise push the same look twice.

import { randomBuilder } from "../../../shared/looks/builderLook";
import { sameLook } from "../../../shared/looks/classicLook";
import type { Look } from "../../../shared/snapshot";
import { lookOfBuilder } from "./builderLooks";

export const HISTORY_LIMIT = 20;
/** Shuffle draws at most this many looks in all while they match the current one. */
export const SHUFFLE_DRAWS = 5;

export interface LookHistoryOptions {
  initial: Look;
  /** Stores a chosen look in the draft. */
  store: (look: Look) => void;
  random?: () => number;
}

export class LookHistory {
  private look: Look;
  private earlier: Look[] = [];
  // Looks stored but not yet seen back in the draft, oldest first.
  private inFlight: Look[] = [];
  private readonly listeners = new Set<() => void>();
  private readonly store: (look: Look) => void;
  private readonly random: () => number;
  private version = 0;

  constructor({ initial, store, random = Math.random }: LookHistoryOptions) {
    this.look = initial;
    this.store = store;
    this.random = random;
  }

  get current(): Look {
    return this.look;
  }

  get canUndo(): boolean {
    return this.earlier.length > 0;
  }

  choose(look: Look): void {
    if (sameLook(look, this.look)) return;
    this.earlier.push(this.look);
    if (this.earlier.length > HISTORY_LIMIT) this.earlier.shift();
    this.set(look);
  }

  undo(): void {
    const previous = this.earlier.pop();
    if (previous) this.set(previous);
  }

  shuffle(): void {
    let drawn = lookOfBuilder(randomBuilder(this.random));
    for (let draw = 1; draw < SHUFFLE_DRAWS && sameLook(drawn, this.look); draw += 1)
      drawn = lookOfBuilder(randomBuilder(this.random));
    this.choose(drawn);
  }

  /**
   * The draft's look changed. Its echo of a look stored here changes nothing;
   * a look from elsewhere (the flow started over) becomes the current one,
   * with the history kept.
   */
  follow(draftLook: Look): void {
    const echoed = this.inFlight.findIndex((look) => sameLook(look, draftLook));
    if (echoed >= 0) {
      this.inFlight.splice(0, echoed + 1);
      return;
    }
    if (this.inFlight.length > 0 || sameLook(draftLook, this.look)) return;
    this.look = draftLook;
    this.changed();
  }

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };

  /** Changes with every change of the look or the history, for React to compare. */
  snapshot = (): number => this.version;

  private set(look: Look): void {
    this.look = look;
    this.inFlight.push(look);
    this.store(look);
    this.changed();
  }

  private changed(): void {
    this.version += 1;
    for (const listener of [...this.listeners]) listener();
  }
}
