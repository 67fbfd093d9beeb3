// The engine's picture of the user's room, read again on a timer, after the
// user's own changes and whenever the room channel reports something.
// Refreshes run one at a time: each waits for the one before it to settle,
// so two answers can never land out of order.

import { endsSession } from "../../shared/backendErrors";
import { avatarIdFor } from "../../shared/looks/classicLook";
import type { RoomMember } from "../../shared/seatModel";
import type { Look } from "../../shared/snapshot";
import type { EngineCore } from "./engineCore";

export const LOOK_STALE_MS = 300_000;

interface CachedLook {
  look: Look | null;
  avatarId: number | null;
  at: number;
}

/** What a refresh asks of the rest of the room handling. */
export interface RefreshSteps {
  /** The profile has no room: stop everything that runs for one. */
  leftAllRooms(): void;
  /** Opens the channel for the room unless it is open already, or closes it without a room. */
  followChannel(roomId: string | null, userId: string): void;
  syncPresenceAndDesk(): void;
  /** The first refresh of a session; runs on its own. */
  launchResume(): void;
  followChat(roomId: string | null): void;
}

const bySeat = (a: RoomMember, b: RoomMember) => a.seat - b.seat;

export class RoomRefresh {
  private chain: Promise<void> = Promise.resolve();
  private readonly looks = new Map<string, CachedLook>();
  private firstDone = false;

  constructor(
    private readonly core: EngineCore,
    private readonly steps: RefreshSteps,
  ) {}

  /** Strict refreshes report their failure; quiet ones never fail. */
  refresh(strict: boolean): Promise<void> {
    const run = this.chain.then(() => this.once());
    this.chain = run.catch(() => {});
    return strict ? run : this.chain;
  }

  stop(): void {
    this.looks.clear();
    this.firstDone = false;
  }

  /** A look the user just saved; shown at once. */
  lookSaved(look: Look): void {
    const { src } = this.core;
    if (!src.userId || !src.profile) return;
    this.core.deps.lookStore.write(src.userId, look);
    this.cacheOwnLook(look);
    this.core.publish();
  }

  /** The user's look as the account now has it, so the next refresh need not fetch it. */
  cacheOwnLook(look: Look): void {
    const { userId } = this.core.src;
    if (!userId) return;
    this.looks.set(userId, { look, avatarId: avatarIdFor(look), at: this.core.deps.now() });
    this.showLooks();
  }

  private async once(): Promise<void> {
    const core = this.core;
    const userId = core.src.userId;
    if (!userId || core.src.auth !== "signed_in") return;
    const gen = core.generation;
    const { backend } = core.deps;
    const stale = () => gen !== core.generation;
    try {
      const me = await backend.getMe();
      if (stale()) return;
      core.storeProfile(me);
      if (!me.roomId) {
        core.src.room = null;
        core.src.members = [];
        core.src.doneConfirmed = [];
        this.steps.leftAllRooms();
      } else {
        const [room, members] = await Promise.all([backend.getMyRoom(), backend.getRoomMembers()]);
        if (stale()) return;
        core.src.room = room;
        core.src.members = [...members].sort(bySeat);
        try {
          const done = await backend.getDoneToday(userId);
          if (stale()) return;
          core.src.doneConfirmed = done;
        } catch {
          if (stale()) return;
        }
        this.steps.followChannel(room?.id ?? null, userId);
        this.steps.syncPresenceAndDesk();
      }
      if (!this.firstDone) {
        this.firstDone = true;
        this.steps.launchResume();
      }
      await this.refreshLooks(userId);
      if (stale()) return;
      try {
        const rooms = await backend.getMyRooms();
        if (stale()) return;
        core.src.rooms = rooms;
      } catch {
        if (stale()) return;
      }
      this.steps.followChat(core.src.room?.id ?? null);
      core.publish();
    } catch (failure) {
      const error = core.asFailure(failure);
      if (!stale() && endsSession(error)) core.endSession(error);
      throw error;
    }
  }

  private async refreshLooks(userId: string): Promise<void> {
    const core = this.core;
    const gen = core.generation;
    const now = core.deps.now();
    const wanted = new Map<string, number | null>();
    for (const member of core.src.members) wanted.set(member.userId, member.avatarId);
    wanted.set(userId, core.src.profile?.avatarId ?? null);
    const staleIds = [...wanted].filter(([id, avatarId]) => {
      const cached = this.looks.get(id);
      return !cached || now - cached.at >= LOOK_STALE_MS || cached.avatarId !== avatarId;
    });
    if (staleIds.length === 0) return;
    let found: Record<string, Look>;
    try {
      found = await core.deps.backend.getLooks(staleIds.map(([id]) => id));
    } catch {
      return;
    }
    if (gen !== core.generation) return;
    for (const [id, avatarId] of staleIds) this.looks.set(id, { look: found[id] ?? null, avatarId, at: now });
    this.showLooks();
  }

  private showLooks(): void {
    const shown: Record<string, Look | null> = {};
    for (const [id, cached] of this.looks) shown[id] = cached.look;
    this.core.src.looks = shown;
  }
}
