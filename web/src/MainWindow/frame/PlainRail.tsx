// The frame's left column until the full navigation rail lands: the page
// tabs, the user's rooms (the current one first) with invite, mute and leave,
// adding a room, gems, the profile, settings and feedback. It only asks; the
// frame decides what each choice does.

import { useState, type ReactNode } from "react";
import type { RoomSummary } from "../../shared/snapshot";
import { Button } from "../../ui/Button";
import { Dialog } from "../../ui/Dialog";
import { StatusPill } from "../../ui/Pill";
import { cx } from "../../ui/classNames";
import { FRAME_TEXTS, roomLine } from "./frameTexts";
import type { MainRoute, MainTab } from "./mainRoute";

export const RAIL_TABS: ReadonlyArray<{ tab: MainTab; label: string }> = [
  { tab: "home", label: "Home" },
  { tab: "people", label: "People" },
  { tab: "explore", label: "Explore" },
  { tab: "tasks", label: "Tasks" },
  { tab: "store", label: "Store" },
];

export interface RailRoom extends Pick<RoomSummary, "id" | "name" | "chatMuted"> {
  here: number;
}

export interface PlainRailProps {
  route: MainRoute;
  /** In rail order, the current room first. */
  rooms: readonly RailRoom[];
  currentRoomId: string | null;
  busy: boolean;
  onTab(tab: MainTab | "feedback"): void;
  onSwitch(roomId: string): void;
  onMute(roomId: string, muted: boolean): void;
  onLeave(roomId: string): void;
  onGems(): void;
  /** Beside the Store tab: the gem balance. */
  storeBadge?: ReactNode;
  /** Absent while the dialog it opens is not there. */
  onAdd?: () => void;
  onInvite?: (roomId: string) => void;
  onFeedback?: () => void;
  /** The Notifications button with its count, placed under the tabs. */
  notifications?: ReactNode;
}

export function PlainRail({
  route,
  rooms,
  currentRoomId,
  busy,
  onTab,
  onSwitch,
  onMute,
  onLeave,
  onGems,
  storeBadge,
  onAdd,
  onInvite,
  onFeedback,
  notifications,
}: PlainRailProps) {
  const [leaving, setLeaving] = useState<RailRoom | null>(null);
  const current = (tab: MainTab) => (route.tab === tab ? "page" : undefined);
  return (
    <nav className="frame-rail" aria-label={FRAME_TEXTS.rail}>
      <div className="frame-rail-mark">
        <span className="frame-wordmark">{FRAME_TEXTS.wordmark}</span>
        <StatusPill tone="accent" size="sm">
          {FRAME_TEXTS.beta}
        </StatusPill>
      </div>

      <ul className="frame-rail-tabs">
        {RAIL_TABS.map(({ tab, label }) => (
          <li key={tab} className="frame-rail-tab-row">
            <button
              type="button"
              className="frame-rail-tab ui-focus-ring"
              aria-current={current(tab)}
              onClick={() => onTab(tab)}
            >
              {label}
            </button>
            {tab === "store" && storeBadge && <span className="frame-rail-badge">{storeBadge}</span>}
          </li>
        ))}
      </ul>
      {notifications && <div className="frame-rail-notifications">{notifications}</div>}

      <h2 className="frame-rail-heading">{FRAME_TEXTS.yourRooms}</h2>
      <ul className="frame-rail-rooms">
        {rooms.map((room) => {
          const isCurrent = room.id === currentRoomId;
          const open = isCurrent && route.tab === "room";
          return (
            <li key={room.id} className={cx("frame-room", open && "is-active")}>
              <button
                type="button"
                className="frame-room-button ui-focus-ring"
                aria-current={open ? "page" : undefined}
                onClick={() => onSwitch(room.id)}
              >
                <span className="frame-room-name">{room.name}</span>
                <span className={cx("frame-room-line", room.here > 0 && "is-live")}>{roomLine(room.here)}</span>
              </button>
              <div className="frame-room-actions" role="group" aria-label={`${room.name} room menu`}>
                {onInvite && (
                  <Button size="sm" variant="quiet" onClick={() => onInvite(room.id)}>
                    {FRAME_TEXTS.invite}
                  </Button>
                )}
                <Button size="sm" variant="quiet" disabled={busy} onClick={() => onMute(room.id, !room.chatMuted)}>
                  {room.chatMuted ? FRAME_TEXTS.unmuteChat : FRAME_TEXTS.muteChat}
                </Button>
                <Button size="sm" variant="quiet" disabled={busy} onClick={() => setLeaving(room)}>
                  {FRAME_TEXTS.leave}
                </Button>
              </div>
            </li>
          );
        })}
      </ul>
      {onAdd && (
        <Button variant="quiet" className="frame-rail-add" onClick={onAdd}>
          {FRAME_TEXTS.addRoom}
        </Button>
      )}

      <div className="frame-rail-foot">
        <Button variant="quiet" size="sm" aria-current={current("profile")} onClick={() => onTab("profile")}>
          {FRAME_TEXTS.yourProfile}
        </Button>
        <Button variant="quiet" size="sm" onClick={onGems}>
          {FRAME_TEXTS.gems}
        </Button>
        <Button
          variant="quiet"
          size="sm"
          icon="settings"
          aria-current={current("settings")}
          onClick={() => onTab("settings")}
        >
          {FRAME_TEXTS.settings}
        </Button>
        {onFeedback && (
          <Button variant="quiet" size="sm" onClick={onFeedback}>
            {FRAME_TEXTS.sendFeedback}
          </Button>
        )}
      </div>

      <Dialog
        open={leaving !== null}
        size="sm"
        title={leaving ? FRAME_TEXTS.leaveTitle(leaving.name) : ""}
        description={FRAME_TEXTS.leaveLine}
        onDismiss={() => setLeaving(null)}
        actions={
          <>
            <Button variant="quiet" onClick={() => setLeaving(null)}>
              {FRAME_TEXTS.cancel}
            </Button>
            <Button
              variant="danger"
              onClick={() => {
                if (leaving) onLeave(leaving.id);
                setLeaving(null);
              }}
            >
              {FRAME_TEXTS.leave}
            </Button>
          </>
        }
      />
    </nav>
  );
}
