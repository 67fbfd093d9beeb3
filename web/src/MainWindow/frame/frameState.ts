// The frame's cross-page selections, kept beside the place in the
// navigation store: which dialog is open, who is selected, and a command
// waiting for a room switch to land.

import type { NotifyOpenDetail } from "../../shared/pageEvents";
import type { AppCommand } from "../../shared/snapshot";
import { START_ROUTE, type MainRoute } from "./mainRoute";

export type FeedbackKind = "bug" | "idea" | "other";

/** What the feedback page or dialog opens on, and where closing the page goes back to. */
export interface FeedbackTarget {
  kind: FeedbackKind;
  from: string;
  back: MainRoute;
}

/** "code" joins with a code or link, "new" starts a room. */
export type AddRoomMode = "code" | "new";
export type InviteFlow = "chooser" | "friend" | "room";

/** Sent once a snapshot shows `roomId` as the current room; with `invite` that invite dialog opens instead. */
export interface WaitingRoomCommand {
  roomId: string;
  command: AppCommand | null;
  invite?: InviteFlow;
  /** Sitting down asked from the inbox: the sit card opens once the room is there. */
  sitCard?: boolean;
}

export interface FrameState {
  route: MainRoute;
  feedback: FeedbackTarget;
  feedbackOpen: boolean;
  addRoom: AddRoomMode | null;
  invite: InviteFlow | null;
  paletteOpen: boolean;
  selectedPersonId: string | null;
  waiting: WaitingRoomCommand | null;
  /** A clicked desktop notification for the room page, kept until the page takes it. */
  notifyOpen: NotifyOpenDetail | null;
}

export const START_FEEDBACK: FeedbackTarget = { kind: "bug", from: "rail", back: START_ROUTE };

export const START_FRAME_STATE: FrameState = {
  route: START_ROUTE,
  feedback: START_FEEDBACK,
  feedbackOpen: false,
  addRoom: null,
  invite: null,
  paletteOpen: false,
  selectedPersonId: null,
  waiting: null,
  notifyOpen: null,
};
