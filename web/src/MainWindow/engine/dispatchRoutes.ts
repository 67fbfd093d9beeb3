// The order in which a command finds its handler. Room-bound commands pass a
// gate first: without a room they only explain why nothing happened.

import type { AppCommandType } from "../../shared/snapshot";

export const NO_ROOM_TEXT = "Join or start a room in the Rarederuza phone app first.";

/** Handled before the room gate. */
export const EARLY_COMMANDS: ReadonlySet<AppCommandType> = new Set<AppCommandType>([
  "set_overlay_size", "set_overlay_layout", "set_overlay_style", "set_overlay_hidden", "set_overlay_show_me",
  "set_overlay_background", "cheer", "on_it", "wave", "undo_reply", "send_reply", "send_chat_reply", "mock_people",
  "refresh_room", "look_saved", "oauth_sign_in", "oauth_cancel", "feedback_sent", "onboarding_start",
  "onboarding_have_account", "onboarding_start_over", "onboarding_set", "onboarding_next", "onboarding_back",
  "onboarding_retry_save", "onboarding_join_code", "onboarding_create_room", "onboarding_join_public",
  "onboarding_skip_room", "onboarding_check_in", "onboarding_find_room", "consent_accept", "mock_new_user",
]);

export const CHAT_COMMANDS: ReadonlySet<AppCommandType> = new Set<AppCommandType>([
  "chat_view", "chat_mark_read", "mention_read", "chat_reload", "chat_load_older", "send_message", "retry_message",
]);

/** Without a room these only set the gate text. */
export const ROOM_GATED: ReadonlySet<AppCommandType> = new Set<AppCommandType>([
  "sit_down", "stand_up", "check_in", "raise_hand", "lower_hand", "set_pose", "mark_done", "set_away",
  "share_invite", "open_invite_chooser", "set_chat_muted", "leave_crew",
]);

export const ROOM_LEVEL_COMMANDS: ReadonlySet<AppCommandType> = new Set<AppCommandType>([
  "set_pose", "set_away", "mark_done", "share_invite", "invite_close", "set_chat_muted", "leave_crew",
  "open_invite_chooser", "start_focus", "join_focus", "extend_focus", "end_focus", "poke", "throw_ball", "throw_miss",
  "open_person", "open_chat", "open_status", "open_stand_confirm", "open_sit_card", "open_people", "open_feedback",
]);

export const DESK_COMMANDS: ReadonlySet<AppCommandType> = new Set<AppCommandType>([
  "sit_down", "stand_up", "raise_hand", "lower_hand",
]);

export type Route = "retry_verify" | "early" | "sign_out" | "chat" | "gate" | "room" | "desk" | "busy";

export function routeOf(type: AppCommandType, hasRoom: boolean): Route {
  if (type === "retry_verify") return "retry_verify";
  if (EARLY_COMMANDS.has(type)) return "early";
  if (type === "sign_out") return "sign_out";
  if (CHAT_COMMANDS.has(type)) return "chat";
  if (!hasRoom && ROOM_GATED.has(type)) return "gate";
  if (ROOM_LEVEL_COMMANDS.has(type)) return "room";
  if (DESK_COMMANDS.has(type)) return "desk";
  return "busy";
}
