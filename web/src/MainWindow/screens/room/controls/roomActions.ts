// The room actions menu's entries, in order, and what each one asks for.
// "Switch layout" shows when the page offers it; decorating joins the menu
// with its own screen.

import type { InviteMode } from "../../../invites/inviteChoices";
import { CONTROLS_TEXTS } from "./controlsTexts";

export type RoomAction =
  | { id: "stand" }
  | { id: "invite"; mode: InviteMode }
  | { id: "post" }
  | { id: "settings"; tab: "room" | "requests" }
  | { id: "mute"; muted: boolean }
  | { id: "layout" };

export interface RoomActionEntry {
  label: string;
  action: RoomAction;
  note?: string;
  separatorAfter?: boolean;
}

export interface RoomActionsInput {
  seated: boolean;
  invites: readonly InviteMode[];
  starter: boolean;
  /** This room's pending join requests (read while the menu is open). */
  pendingRequests: number;
  chatMuted: boolean;
  /** The page offers switching its chat between beside and below the room. */
  layoutSwitch?: boolean;
}

export function roomActionEntries(input: RoomActionsInput): RoomActionEntry[] {
  const entries: RoomActionEntry[] = [];
  if (input.seated) entries.push({ label: CONTROLS_TEXTS.standUp, action: { id: "stand" }, separatorAfter: true });
  for (const mode of input.invites)
    entries.push({
      label: mode === "now" ? CONTROLS_TEXTS.cowork : CONTROLS_TEXTS.planTime,
      action: { id: "invite", mode },
    });
  entries.push({ label: CONTROLS_TEXTS.postTime, action: { id: "post" } });
  if (input.layoutSwitch) entries.push({ label: CONTROLS_TEXTS.switchLayout, action: { id: "layout" } });
  const requests = input.starter && input.pendingRequests > 0 ? input.pendingRequests : 0;
  entries.push({
    label: CONTROLS_TEXTS.roomSettings,
    action: { id: "settings", tab: requests > 0 ? "requests" : "room" },
    ...(requests > 0 ? { note: CONTROLS_TEXTS.requestsNote(requests) } : {}),
  });
  entries.push({
    label: input.chatMuted ? CONTROLS_TEXTS.unmuteChat : CONTROLS_TEXTS.muteChat,
    action: { id: "mute", muted: !input.chatMuted },
  });
  return entries;
}
