// Pins where every command type lands, with and without a room. The order
// (retry_verify, early, sign_out, chat, room gate, room-level, desk, busy)
// decides which handler runs and whether a room-bound command only explains
// that there is no room, so a new command must show up here with its route.

import { describe, expect, it } from "vitest";
import { COMMAND_SENDERS, type AppCommandType } from "../../shared/snapshot";
import { fakeFacade } from "../../testing/fakeFacade";
import { AppEngine } from "./appEngine";
import type { Route } from "./dispatchRoutes";

// The routes as the engine's parts declare them when they register.
const engine = new AppEngine({
  backend: fakeFacade().facade,
  shell: { setTrayTitle: async () => {}, showMain: async () => {} },
});
const routeOf = (type: AppCommandType, hasRoom: boolean): Route => engine.routes.routeOf(type, hasRoom);

type Expected = Route | [withRoom: Route, withoutRoom: Route];

const ROUTES: { readonly [T in AppCommandType]: Expected } = {
  sit_down: ["desk", "gate"],
  stand_up: ["desk", "gate"],
  check_in: ["busy", "gate"],
  set_pose: ["room", "gate"],
  raise_hand: ["desk", "gate"],
  lower_hand: ["desk", "gate"],
  set_away: ["room", "gate"],
  mark_done: ["room", "gate"],
  refresh_room: "early",
  switch_room: "busy",
  leave_crew: ["room", "gate"],
  set_chat_muted: ["room", "gate"],
  share_invite: ["room", "gate"],
  invite_close: "room",
  open_invite_chooser: ["room", "gate"],
  set_overlay_size: "early",
  set_overlay_layout: "early",
  set_overlay_style: "early",
  set_overlay_hidden: "early",
  set_overlay_show_me: "early",
  set_overlay_background: "early",
  cheer: "early",
  on_it: "early",
  wave: "early",
  undo_reply: "early",
  send_reply: "early",
  send_chat_reply: "early",
  start_focus: "room",
  join_focus: "room",
  extend_focus: "room",
  end_focus: "room",
  poke: "room",
  throw_ball: "room",
  throw_miss: "room",
  chat_view: "chat",
  chat_mark_read: "chat",
  mention_read: "chat",
  chat_reload: "chat",
  chat_load_older: "chat",
  send_message: "chat",
  retry_message: "chat",
  open_person: "room",
  open_chat: "room",
  open_status: "room",
  open_stand_confirm: "room",
  open_sit_card: "room",
  open_people: "room",
  open_feedback: "room",
  retry_verify: "retry_verify",
  sign_out: "sign_out",
  consent_accept: "early",
  oauth_sign_in: "early",
  oauth_cancel: "early",
  refresh_identities: "busy",
  link_identity: "busy",
  add_email: "busy",
  look_saved: "early",
  feedback_sent: "early",
  mock_people: "early",
  mock_new_user: "early",
  onboarding_start: "early",
  onboarding_have_account: "early",
  onboarding_start_over: "early",
  onboarding_set: "early",
  onboarding_next: "early",
  onboarding_back: "early",
  onboarding_retry_save: "early",
  onboarding_join_code: "early",
  onboarding_create_room: "early",
  onboarding_join_public: "early",
  onboarding_skip_room: "early",
  onboarding_check_in: "early",
  onboarding_find_room: "early",
};

describe("command routes", () => {
  const types = Object.keys(COMMAND_SENDERS) as AppCommandType[];

  it.each(types)("%s", (type) => {
    const expected = ROUTES[type];
    const [withRoom, withoutRoom] = Array.isArray(expected) ? expected : [expected, expected];
    expect([routeOf(type, true), routeOf(type, false)]).toEqual([withRoom, withoutRoom]);
  });
});
