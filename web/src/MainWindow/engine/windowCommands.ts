// Commands that bring the main window forward on a given screen. The engine
// shows the window; the screen listening for the in-page event does the rest.

import { raisePageEvent } from "../../shared/pageEvents";
import type { CommandOf } from "../../shared/snapshot";

export type WindowCommandType =
  | "open_person"
  | "open_chat"
  | "open_status"
  | "open_stand_confirm"
  | "open_sit_card"
  | "open_people"
  | "open_feedback";

/** The in-page event each window command raises. */
export const WINDOW_COMMANDS: { readonly [T in WindowCommandType]: (command: CommandOf<T>) => void } = {
  open_person: (c) => raisePageEvent("qm:open-person", { userId: c.userId, view: c.view }),
  open_chat: () => raisePageEvent("qm:open-chat"),
  open_status: (c) => raisePageEvent("qm:open-status", { pose: c.pose }),
  open_stand_confirm: () => raisePageEvent("qm:open-stand-confirm"),
  open_sit_card: () => raisePageEvent("qm:sit-card-show"),
  open_people: () => raisePageEvent("qm:open-people"),
  open_feedback: () => raisePageEvent("qm:open-feedback"),
};

export const WINDOW_COMMAND_TYPES = Object.keys(WINDOW_COMMANDS) as WindowCommandType[];
