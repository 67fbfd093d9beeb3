// The desk commands. Sitting, standing and status changes are optimistic:
// the views show the change from the first publish, `pending` names the
// command once it is slow, `stillTrying` says it is very slow, and a failure
// takes the change back and says what went wrong.

import { endsSession } from "../../shared/backendErrors";
import type { AppCommand, AppCommandType, DoneLine, Pose } from "../../shared/snapshot";
import { confirmedMe, confirmedSeat, needsCheckIn, pendingMe, pendingSeat, type EngineCore } from "./engineCore";
import type { DeskAway } from "./awayAndQuit";

export const SLOW_MS = 400;
export const STILL_TRYING_MS = 12_000;
export const TEXT_LIMIT = 80;
export const DONE_LINES_LIMIT = 20;

export const DESK_TEXTS = {
  sitDownFirst: "Sit down first.",
  checkInFirst: "Check in first, so your room knows what you are on.",
  writeWorkingOn: "Write what you are working on first.",
  tooLong: "That's too long. Keep it to 80 characters or fewer.",
  writeDone: "Write what you finished first.",
  doneLimit: "That's the most you can mark done today.",
  saveFailed: "Couldn't save that. Check your connection and try again.",
} as const;

type OptimisticType = "sit_down" | "stand_up" | "raise_hand" | "lower_hand" | "set_pose";
type OptimisticCommand = Extract<AppCommand, { type: OptimisticType }>;

export const OPTIMISTIC_FAILURE_TEXTS: Record<OptimisticType, string> = {
  sit_down: "Couldn't sit down. Check your connection and try again.",
  stand_up: "Couldn't stand up. Check your connection and try again.",
  raise_hand: "Couldn't raise your hand. Check your connection and try again.",
  lower_hand: "Couldn't lower your hand. Check your connection and try again.",
  set_pose: "Couldn't update your status. Check your connection and try again.",
};

interface Entry {
  command: AppCommand;
  slow: boolean;
  stillTrying: boolean;
}

/** Trims, folds runs of white space and ignores letter case. */
export function normaliseDoneText(text: string): string {
  return text.trim().replace(/\s+/g, " ").toLowerCase();
}

const length = (text: string) => Array.from(text).length;

/**
 * Whether changing the working text from `before` to `after` files the old
 * text as done: both are real texts, they say different things, and the old
 * one fits and is not done already.
 */
export function autoDoneLine(
  before: string | null,
  after: string,
  done: readonly Pick<DoneLine, "text">[],
): string | null {
  const old = (before ?? "").trim();
  const next = after.trim();
  if (old === "" || next === "") return null;
  if (normaliseDoneText(old) === normaliseDoneText(next)) return null;
  if (length(old) > TEXT_LIMIT || done.length >= DONE_LINES_LIMIT) return null;
  if (done.some((line) => normaliseDoneText(line.text) === normaliseDoneText(old))) return null;
  return old;
}

export interface DeskOwner {
  refresh(strict: boolean): Promise<void>;
  readonly away: DeskAway;
}

export class DeskCommands {
  private entries: Entry[] = [];
  private pendingDoneCounter = 0;

  constructor(
    private readonly core: EngineCore,
    private readonly owner: DeskOwner,
  ) {}

  register(): void {
    const { core } = this;
    core.handle("sit_down", { route: "desk", needsRoom: true }, (c) => this.optimistic(c));
    core.handle("stand_up", { route: "desk", needsRoom: true }, (c) => this.optimistic(c));
    core.handle("raise_hand", { route: "desk", needsRoom: true }, (c) => this.optimistic(c));
    core.handle("lower_hand", { route: "desk", needsRoom: true }, (c) => this.optimistic(c));
    core.handle("set_pose", { route: "room", needsRoom: true }, (c) => this.setPose(c));
    core.handle("mark_done", { route: "room", needsRoom: true }, (c) => this.markDone(c.text));
    core.handle("check_in", { route: "busy", needsRoom: true }, (c) => this.checkIn(c.workingOn, c.pose));
    core.handle("switch_room", { route: "busy" }, async (c) => {
      await core.deps.backend.setActiveRoom(c.roomId);
      await this.owner.refresh(true);
    });
  }

  stop(): void {
    for (const entry of this.entries) this.clearTimers(entry.command.type);
    this.entries = [];
    this.core.src.optimistic = [];
  }

  private get now(): number {
    return this.core.deps.now();
  }

