// What pages and dialogs may ask of the frame. Every page of the page table
// and every dialog slot gets these, so a page never reaches for the
// navigation store or another page.

import type { ComponentType } from "react";
import type { AppCommand } from "../../shared/snapshot";
import type { FrameLink } from "../MainWindow";
import type { AddRoomMode, FeedbackTarget, FrameState, InviteFlow } from "./frameState";
import type { MainRoute } from "./mainRoute";
import type { SwitcherAction } from "../screens/switcher/switcherView";

export interface FrameControls {
  go(route: MainRoute): void;
  /** Room place, selection cleared, and `switch_room` when it is another room. */
  switchRoom(roomId: string): void;
  showToast(text: string): void;
  /** The feedback dialog, on this target (the rail's "bug" by default). */
  openFeedback(target?: Partial<FeedbackTarget>): void;
  openAddRoom(mode: AddRoomMode): void;
  /** Only with a room. */
  openInvite(flow: InviteFlow): void;
  selectPerson(userId: string | null): void;
  /** The room page took the clicked notification the frame kept for it (`FrameState.notifyOpen`). */
  takeNotifyOpen(): void;
  /** The invite chooser for a room: at once for the open one, after a switch for another. */
  inviteFor?(roomId: string): void;
  /** A command meant for a room: at once in the open one, after a switch in another. */
  inRoom?(roomId: string, command: AppCommand): void;
}

/** The analytics sharing choice, as the root holds it. */
export interface AnalyticsSharing {
  sharing: boolean;
  setSharing(on: boolean): void;
}

/** What every page of the page table gets. */
export interface PlaceProps {
  route: MainRoute;
  state: FrameState;
  frame: FrameControls;
  analytics: AnalyticsSharing;
  /** The room music button, for the room page's scene corner. */
  music?: ComponentType | null;
}

// ---- Dialog slots ------------------------------------------------------------

interface SlotBase {
  frame: FrameControls;
  onClose(): void;
}

/** Closing with a room id switches to it; "explore" goes to the explore tab. */
export interface AddRoomDialogProps extends Omit<SlotBase, "onClose"> {
  mode: AddRoomMode;
  onClose(outcome?: { roomId: string } | "explore"): void;
}
export interface FeedbackDialogProps extends SlotBase {
  target: FeedbackTarget;
}
export interface InviteChooserProps extends SlotBase {
  roomName: string;
  /** The other people at desks. */
  here: number;
  desksOpen: number;
  onFriend(): void;
  onRoom(): void;
}
export interface RoomInviteDialogProps extends SlotBase {
  roomName: string;
  theme: string;
  seatCount: number;
}
export interface FriendInviteDialogProps extends SlotBase {
  roomName: string;
  theme: string;
}
/** `run` carries out a chosen row; the slot closes itself first. */
export interface PaletteProps extends SlotBase {
  run(action: SwitcherAction): void;
}
/** A pending "invite", "friend" or "code" link; `onDone` hands over the next link. */
export interface LinkDialogProps {
  frame: FrameControls;
  link: FrameLink;
  onDone(): void;
}
