// Pokes and paper balls: the user's own plays with their cool-downs, and the
// plays other people send, judged by the shared play rules before they show.
// A play shows for a few seconds whether or not the backend took it.

import { confirmedMembers, focusRuns } from "../../shared/buildSnapshot";
import {
  acceptPlay,
  BALL_COOLDOWN_MS,
  PLAY_SHOWN_MS,
  playArguments,
  POKE_COOLDOWN_MS,
  recordPlay,
  type Play,
} from "../../shared/playRules";
import type { PlayEntry } from "../../shared/snapshot";
import { confirmedSeat, type EngineCore } from "./engineCore";

interface PlayLedger {
  generation: number;
  counter: number;
  lastBall: number | null;
  recentTimes: number[];
  lastPokeBySender: Record<string, number>;
  lastBallBySender: Record<string, number>;
}

export class Plays {
  private ledger: PlayLedger;

  constructor(private readonly core: EngineCore) {
    this.ledger = this.freshLedger();
  }

  register(): void {
    const { core } = this;
    core.handle("poke", { route: "room" }, (c) => this.poke(c.to));
    core.handle("throw_ball", { route: "room" }, (c) => this.throwBall(c.to));
    core.handle("throw_miss", { route: "room" }, (c) => this.throwMiss(c.land));
  }

  private freshLedger(): PlayLedger {
    return {
      generation: this.core.generation,
      counter: 0,
      lastBall: null,
      recentTimes: [],
      lastPokeBySender: {},
      lastBallBySender: {},
    };
  }

  /** A new session starts with no cool-downs and no memory of others' plays. */
  private get state(): PlayLedger {
    if (this.ledger.generation !== this.core.generation) this.ledger = this.freshLedger();
    return this.ledger;
  }

  private now(): number {
    return this.core.deps.now();
  }

  private members() {
    const { src } = this.core;
    return confirmedMembers(src.members, src.deskTaken);
  }

  private focusingIds(now: number): string[] {
    const { src } = this.core;
    const ids = Object.entries(src.presenceFocus)
      .filter(([id, session]) => id !== src.userId && focusRuns(session, now))
      .map(([id]) => id);
    if (src.userId && focusRuns(src.myFocus, now)) ids.push(src.userId);
    return ids;
  }

  /** Profile, room, seated and not focusing: what every play of the user's needs. */
  private mayPlay(now: number): boolean {
    const { src, deps } = this.core;
    return (
      deps.features.play &&
      src.profile !== null &&
      src.userId !== null &&
      src.room !== null &&
      confirmedSeat(src, now) === "seated" &&
      !focusRuns(src.myFocus, now)
    );
  }

  private mayTarget(to: string, now: number): boolean {
    if (!this.mayPlay(now) || to === this.core.src.userId) return false;
    const target = this.members().find((m) => m.userId === to);
    return (
      !!target && target.status === "seated" && target.hiddenScope !== "person" && !this.focusingIds(now).includes(to)
    );
  }

  poke(to: string): void {
    const now = this.now();
    if (!this.mayTarget(to, now)) return;
    const last = this.core.src.pokeTimes[to];
    if (last !== undefined && now - last < POKE_COOLDOWN_MS) return;
    this.core.src.pokeTimes = { ...this.core.src.pokeTimes, [to]: now };
    this.sendOwn({ kind: "poke", from: this.core.src.userId!, to, at: new Date(now).toISOString() }, now);
  }

  throwBall(to: string): void {
    const now = this.now();
    if (!this.mayTarget(to, now) || !this.ballReady(now)) return;
    this.state.lastBall = now;
    this.sendOwn(
      { kind: "ball", from: this.core.src.userId!, to, outcome: "hit", at: new Date(now).toISOString() },
      now,
    );
  }

  throwMiss(land: { x: number; y: number }): void {
    const now = this.now();
    if (!this.mayPlay(now) || !this.ballReady(now)) return;
    this.state.lastBall = now;
    this.sendOwn(
      { kind: "ball", from: this.core.src.userId!, to: null, outcome: "miss", at: new Date(now).toISOString(), land },
      now,
    );
  }

  private ballReady(now: number): boolean {
    const last = this.state.lastBall;
    return last === null || now - last >= BALL_COOLDOWN_MS;
  }

  private sendOwn(play: Play, now: number): void {
    this.add(play, now);
    void this.core.deps.backend.sendPlay(playArguments(play)).catch(() => false);
    this.core.publish();
  }

  private add(play: Play, now: number): void {
    const entry: PlayEntry = {
      id: ++this.state.counter,
      kind: play.kind,
      from: play.from,
      to: play.to,
      outcome: play.kind === "ball" ? (play.outcome ?? "miss") : null,
      at: now,
    };
    if (play.land) entry.land = { ...play.land };
    this.core.src.plays = [...this.core.src.plays.filter((p) => now - p.at < PLAY_SHOWN_MS), entry];
  }

  /** A play from the room channel; refused plays vanish without a word. */
  onIncoming(play: Play): void {
    const { src, deps } = this.core;
    if (!deps.features.play || src.profile === null || src.room === null || src.userId === null) return;
    const now = this.now();
    const members = this.members();
    const state = this.state;
    const verdict = acceptPlay(play, {
      me: src.userId,
      now,
      seatedIds: members.filter((m) => m.status === "seated").map((m) => m.userId),
      hiddenIds: members.filter((m) => m.hiddenScope === "person").map((m) => m.userId),
      focusingIds: this.focusingIds(now),
      lastPokeBySender: state.lastPokeBySender,
      lastBallBySender: state.lastBallBySender,
      recentTimes: state.recentTimes,
    });
    if (!verdict.ok) {
      this.core.debug(`play from ${play.from} refused: ${verdict.reason}`);
      return;
    }
    state.recentTimes = recordPlay(state.recentTimes, now);
    if (play.kind === "poke") state.lastPokeBySender = { ...state.lastPokeBySender, [play.from]: now };
    else state.lastBallBySender = { ...state.lastBallBySender, [play.from]: now };
    this.add(play, now);
    this.core.publish();
  }
}