  private track(event: string, properties?: Record<string, unknown>): void {
    this.core.deps.analytics.track(event, properties);
  }

  // ---- Optimistic commands ---------------------------------------------------

  private showEntries(): void {
    this.core.src.optimistic = [...this.entries];
  }

  private clearTimers(type: AppCommandType): void {
    this.core.timers.clear(`optimistic-slow:${type}`);
    this.core.timers.clear(`optimistic-still:${type}`);
  }

  private async optimistic(command: OptimisticCommand): Promise<void> {
    const core = this.core;
    const { src } = core;
    if (this.entries.some((entry) => entry.command.type === command.type)) return;
    if (command.type === "raise_hand" || command.type === "set_pose") {
      const refusal =
        pendingSeat(src, this.now) === "out"
          ? DESK_TEXTS.sitDownFirst
          : needsCheckIn(src, this.now)
            ? DESK_TEXTS.checkInFirst
            : null;
      if (refusal) {
        src.error = refusal;
        core.publish();
        return;
      }
    }
    const entry: Entry = { command, slow: false, stillTrying: false };
    this.entries.push(entry);
    this.showEntries();
    src.error = null;
    const gen = core.generation;
    const mark = (field: "slow" | "stillTrying") => () => {
      if (!this.entries.includes(entry) || gen !== core.generation) return;
      entry[field] = true;
      this.showEntries();
      core.publish();
    };
    core.timers.once(`optimistic-slow:${command.type}`, mark("slow"), SLOW_MS);
    core.timers.once(`optimistic-still:${command.type}`, mark("stillTrying"), STILL_TRYING_MS);
    core.publish();
    try {
      await this.run(command);
    } catch (failure) {
      const error = core.asFailure(failure);
      if (endsSession(error)) {
        if (gen === core.generation) core.endSession(error);
      } else if (gen === core.generation) {
        core.src.error =
          error.code === "network" || error.code === "unknown" ? OPTIMISTIC_FAILURE_TEXTS[command.type] : error.message;
      }
    } finally {
      if (gen === core.generation) {
        this.clearTimers(command.type);
        this.entries = this.entries.filter((e) => e !== entry);
        this.showEntries();
        core.publish();
      }
    }
  }

  // Each desk procedure ends with a refresh and is waited for, so the
  // optimistic change is only taken away once the confirmed picture shows it.
  private async run(command: OptimisticCommand): Promise<void> {
    const { backend } = this.core.deps;
    switch (command.type) {
      case "sit_down":
        return this.sitDown();
      case "stand_up":
        return this.standUp();
      case "raise_hand":
        await backend.setPose("need_hand", command.text);
        this.track("status_updated", { type: "stuck" });
        return this.owner.refresh(false);
      case "lower_hand":
        await backend.setPose("working");
        this.track("status_updated", { type: "working" });
        return this.owner.refresh(false);
      case "set_pose":
        await backend.setPose(command.pose, (command.text ?? "").trim());
        this.track("status_updated", { type: statusType(command.pose) });
        return this.owner.refresh(false);
    }
  }

  /** Also the last step of onboarding. */
  async sitDown(): Promise<void> {
    const core = this.core;
    const { backend } = core.deps;
    const away = this.owner.away;
    const gen = core.generation;
    const me = confirmedMe(core.src);
    const wasAway = confirmedSeat(core.src, this.now) === "away";
    if (me?.visitId && wasAway) {
      try {
        await backend.setAway(false);
      } catch (failure) {
        const error = core.asFailure(failure);
        if (error.code !== "desks_full") throw error;
        if (gen === core.generation) {
          away.deskTaken();
          void this.owner.refresh(false);
        }
        return;
      }
      const { visitOpen } = await backend.heartbeat();
      if (gen !== core.generation) return;
      if (visitOpen) {
        away.clearAway();
        core.src.deskTaken = false;
        away.announce(me.visitId);
        await this.owner.refresh(false);
        this.trackSatDown();
        return;
      }
    }
    let seated: { visitId: string; needsCheckIn: boolean };
    try {
      seated = await backend.sitDown();
    } catch (failure) {
      const error = core.asFailure(failure);
      if (error.code === "desks_full" && wasAway) {
        if (gen === core.generation) {
          away.deskTaken();
          void this.owner.refresh(false);
        }
        return;
      }
      throw error;
    }
    if (gen !== core.generation) return;
    if (core.src.profile) core.src.profile = { ...core.src.profile, checkedInToday: !seated.needsCheckIn };
    away.clearAway();
    core.src.deskTaken = false;
    away.announce(seated.visitId);
    await this.owner.refresh(false);
    this.trackSatDown();
  }

