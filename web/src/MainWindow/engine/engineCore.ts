// What the room, desk and away handling sees of the engine: its state, its
// generation, publishing and command registration. The engine hands this
// over once; `src` and `generation` are read live because a full reset
// replaces the working state.

import type { BackendError } from "../../shared/backendErrors";
import { confirmedMembers, membersWithPending, type SnapshotSource } from "../../shared/buildSnapshot";
import type { MessageLine } from "../../shared/messageRows";
import type { Play } from "../../shared/playRules";
import { mySeat, type RoomMember } from "../../shared/seatModel";
import type { AppCommandType, CommandOf, SeatState } from "../../shared/snapshot";
import type { Profile } from "../backend/records";
import type { RouteSpec } from "./dispatchRoutes";
import type { ResolvedDeps } from "./engineDeps";
import type { TimerSlots } from "./engineTimers";

export interface EngineCore {
  readonly deps: ResolvedDeps;
  readonly timers: TimerSlots;
  readonly src: SnapshotSource;
  readonly generation: number;
  storeProfile(profile: Profile): void;
  publish(): void;
  /** Moves the generation on, so every step still running drops its result. */
  newGeneration(): void;
  /** Ends everything of the current session (the engine's full reset). */
  fullReset(): void;
  showMain(): void;
  /** The account-gone reset; the caller has checked the generation. */
  endSession(error: BackendError): void;
  /** Any failure as the engine reports it. */
  asFailure(failure: unknown): BackendError;
  debug(line: string): void;
  /** Registers a command's handler with the route it takes (see dispatchRoutes.ts). */
  handle<T extends AppCommandType>(type: T, route: RouteSpec, handler: (command: CommandOf<T>) => unknown): void;
}

/** A hook several parts listen on, called in the order they were added. */
export class Hook<A extends unknown[]> {
  private readonly listeners: Array<(...args: A) => void> = [];

  add(listener: (...args: A) => void): () => void {
    this.listeners.push(listener);
    return () => {
      const index = this.listeners.indexOf(listener);
      if (index >= 0) this.listeners.splice(index, 1);
    };
  }

  /** Calls every listener; false when nobody listens. */
  call(...args: A): boolean {
    for (const listener of [...this.listeners]) listener(...args);
    return this.listeners.length > 0;
  }
}

/** Room-channel events that belong to the chat, focus and play parts of the engine. */
export class RoomSideHooks {
  readonly message = new Hook<[line: MessageLine]>();
  readonly messageUpdated = new Hook<[line: MessageLine]>();
  readonly play = new Hook<[play: Play]>();
  /** After every refresh: the current room (null without one). */
  readonly followRoom = new Hook<[roomId: string | null]>();
  /** The channel is subscribed again: the chat reloads when it shows this room. */
  readonly resubscribed = new Hook<[roomId: string]>();
  /** Ends the user's focus session without a notice and stops its tick. */
  readonly endFocusQuietly = new Hook<[]>();
}

/** The user's member record with only the desk-taken rule applied. */
export function confirmedMe(src: SnapshotSource): RoomMember | null {
  return confirmedMembers(src.members, src.deskTaken).find((m) => m.isMe) ?? null;
}

/** Drives the away, resume, focus and play decisions. */
export function confirmedSeat(src: SnapshotSource, now: number): SeatState {
  return mySeat(confirmedMembers(src.members, src.deskTaken), now);
}

/** The user's record as the views see it, with optimistic changes applied. */
export function pendingMe(src: SnapshotSource): RoomMember | null {
  const profile = src.profile;
  const members = membersWithPending(
    src.members,
    src.deskTaken,
    src.optimistic.map((entry) => entry.command),
    src.userId && profile ? { userId: src.userId, name: profile.name, avatarId: profile.avatarId } : null,
  );
  return members.find((m) => m.isMe) ?? null;
}

/** Drives the snapshot, the holds-a-desk test and the needs-check-in test. */
export function pendingSeat(src: SnapshotSource, now: number): SeatState {
  const me = pendingMe(src);
  return me ? mySeat([me], now) : "out";
}

export function needsCheckIn(src: SnapshotSource, now: number): boolean {
  return pendingSeat(src, now) === "seated" && !(src.profile?.checkedInToday ?? false);
}

/** Whether the user holds a visit at all (a visit id and not out). */
export function holdsVisit(member: RoomMember | null): member is RoomMember & { visitId: string } {
  return member !== null && member.visitId !== null && member.status !== "out";
}

/** Waits for a backend call at most `ms`; failures and time-outs both just end the wait. */
export function capped(call: () => Promise<unknown>, ms: number, timers: ResolvedDeps["timers"]): Promise<void> {
  return new Promise<void>((resolve) => {
    const handle = timers.setTimeout(resolve, ms);
    let running: Promise<unknown>;
    try {
      running = call();
    } catch {
      running = Promise.resolve();
    }
    void running
      .then(
        () => {},
        () => {},
      )
      .then(() => {
        timers.clearTimeout(handle);
        resolve();
      });
  });
}
