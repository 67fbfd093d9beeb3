// The room's realtime channel as the engine keeps it: opened for the
// current room, reopened with a growing pause when the service closes it,
// and read for presence. Every handler carries the channel generation it was
// opened under, so events of a channel already replaced do nothing.

import type { ChannelStatus, ParsedPresence, RoomChannel, RoomChannelHandlers } from "../../shared/roomChannel";
import type { FocusSession } from "../../shared/snapshot";
import type { EngineCore, RoomSideHooks } from "./engineCore";

export const REOPEN_DELAYS_MS = [1_000, 2_000, 5_000, 10_000, 30_000] as const;
export const PRESENCE_REFRESH_MS = 300;

const REOPEN = "room-channel-reopen";
const PRESENCE_REFRESH = "presence-refresh";

export function reopenDelay(index: number): number {
  return REOPEN_DELAYS_MS[Math.min(index, REOPEN_DELAYS_MS.length - 1)]!;
}

/** Who focuses, as a text that changes exactly when the focus map does. */
export function focusKey(focus: Readonly<Record<string, FocusSession>>): string {
  return Object.keys(focus)
    .sort()
    .map((id) => `${id}:${focus[id]!.started}:${focus[id]!.until ?? ""}`)
    .join("|");
}

/** Who is here on which visit in which state; focus changes leave it alone. */
export function presenceSignature(presence: ParsedPresence): string {
  return Object.values(presence)
    .map((entry) => `${entry.userId}:${entry.visitId}:${entry.state}`)
    .sort()
    .join("|");
}

export interface PresenceOwner {
  refresh(strict: boolean): Promise<void>;
  readonly hooks: RoomSideHooks;
}

export class RoomPresence {
  private channel: RoomChannel | null = null;
  private channelRoom: string | null = null;
  private channelGeneration = 0;
  private reopenIndex = 0;
  private focusText = "";
  private signature: string | null = null;
  /** The visit announced in presence. */
  trackedVisit: string | null = null;

  constructor(
    private readonly core: EngineCore,
    private readonly owner: PresenceOwner,
  ) {}

  get roomId(): string | null {
    return this.channelRoom;
  }

  get isOpen(): boolean {
    return this.channel !== null;
  }

  open(roomId: string, userId: string): void {
    this.close();
    this.channelGeneration += 1;
    const mine = this.channelGeneration;
    this.channelRoom = roomId;
    const { src } = this.core;
    src.connection = "connecting";
    this.signature = null;
    this.focusText = "";
    src.presenceFocus = {};
    const live = () => mine === this.channelGeneration;
    const hooks = this.owner.hooks;
    const handlers: RoomChannelHandlers = {
      onPresence: (presence) => live() && this.onPresence(presence, userId),
      onMembersChanged: () => live() && void this.owner.refresh(false),
      onRoomChanged: () => live() && void this.owner.refresh(false),
      onMessage: (line) => live() && hooks.message.call(line),
      onMessageUpdated: (line) => live() && hooks.messageUpdated.call(line),
      onPlay: (play) => live() && hooks.play.call(play),
      onStatus: (status) => live() && this.onStatus(status, roomId),
    };
    try {
      this.channel = this.core.deps.backend.openRoomChannel(roomId, userId, handlers);
    } catch (failure) {
      // The room still refreshes every minute without its channel.
      this.core.debug(`room channel: opening failed: ${this.core.asFailure(failure).message}`);
      this.channel = null;
      return;
    }
    this.reannounce();
  }

  close(): void {
    this.core.timers.clear(REOPEN);
    this.core.timers.clear(PRESENCE_REFRESH);
    this.channelGeneration += 1;
    const channel = this.channel;
    this.channel = null;
    this.channelRoom = null;
    this.core.src.connection = "idle";
    try {
      channel?.close();
    } catch {
      // Closing is best effort; the generation already silences it.
    }
  }

  /** Everything a session ran here stops; the next session starts from the first pause again. */
  stop(): void {
    this.close();
    this.trackedVisit = null;
    this.reopenIndex = 0;
  }

  private onStatus(status: ChannelStatus, roomId: string): void {
    const { src } = this.core;
    const previous = src.connection;
    src.connection = status;
    if (status === "SUBSCRIBED") {
      this.reopenIndex = 0;
      if (previous !== "SUBSCRIBED") {
        void this.owner.refresh(false);
        this.owner.hooks.resubscribed.call(roomId);
      }
    } else if (status === "CLOSED") {
      this.scheduleReopen();
    }
    this.core.publish();
  }

  private scheduleReopen(): void {
    const { timers } = this.core;
    if (timers.has(REOPEN)) return;
    const delay = reopenDelay(this.reopenIndex);
    this.reopenIndex += 1;
    const gen = this.core.generation;
    const channelGen = this.channelGeneration;
    const userId = this.core.src.userId;
    const roomId = this.channelRoom;
    timers.once(
      REOPEN,
      () => {
        const same =
          gen === this.core.generation &&
          channelGen === this.channelGeneration &&
          userId === this.core.src.userId &&
          roomId === this.channelRoom;
        if (same && userId && roomId) this.open(roomId, userId);
      },
      delay,
    );
  }

  private onPresence(presence: ParsedPresence, myUserId: string): void {
    const focus: Record<string, FocusSession> = {};
    for (const entry of Object.values(presence)) {
      if (entry.focus && entry.userId !== myUserId) focus[entry.userId] = entry.focus;
    }
    const key = focusKey(focus);
    if (key !== this.focusText) {
      this.focusText = key;
      this.core.src.presenceFocus = focus;
      this.core.publish();
    }
    const signature = presenceSignature(presence);
    if (signature !== this.signature) {
      this.signature = signature;
      this.core.timers.once(PRESENCE_REFRESH, () => void this.owner.refresh(false), PRESENCE_REFRESH_MS);
    }
  }

  // ---- The user's own presence ---------------------------------------------

  private send(visitId: string): void {
    try {
      this.channel?.track({ visit_id: visitId, state: "seated", focus: this.core.src.myFocus ?? null });
    } catch {
      // Presence is best effort; the heartbeat keeps the visit.
    }
  }

  /** Announces a visit not announced yet; returns whether it was new. */
  announce(visitId: string): void {
    if (visitId === this.trackedVisit) return;
    this.trackedVisit = visitId;
    this.send(visitId);
  }

  withdraw(): void {
    if (this.trackedVisit === null) return;
    this.trackedVisit = null;
    try {
      this.channel?.untrack();
    } catch {
      // As above.
    }
  }

  /** Sends the tracked visit again, with the current focus. */
  reannounce(): void {
    if (this.trackedVisit !== null) this.send(this.trackedVisit);
  }
}