  private trackSatDown(): void {
    const { src } = this.core;
    this.track("sat_down", {
      crew_size: src.members.length,
      people_present: src.members.filter((m) => !m.isMe && m.status === "seated").length,
      room_style: src.profile?.roomTheme ?? null,
    });
  }

  private async standUp(): Promise<void> {
    const core = this.core;
    const began = Date.parse(confirmedMe(core.src)?.visitJoinedAt ?? "");
    await core.deps.backend.leaveRoom();
    const now = this.now;
    if (Number.isFinite(began) && began <= now) {
      this.track("left_room", { minutes_at_desk: Math.floor((now - began) / 60_000) });
    } else {
      this.track("left_room");
    }
    this.owner.away.clearAway();
    this.owner.away.withdraw();
    await this.owner.refresh(false);
  }

  // ---- Status, check-in, done ------------------------------------------------

  private async setPose(command: Extract<AppCommand, { type: "set_pose" }>): Promise<void> {
    const core = this.core;
    const text = (command.text ?? "").trim();
    const refusal =
      text === "" && command.pose === "working"
        ? DESK_TEXTS.writeWorkingOn
        : length(text) > TEXT_LIMIT
          ? DESK_TEXTS.tooLong
          : null;
    if (refusal) {
      core.src.error = refusal;
      core.publish();
      return;
    }
    const { src } = core;
    const me = pendingMe(src);
    const currentPose: Pose = me?.pose ?? "working";
    if (
      pendingSeat(src, this.now) === "seated" &&
      !needsCheckIn(src, this.now) &&
      currentPose === "working" &&
      command.pose === "working"
    ) {
      const old = autoDoneLine(me?.workingOn ?? null, text, [...src.doneConfirmed, ...src.donePending]);
      if (old !== null) void this.markDone(old);
    }
    await this.optimistic(command);
  }

  private async checkIn(workingOn: string, pose: Pose | undefined): Promise<void> {
    const core = this.core;
    const text = workingOn.trim();
    if (text === "") throw new Error(DESK_TEXTS.writeWorkingOn);
    const first = !(core.src.profile?.checkedInToday ?? false);
    await core.deps.backend.checkIn(text);
    if (core.src.profile) core.src.profile = { ...core.src.profile, checkedInToday: true };
    this.track("checked_in", { status: "working", first });
    if (pose && pose !== "working") {
      await core.deps.backend.setPose(pose, text);
      this.track("status_updated", { type: statusType(pose) });
    }
    await this.owner.refresh(true);
  }

  async markDone(given: string): Promise<void> {
    const core = this.core;
    const text = given.trim();
    const refusal = text === "" ? DESK_TEXTS.writeDone : length(text) > TEXT_LIMIT ? DESK_TEXTS.tooLong : null;
    if (refusal) {
      core.src.error = refusal;
      core.publish();
      return;
    }
    this.pendingDoneCounter += 1;
    const line: DoneLine = {
      id: `pending-done-${this.pendingDoneCounter}`,
      text,
      doneAt: new Date(this.now).toISOString(),
      pending: true,
    };
    core.src.donePending = [...core.src.donePending, line];
    core.src.error = null;
    core.publish();
    const gen = core.generation;
    const dropPending = () => (core.src.donePending = core.src.donePending.filter((l) => l.id !== line.id));
    try {
      const saved = await core.deps.backend.markDone(text);
      if (gen !== core.generation) return;
      dropPending();
      core.src.doneConfirmed = [...core.src.doneConfirmed, saved];
      core.publish();
      void this.owner.refresh(false);
    } catch (failure) {
      const error = core.asFailure(failure);
      if (gen !== core.generation) return;
      if (endsSession(error)) {
        core.endSession(error);
        return;
      }
      dropPending();
      core.src.error =
        error.code === "rate_limited"
          ? DESK_TEXTS.doneLimit
          : error.code === "network" || error.code === "unknown"
            ? DESK_TEXTS.saveFailed
            : error.message;
      core.publish();
    }
  }
}

function statusType(pose: Pose): string {
  return pose === "need_hand" ? "stuck" : pose;
}
