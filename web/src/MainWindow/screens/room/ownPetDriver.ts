// Runs the own pet's state machine over time: the idle pauses, the doze,
// walk legs, hops, stretches and looks, each timer tied to the action it
// was started for. Clock, timers and random are given, so tests run it on a
// fake clock.

import {
  DOZE_MS,
  HOP_MS,
  IDLE_MAX_MS,
  IDLE_MIN_MS,
  LOOK_MS,
  STRETCH_MS,
  drawnPoint,
  idlePlan,
  initialPetState,
  legMs,
  legPhase,
  petReducer,
  type LegPhase,
  type OwnPetEvent,
  type OwnPetLayout,
  type OwnPetState,
} from "./ownPet";
import type { Point } from "./paperBall";

export interface PetClock {
  now(): number;
  setTimeout(run: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
  random(): number;
}

export const realPetClock: PetClock = {
  now: () => Date.now(),
  setTimeout: (run, ms) => setTimeout(run, ms),
  clearTimeout: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
  random: () => Math.random(),
};

export interface PetView {
  state: OwnPetState;
  /** When the current walk leg began. */
  legStart: number;
  phase: LegPhase | null;
}

export class OwnPetDriver {
  private state: OwnPetState;
  private legStart = 0;
  private phase: LegPhase | null = null;
  private visible = true;
  private actionTimers: unknown[] = [];
  private dozeTimer: unknown = null;
  private listeners = new Set<() => void>();
  private view: PetView;

  constructor(
    private layout: OwnPetLayout,
    away: boolean,
    private readonly reducedMotion: boolean,
    private readonly clock: PetClock = realPetClock,
  ) {
    this.state = initialPetState(layout, away);
    this.view = { state: this.state, legStart: 0, phase: null };
    this.schedule();
    this.scheduleDoze();
  }

  snapshot = (): PetView => this.view;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /** A new floor; a moved rest point or facing puts the pet back there. */
  setLayout(layout: OwnPetLayout): void {
    const moved = layout.rest.x !== this.layout.rest.x || layout.rest.y !== this.layout.rest.y;
    const turned = layout.restFacing !== this.layout.restFacing;
    this.layout = layout;
    if (moved || turned) this.send({ type: "reset", at: layout.rest, facing: layout.restFacing });
  }

  setAway(on: boolean): void {
    if (on !== this.state.away) this.send({ type: "away", on });
  }

  setVisible(visible: boolean): void {
    if (visible === this.visible) return;
    this.visible = visible;
    if (!visible) this.send({ type: "settle" });
    else {
      this.schedule();
      this.scheduleDoze();
    }
  }

  /** Where the pet is drawn now. */
  drawnAt(): Point {
    return drawnPoint(this.state, this.clock.now() - this.legStart);
  }

  /** A click on the pet: a walk stops where it is drawn, turned to its owner, then the tap. */
  tap(): void {
    if (this.state.mode === "walk") {
      this.send({ type: "stop", at: this.drawnAt() });
      this.send({ type: "faceHome" });
    }
    this.send({ type: "tap" });
  }

  floor(to: Point): void {
    const at = this.drawnAt();
    if (this.state.mode === "walk") this.send({ type: "stop", at });
    this.send({ type: "floor", to });
  }

  dispose(): void {
    this.clearAction();
    if (this.dozeTimer !== null) this.clock.clearTimeout(this.dozeTimer);
    this.dozeTimer = null;
    this.listeners.clear();
  }

  send(event: OwnPetEvent): void {
    const was = this.state;
    const next = petReducer(was, event, {
      layout: this.layout,
      reducedMotion: this.reducedMotion,
      drawnAt: this.drawnAt(),
    });
    if (next === was) return;
    this.state = next;
    if (next.seq !== was.seq) {
      if (next.mode === "walk") this.legStart = this.clock.now();
      this.schedule();
    }
    if (next.tapSeq !== was.tapSeq || next.away !== was.away) this.scheduleDoze();
    this.publish();
  }

  private publish(): void {
    this.view = { state: this.state, legStart: this.legStart, phase: this.phase };
    for (const listener of [...this.listeners]) listener();
  }

  private clearAction(): void {
    for (const t of this.actionTimers) this.clock.clearTimeout(t);
    this.actionTimers = [];
  }

  private after(ms: number, run: () => void): void {
    const seq = this.state.seq;
    this.actionTimers.push(
      this.clock.setTimeout(() => {
        if (this.state.seq === seq) run();
      }, ms),
    );
  }

  /** The timers of the action just started; those of the one before are dropped. */
  private schedule(): void {
    this.clearAction();
    const s = this.state;
    this.phase = null;
    switch (s.mode) {
      case "walk": {
        let at = 0;
        this.phase = legPhase(s, 0);
        for (const ms of [s.turnMs, s.liftMs, s.walkMs]) {
          at += ms;
          const begins = at;
          if (ms > 0 && begins < legMs(s)) {
            this.after(begins, () => {
              this.phase = legPhase(this.state, begins);
              this.publish();
            });
          }
        }
        this.after(legMs(s), () => {
          if (this.state.queue.length > 0) this.send({ type: "leg" });
          else this.home();
        });
        return;
      }
      case "stretch":
        this.after(STRETCH_MS, () => this.send({ type: "settle" }));
        return;
      case "hop":
        this.after(HOP_MS, () => this.send({ type: "settle" }));
        return;
      case "look":
        for (let i = 1; i <= s.looks; i++) this.after(i * LOOK_MS, () => this.send({ type: "flip" }));
        this.after((s.looks + 1) * LOOK_MS, () => this.home());
        return;
      case "sit":
        if (!this.visible || s.away || this.reducedMotion) return;
        this.after(IDLE_MIN_MS + this.clock.random() * (IDLE_MAX_MS - IDLE_MIN_MS), () => {
          const plan = idlePlan(this.layout, { x: this.state.x, y: this.state.y }, () => this.clock.random());
          this.send({ type: "plan", plan });
        });
        return;
      case "sleep":
        return;
    }
  }

  private home(): void {
    this.send({ type: "faceHome" });
    this.send({ type: "settle" });
  }

  private scheduleDoze(): void {
    if (this.dozeTimer !== null) this.clock.clearTimeout(this.dozeTimer);
    this.dozeTimer = null;
    if (!this.visible || this.state.away) return;
    const tapSeq = this.state.tapSeq;
    this.dozeTimer = this.clock.setTimeout(() => {
      this.dozeTimer = null;
      if (this.state.tapSeq === tapSeq && this.visible && !this.state.away) this.send({ type: "sleepy" });
    }, DOZE_MS);
  }
}
