// The room, desk and away parts of the engine put together: the refresh,
// the channel and presence, the desk and room commands, and what the system
// reports. The engine makes one and uses it as its room and session hooks.

import type { SystemEvent } from "../../shared/bridge";
import type { Look } from "../../shared/snapshot";
import { DeskAway } from "./awayAndQuit";
import { DeskCommands } from "./deskCommands";
import { RoomSideHooks, type EngineCore } from "./engineCore";
import type { RoomHooks, SessionHooks } from "./engineDeps";
import { RoomCommands } from "./roomCommands";
import { RoomPresence } from "./roomPresence";
import { RoomRefresh } from "./roomRefresh";

export class RoomEngine implements RoomHooks, SessionHooks {
  /** The chat, focus and play parts listen here. */
  readonly hooks = new RoomSideHooks();
  readonly presence: RoomPresence;
  readonly away: DeskAway;
  readonly desk: DeskCommands;
  private readonly refresher: RoomRefresh;

  constructor(private readonly core: EngineCore) {
    this.presence = new RoomPresence(core, this);
    this.away = new DeskAway(core, this);
    this.desk = new DeskCommands(core, this);
    this.refresher = new RoomRefresh(core, {
      leftAllRooms: () => {
        this.endFocusQuietly();
        this.presence.trackedVisit = null;
        this.away.withdraw();
        this.presence.close();
        this.away.clearAway();
      },
      followChannel: (roomId, userId) => {
        if (!roomId) this.presence.close();
        else if (!this.presence.isOpen || this.presence.roomId !== roomId) this.presence.open(roomId, userId);
      },
      syncPresenceAndDesk: () => this.away.syncPresence(),
      launchResume: () => void this.away.launchResume(),
      followChat: (roomId) => void this.hooks.followRoom.call(roomId),
    });
    this.desk.register();
    new RoomCommands(core, this).register();
    core.handle("look_saved", { route: "early" }, (c) => this.lookSaved(c.look));
  }

  refresh = (strict: boolean): Promise<void> => this.refresher.refresh(strict);

  lookSaved(look: Look): void {
    this.refresher.lookSaved(look);
  }

  /** The account took the user's look (the onboarding flow has already kept it on this device). */
  ownLookSaved(look: Look): void {
    this.refresher.cacheOwnLook(look);
  }

  /** Sends the user's presence again; the focus part calls it when the focus changes. */
  reannounce(): void {
    this.presence.reannounce();
  }

  onSystemEvent(event: SystemEvent): void {
    this.away.onSystemEvent(event);
  }

  onIdleSeconds(seconds: number): void {
    this.away.onIdleSeconds(seconds);
  }

  stop(): void {
    this.desk.stop();
    this.away.stop();
    this.presence.stop();
    this.refresher.stop();
  }

  endFocusQuietly(): void {
    if (!this.hooks.endFocusQuietly.call()) this.core.src.myFocus = null;
  }
}
