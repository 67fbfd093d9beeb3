// The smaller room commands (invite link, chat mute, leaving a room) and the
// overlay preferences, which need no room at all.

import { endsSession } from "../../shared/backendErrors";
import type { AppCommand } from "../../shared/snapshot";
import type { EngineCore } from "./engineCore";
import type { OverlayPrefs } from "./engineDeps";
import type { DeskAway } from "./awayAndQuit";

export interface RoomCommandOwner {
  refresh(strict: boolean): Promise<void>;
  readonly away: DeskAway;
}

type OverlayCommand = Extract<
  AppCommand,
  {
    type:
      | "set_overlay_size"
      | "set_overlay_layout"
      | "set_overlay_style"
      | "set_overlay_hidden"
      | "set_overlay_show_me"
      | "set_overlay_background";
  }
>;

export class RoomCommands {
  constructor(
    private readonly core: EngineCore,
    private readonly owner: RoomCommandOwner,
  ) {}

  register(): void {
    const { core } = this;
    core.handle("share_invite", { route: "room", needsRoom: true }, () => this.shareInvite());
    core.handle("invite_close", { route: "room" }, () => {
      core.src.invite = null;
      core.publish();
    });
    core.handle("set_chat_muted", { route: "room", needsRoom: true }, (c) => this.setChatMuted(c.muted));
    core.handle("leave_crew", { route: "room", needsRoom: true }, (c) => this.leaveCrew(c.roomId));
    core.handle("set_away", { route: "room", needsRoom: true }, (c) => this.owner.away.setAway(c.away));
    for (const type of [
      "set_overlay_size",
      "set_overlay_layout",
      "set_overlay_style",
      "set_overlay_hidden",
      "set_overlay_show_me",
      "set_overlay_background",
    ] as const) {
      core.handle(type, { route: "early" }, (c) => this.overlay(c));
    }
  }

  private async shareInvite(): Promise<void> {
    const core = this.core;
    const loading = { url: null, code: null, loading: true, error: null };
    core.src.invite = loading;
    core.publish();
    const gen = core.generation;
    try {
      const { url, code } = await core.deps.backend.shareInvite();
      if (gen !== core.generation || core.src.invite !== loading) return;
      core.src.invite = { url, code, loading: false, error: null };
    } catch (failure) {
      const error = core.asFailure(failure);
      if (gen !== core.generation) return;
      if (endsSession(error)) {
        core.endSession(error);
        return;
      }
      if (core.src.invite !== loading) return;
      core.src.invite = { url: null, code: null, loading: false, error: error.message };
    }
    core.publish();
  }

  private setMuted(roomId: string, muted: boolean): void {
    const { src } = this.core;
    if (src.room?.id === roomId) src.room = { ...src.room, chatMuted: muted };
    src.rooms = src.rooms.map((summary) => (summary.id === roomId ? { ...summary, chatMuted: muted } : summary));
  }

  private async setChatMuted(muted: boolean): Promise<void> {
    const core = this.core;
    const room = core.src.room;
    if (!room) return;
    const before = room.chatMuted;
    const beforeInList = core.src.rooms.find((summary) => summary.id === room.id)?.chatMuted ?? before;
    this.setMuted(room.id, muted);
    core.publish();
    const gen = core.generation;
    try {
      await core.deps.backend.setChatMuted(muted);
      if (gen === core.generation) void this.owner.refresh(false);
    } catch (failure) {
      const error = core.asFailure(failure);
      if (gen !== core.generation) return;
      if (endsSession(error)) {
        core.endSession(error);
        return;
      }
      const { src } = core;
      if (src.room?.id === room.id) src.room = { ...src.room, chatMuted: before };
      src.rooms = src.rooms.map((summary) =>
        summary.id === room.id ? { ...summary, chatMuted: beforeInList } : summary,
      );
      src.error = error.message;
      core.publish();
    }
  }

  private async leaveCrew(roomId: string): Promise<void> {
    const core = this.core;
    const gen = core.generation;
    core.src.busyCount += 1;
    core.publish();
    try {
      await core.deps.backend.leaveCrew(roomId);
      if (gen === core.generation) {
        if (core.src.room?.id === roomId) {
          this.owner.away.clearAway();
          this.owner.away.withdraw();
        }
        void this.owner.refresh(false);
      }
    } catch (failure) {
      const error = core.asFailure(failure);
      if (gen === core.generation) {
        if (endsSession(error)) core.endSession(error);
        else core.src.error = error.message;
      }
    } finally {
      if (gen === core.generation) {
        core.src.busyCount = Math.max(0, core.src.busyCount - 1);
        core.publish();
      }
    }
  }

  private overlay(command: OverlayCommand): void {
    const core = this.core;
    const { analytics, store, shell } = core.deps;
    const prefs: OverlayPrefs = { ...core.src.overlay };
    switch (command.type) {
      case "set_overlay_size":
        if (prefs.size !== command.size) analytics.track("desktop_overlay_size_changed", { size: command.size });
        prefs.size = command.size;
        try {
          void shell.clearOverlayUserSize?.()?.catch(() => {});
        } catch {
          // The overlay keeps the user's size; the new one applies next time.
        }
        break;
      case "set_overlay_layout":
        if (prefs.layout !== command.layout)
          analytics.track("desktop_overlay_layout_changed", { layout: command.layout });
        prefs.layout = command.layout;
        break;
      case "set_overlay_style":
        if (prefs.style !== command.style) analytics.track("desktop_overlay_style_changed", { style: command.style });
        prefs.style = command.style;
        break;
      case "set_overlay_hidden":
        if (prefs.hidden !== command.hidden)
          analytics.track(command.hidden ? "desktop_overlay_hidden" : "desktop_overlay_shown");
        prefs.hidden = command.hidden;
        break;
      case "set_overlay_show_me":
        prefs.showMe = command.show;
        break;
      case "set_overlay_background":
        prefs.background = command.background;
        break;
    }
    core.src.overlay = prefs;
    try {
      store.save(prefs);
    } catch {
      // The choice still holds for this run.
    }
    core.publish();
  }
}
