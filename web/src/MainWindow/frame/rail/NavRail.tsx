// The navigation rail: the wordmark, the page tabs with the notifications
// button and the schedule, the user's rooms with their live lines and the
// room menu, adding a room, the person card and the foot. It only asks;
// the frame decides what each choice does.

import { useId, type MouseEvent, type ReactNode } from "react";
import { raisePageEvent } from "../../../shared/pageEvents";
import { CharacterImage } from "../../../shared/looks/CharacterImage";
import type { ViewSnapshot } from "../../../shared/snapshot";
import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import { Button } from "../../../ui/Button";
import { Icon, type IconName } from "../../../ui/icons";
import { StatusPill } from "../../../ui/Pill";
import { GemMark } from "../../gems/GemBadge";
import { PersonCardHost } from "../../screens/personCard/PersonCardHost";
import type { MainRoute, MainTab } from "../mainRoute";
import { RAIL_TEXTS as T } from "./railTexts";
import { railRooms, type RailRoomRow } from "./railView";
import { RoomRow } from "./RoomRow";
import { useRoomMenu, type RoomMenuActions } from "./RoomMenu";
import "./rail.css";

export const RAIL_TABS: ReadonlyArray<{ tab: MainTab; label: string; icon: IconName | null }> = [
  { tab: "home", label: "Home", icon: "home" },
  { tab: "people", label: "People", icon: "people" },
  { tab: "explore", label: "Explore", icon: "compass" },
  { tab: "tasks", label: "Tasks", icon: "tasks" },
  { tab: "store", label: "Store", icon: null },
];

export interface NavRailProps extends RoomMenuActions {
  route: MainRoute;
  onTab(tab: MainTab | "feedback"): void;
  onSwitch(roomId: string): void;
  /** The room page of the open room. */
  onOpenRoom(): void;
  onGems(): void;
  /** Absent while the dialog it opens is not there. */
  onAdd?: () => void;
  /** Beside the Store tab: the gem balance. */
  storeBadge?: ReactNode;
  /** The Notifications button with its count, right after People. */
  notifications?: ReactNode;
}

function railSlice(s: ViewSnapshot) {
  return {
    rooms: s.rooms ?? [],
    roomId: s.room?.id ?? null,
    hereCount: s.hereCount,
    buddies: s.buddies.map((b) => ({ isMe: b.isMe, status: b.status })),
    chat: { roomId: s.chat.roomId, unread: s.chat.unread },
    mySeat: s.mySeat,
    me: s.me ? { name: s.me.name, avatarId: s.me.avatarId, look: s.me.look } : null,
  };
}

export function NavRail(props: NavRailProps) {
  const { route, onTab, storeBadge, notifications } = props;
  const slice = useSnapshotSlice(railSlice);
  const rooms = railRooms({ ...slice, route });
  const me = slice.me;
  const roomsHeading = useId();
  const roomMenu = useRoomMenu(props, rooms);
  const current = (tab: MainTab) => (route.tab === tab ? "page" : undefined);
  // The menu key and Shift+F10 bring no pointer: the menu opens under the row then.
  const openMenu = (room: RailRoomRow) => (event: MouseEvent) => {
    event.preventDefault();
    const box = event.currentTarget.getBoundingClientRect();
    const fromKeys = event.clientX === 0 && event.clientY === 0;
    roomMenu.openAt(room, fromKeys ? box.left + 12 : event.clientX, fromKeys ? box.bottom : event.clientY);
  };
  return (
    <nav className="frame-rail" aria-label={T.rail}>
      <div className="frame-rail-mark">
        <span className="frame-wordmark">{T.wordmark}</span>
        <StatusPill tone="accent" size="sm">
          {T.beta}
        </StatusPill>
      </div>

      <ul className="frame-rail-tabs">
        {RAIL_TABS.flatMap(({ tab, label, icon }) => [
          <li key={tab} className="frame-rail-tab-row">
            <button
              type="button"
              className="frame-rail-tab ui-focus-ring"
              aria-current={current(tab)}
              onClick={() => onTab(tab)}
            >
              <span className="frame-rail-tab-icon">
                {icon ? <Icon name={icon} size={18} /> : <GemMark size={18} />}
              </span>
              {label}
            </button>
            {/* Beside the tab, not in its name. */}
            {tab === "store" && storeBadge && <span className="frame-rail-badge">{storeBadge}</span>}
          </li>,
          tab === "people" && notifications ? (
            <li key="notifications" className="frame-rail-tab-row frame-rail-notifications">
              {notifications}
            </li>
          ) : null,
        ])}
        <li className="frame-rail-tab-row">
          <button
            type="button"
            className="frame-rail-tab ui-focus-ring"
            onClick={() => raisePageEvent("rarederuza:open-schedule", { switcher: true })}
          >
            <span className="frame-rail-tab-icon">
              <Icon name="calendar" size={18} />
            </span>
            {T.schedule}
          </button>
        </li>
      </ul>

      <h2 className="frame-rail-heading" id={roomsHeading}>
        {T.yourRooms}
      </h2>
      <ul className="frame-rail-rooms" aria-labelledby={roomsHeading}>
        {rooms.map((room) => (
          <RoomRow
            key={room.id}
            room={room}
            me={me}
            onClick={() => (room.isCurrent ? props.onOpenRoom() : props.onSwitch(room.id))}
            onContextMenu={openMenu(room)}
          />
        ))}
      </ul>
      {props.onAdd && (
        <button type="button" className="frame-rail-add ui-focus-ring" onClick={props.onAdd}>
          {T.addRoom}
        </button>
      )}
      {roomMenu.menu}
      {roomMenu.question}

      <PersonCardHost />

      <div className="frame-rail-foot">
        <button
          type="button"
          className="frame-rail-me ui-focus-ring"
          // Named "Your profile", with the name people see on it.
          aria-label={`${T.yourProfile}: ${me?.name || T.you}`}
          aria-current={current("profile")}
          onClick={() => onTab("profile")}
        >
          <CharacterImage
            kind="head"
            look={me?.look ?? null}
            avatarId={me?.avatarId ?? 1}
            name={me?.name || T.you}
            className="frame-rail-me-head"
          />
          <span className="frame-rail-me-name">{me?.name || T.you}</span>
        </button>
        <button
          type="button"
          className="frame-rail-gear ui-focus-ring"
          aria-label={T.settings}
          title={T.settings}
          aria-current={current("settings")}
          onClick={() => onTab("settings")}
        >
          {T.settingsMark}
        </button>
      </div>
      <div className="frame-rail-foot-links">
        <Button variant="quiet" size="sm" onClick={props.onGems}>
          {T.gems}
        </Button>
        <Button variant="quiet" size="sm" onClick={() => raisePageEvent("qm:open-feedback")}>
          {T.sendFeedback}
        </Button>
      </div>
    </nav>
  );
}
