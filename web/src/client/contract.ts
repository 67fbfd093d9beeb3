// Everything the program expects of the hosted backend, in one place: the
// remote procedures with their named arguments and answers, the tables read
// directly, the realtime channels, the storage buckets and the serverless
// functions. The facade and the screens call the backend only through the
// names and shapes written here, so a rename is a type error, not a runtime
// surprise.

export type Uuid = string;
/** An ISO-8601 date-time text. */
export type IsoTime = string;
/** A year-month-day text of ten characters. */
export type DateText = string;
/** An hour:minute text of five characters (24-hour). */
export type ClockText = string;
/** A row whose columns this program does not fix here (read by its own module). */
export type Row = Record<string, unknown>;

// ---------------------------------------------------------------------------
// Rows the program reads

export type MeRow = {
  name: string | null;
  avatar_id: number | null;
  room_id: Uuid | null;
  room_name: string | null;
  visit_id: Uuid | null;
  checked_in_today: boolean | null;
  room_theme: string | null;
  onboarded_at: IsoTime | null;
  terms_accepted_at: IsoTime | null;
  time_zone: string | null;
};

export type LegalStatusRow = {
  terms_accepted_at: IsoTime | null;
  legal_version: number | null;
  chat_review_optout: boolean | null;
  chat_review_consent?: boolean | null;
  chat_review_consent_version?: number | null;
  chat_review_choice_at?: IsoTime | null;
};

export type WorkroomProfileRow = { user_id: Uuid; ask_me_about: string | null } & Row;

export type AppRequirementRow = {
  update_required: boolean;
  min_version: string | null;
  latest_version: string | null;
  store_url: string | null;
  update_available: boolean;
};

export type LookRow = {
  user_id: Uuid;
  gender: string | null;
  hair: string | null;
  hair_colour: string | null;
  facial: string | null;
  accessory: string | null;
  skin: string | null;
  outfit: string | null;
  build_style: string | null;
  build_skin: string | null;
  build_hair: string | null;
  build_eye: string | null;
};

export type LookCustomRow = {
  user_id: Uuid;
  character_kind: string | null;
  photo_character_id: Uuid | null;
  custom_pet_id: Uuid | null;
};

export type GemBalanceRow = { available: number; held: number; owing: number };

export type MyRoomRow = {
  room_id: Uuid;
  name: string;
  seat_count: number;
  chat_muted: boolean;
  visibility?: string | null;
  approve_requests?: boolean | null;
  about?: string | null;
  pending_requests?: number | null;
};

export type RoomMemberRow = {
  user_id: Uuid;
  name: string | null;
  avatar_id: number | null;
  seat: number;
  is_me: boolean;
  status: string;
  visit_id: Uuid | null;
  away_since: IsoTime | null;
  hidden_scope: "person" | "messages" | null;
  pose: string | null;
  working_on: string | null;
  stuck_with: string | null;
  celebrating: string | null;
  visit_joined_at: IsoTime | null;
  profession: string | null;
  time_zone: string | null;
  pet: string | null;
  pet_name: string | null;
  work_line?: string | null;
  links?: unknown;
  is_team?: boolean | null;
};

export type SitDownRow = { visit_id: Uuid; needs_check_in: boolean };
export type HeartbeatRow = { visit_open: boolean };
export type DoneRow = { id: Uuid; text: string; done_at: IsoTime };
export type RoomIdRow = { room_id: Uuid };
/** The room's host and scene, as the rooms table and set_room_theme give them. */
export type RoomLookRow = { started_by: Uuid | null; theme: string | null };

export type PublicCrewRow = {
  room_id: Uuid;
  name: string;
  theme: string;
  here_now: number;
  member_count: number;
  about: string | null;
  approve_requests: boolean;
  my_request: string | null;
} & Row;

export type MyCrewRow = {
  room_id: Uuid;
  name: string;
  theme: string;
  here_count: number;
  member_count: number;
  is_active: boolean;
  started_by_me: boolean;
  unread_count: number;
  chat_muted: boolean;
};

export type InviteShareRow = { invite_url: string | null; invite_code: string | null };

export type ForYouRow = {
  kind: string;
  room_id: Uuid;
  room_name: string;
  actor_id: Uuid | null;
  actor_name: string | null;
  body: string | null;
  at: IsoTime;
};

export type RecentPersonRow = {
  user_id: Uuid;
  name: string;
  avatar_id: number | null;
  room_id: Uuid;
  room_name: string;
  here: boolean;
  last_together_at: IsoTime;
  pose: string | null;
};

export type MessageRow = {
  id: Uuid;
  room_id: Uuid;
  author_id: Uuid | null;
  kind: string;
  system_event: string | null;
  body: string;
  created_at: IsoTime;
};

export type ThreadMessageRow = {
  id: Uuid;
  author_id: Uuid | null;
  kind: string;
  system_event: string | null;
  body: string;
  created_at: IsoTime;
} & Row;

export type OnItRow = { thread_id: Uuid; user_id: Uuid; name: string; created_at: IsoTime };
export type QuillmoorStateRow = { user_id: Uuid; state: string };
export type RoomArtListRow = { id: Uuid; created_at: IsoTime };
export type RoomArtRow = { id: Uuid; meta: unknown } & Row;

export type StatusDiscussionRow = {
  post_id: Uuid;
  room_id: Uuid;
  author_id: Uuid;
  body: string;
  created_at: IsoTime;
  system_event: string | null;
  thread_id: Uuid | null;
  reply_count: number;
  unread_count: number;
  last_reply_at: IsoTime | null;
  closed: boolean;
  cheer_names: string[];
  cheered_by_me: boolean;
};

export type HelperOptionRow = { user_id: Uuid; name: string | null; avatar_id: number | null };

export type NotificationRow = {
  id: Uuid;
  kind: string;
  silent: boolean;
  created_at: IsoTime;
  read_at: IsoTime | null;
  payload: Record<string, unknown>;
  room_id?: Uuid | null;
  actor_id?: Uuid | null;
};

export type PeopleSummaryRow = {
  crew_invites: number;
  quillmoor_requests: number;
  help_requests: number;
  new_rarederuza: number;
  unread_notifications: number;
};

export type PushPrefsRow = {
  heads_up: boolean;
  chat: boolean;
  stuck: boolean;
  celebrations: boolean;
  mentions: boolean;
  plans: boolean;
  rarederuza: boolean;
  joined: boolean;
  quiet_on: boolean;
  quiet_start: string | null;
  quiet_end: string | null;
  share_usual_hours: boolean;
};

// ---------------------------------------------------------------------------
// Remote procedures: arguments (all "p_"-prefixed) and answers

type None = undefined;
type Void = null;
type TimeRange = { start: string; end: string } | Row;

export interface Procedures {
  // Account, profile, onboarding and app gate
  get_me: { args: None; answer: MeRow[] };
  accept_terms: { args: None; answer: Void };
  get_legal_status: { args: None; answer: LegalStatusRow[] };
  accept_legal_version: { args: { p_version: number }; answer: Void };
  set_chat_review_consent: { args: { p_on: boolean }; answer: Void };
  update_profile: {
    args: {
      p_name?: string;
      p_profession?: string;
      p_work_line?: string;
      p_avatar_id?: number;
      p_pet?: string;
      p_pet_name?: string;
      p_time_zone?: string;
      p_links?: unknown;
    };
    answer: Void;
  };
  save_workroom_profile: {
    args: { p_name: string; p_profession: string; p_work_line: string; p_ask_me_about: string };
    answer: Void;
  };
  set_struggle: { args: { p_struggles: string[]; p_other?: string }; answer: Void };
  finish_onboarding: { args: None; answer: Void };
  get_workroom_profiles: { args: None; answer: WorkroomProfileRow[] };
  get_crew_history: { args: { p_days: number }; answer: Row[] };
  /** No theme clears the cover (the room's scene shows). */
  set_cover_theme: { args: { p_theme: string | null }; answer: Void };
  clear_pet: { args: None; answer: Void };
  profile_stats: { args: None; answer: Row[] };
  my_referral: { args: None; answer: Row[] };
  register_device: { args: { p_device: unknown }; answer: Void };
  app_requirement: { args: { p_platform: string; p_version: string }; answer: AppRequirementRow[] };

  // Looks and made characters
  get_looks: { args: { p_user_ids: Uuid[] }; answer: LookRow[] };
  set_look: {
    args: {
      p_gender: string;
      p_hair: string;
      p_hair_colour: string;
      p_facial: string;
      p_accessory: string;
      p_skin: string;
      p_outfit: string;
    };
    answer: Void;
  };
  set_build: { args: { p_style: string; p_skin: string; p_hair: string; p_eye: string }; answer: Void };
  get_looks_custom: { args: { p_user_ids: Uuid[] }; answer: LookCustomRow[] };
  use_photo_character: { args: { p_on: boolean }; answer: Void };
  delete_photo_character: { args: None; answer: Void };
  use_custom_pet: { args: { p_id: Uuid }; answer: Void };
  delete_custom_pet: { args: { p_id: Uuid }; answer: Void };
  gem_balance: { args: None; answer: GemBalanceRow[] };

  // Desk and presence
  get_my_room: { args: None; answer: MyRoomRow[] };
  get_room_members: { args: None; answer: RoomMemberRow[] };
  sit_down: { args: None; answer: SitDownRow[] };
  leave_room: { args: None; answer: Void };
  set_away: { args: { p_away: boolean }; answer: Void };
  heartbeat: { args: None; answer: HeartbeatRow[] };
  check_in: { args: { p_working_on: string }; answer: Void };
  set_pose: { args: { p_pose: string; p_text?: string }; answer: Void };
  get_done_today: { args: { p_user: Uuid }; answer: DoneRow[] };
  mark_done: { args: { p_text: string }; answer: DoneRow[] };
  i_hold_a_desk: { args: { p_room: Uuid | null }; answer: boolean };
  send_play: {
    args: {
      p_kind: "poke" | "ball";
      p_to: Uuid | null;
      p_outcome: "hit" | "bin" | "miss" | null;
      p_land_x?: number;
      p_land_y?: number;
    };
    answer: Void;
  };

  // Rooms (the backend calls a room a crew)
  create_my_crew: { args: { p_name: string; p_theme: string }; answer: RoomIdRow[] };
  join_crew: { args: { p_token: string }; answer: RoomIdRow[] };
  list_public_crews: { args: { p_limit: number; p_query?: string }; answer: PublicCrewRow[] };
  get_my_crews: { args: None; answer: MyCrewRow[] };
  set_active_crew: { args: { p_room_id: Uuid }; answer: Void };
  leave_crew: { args: { p_room_id: Uuid }; answer: Uuid | null };
  share_invite: { args: None; answer: InviteShareRow[] };
  my_invite_code: { args: None; answer: string | null };
  request_to_join: { args: { p_room: Uuid; p_note: string | null }; answer: string };
  get_for_you: { args: { p_limit: number }; answer: ForYouRow[] };
  get_recent_people: { args: { p_days: number }; answer: RecentPersonRow[] };
  get_room_info: { args: { p_room: Uuid }; answer: Row[] };
  set_room_info: {
    args: {
      p_room: Uuid;
      p_intent: string | null;
      p_about: string | null;
      p_host_days: number | null;
      p_host_from: ClockText | null;
      p_host_to: ClockText | null;
      p_host_tz: string | null;
    };
    answer: Void;
  };
  get_room_who_inside: { args: { p_room: Uuid }; answer: Row[] };
  invite_known_user: { args: { p_room: Uuid; p_user: Uuid }; answer: string };
  my_crew_invites: { args: None; answer: Row[] };
  respond_crew_invite: { args: { p_invite_id: Uuid; p_accept: boolean }; answer: Uuid | null };
  get_crew_people: { args: { p_room_id: Uuid | null }; answer: Row[] };
  preview_invite: { args: { p_token: string }; answer: Row[] };
  cancel_join_request: { args: { p_room: Uuid }; answer: Void };
  sit_in_house_topic: { args: { p_topic: string }; answer: Uuid };
  report_room: { args: { p_room: Uuid }; answer: Void };
  set_crew_visibility: {
    args: { p_room: Uuid; p_visibility: string; p_approve: boolean; p_about: string | null };
    answer: Void;
  };
  set_room_theme: { args: { p_theme: string }; answer: RoomLookRow[] };
  list_join_requests: { args: { p_room: Uuid }; answer: Row[] };
  decide_join_request: { args: { p_request: Uuid; p_approve: boolean }; answer: Void };
  report_join_request: { args: { p_request: Uuid }; answer: Void };
  remove_room_member: { args: { p_room: Uuid; p_user: Uuid }; answer: Void };
  my_join_requests: { args: None; answer: (RoomIdRow & Row)[] };

  // Room chat and quick replies
  send_message: { args: { p_id: Uuid; p_body: string; p_room_id: Uuid }; answer: MessageRow[] };
  mark_chat_read: { args: None; answer: Void };
  set_chat_muted: { args: { p_muted: boolean }; answer: Void };
  report_message: { args: { p_message_id: Uuid }; answer: Void };
  reply_on_it: { args: { p_thread_id: Uuid }; answer: Uuid };
  reply_wave: { args: { p_user: Uuid }; answer: Uuid };
  reply_cheer: { args: { p_post_id: Uuid }; answer: boolean };
  undo_reply_action: { args: { p_action_id: Uuid }; answer: Void };
  get_on_it: { args: { p_thread_ids: Uuid[] }; answer: OnItRow[] };

  // Stuck threads and status discussions
  list_stuck_thread: { args: { p_thread_id: Uuid }; answer: ThreadMessageRow[] };
  send_stuck_message: { args: { p_id: Uuid; p_thread_id: Uuid; p_body: string }; answer: ThreadMessageRow[] };
  mark_solved: { args: { p_thread_id: Uuid; p_text?: string }; answer: Row[] };
  say_congrats: { args: { p_thread_id: Uuid; p_note?: string }; answer: ThreadMessageRow[] };
  cheered_by: { args: { p_thread_id: Uuid }; answer: unknown[] };
  stuck_helper_options: { args: { p_thread_id: Uuid }; answer: HelperOptionRow[] };
  record_stuck_helpers: { args: { p_thread_id: Uuid; p_helper_ids: Uuid[] | null }; answer: number };
  get_status_discussions: { args: None; answer: StatusDiscussionRow[] };
  get_status_replies: { args: { p_post_id: Uuid; p_before?: IsoTime; p_before_id?: Uuid }; answer: ThreadMessageRow[] };
  send_status_reply: { args: { p_id: Uuid; p_post_id: Uuid; p_body: string }; answer: Void };
  toggle_status_cheer: { args: { p_post_id: Uuid }; answer: boolean };
  mark_status_replies_read: { args: { p_post_id: Uuid; p_seen_at: IsoTime }; answer: Void };

  // Today lists and finished tasks
  today_get: { args: { p_user: Uuid }; answer: Row[] };
  today_room: { args: { p_room: Uuid }; answer: Row[] };
  today_save: {
    args: { p_done: unknown; p_add: unknown; p_order: unknown; p_drop: unknown; p_edit: unknown };
    answer: Row[];
  };
  today_stuck: { args: { p_id: Uuid; p_note: string | null }; answer: Row[] };
  today_unstuck: { args: { p_id: Uuid; p_helper_ids: Uuid[] | null; p_thanks: string | null }; answer: Row[] };
  today_undo_done: { args: { p_id: Uuid }; answer: Row[] };
  today_cheer: { args: { p_id: Uuid; p_room: Uuid | null }; answer: Row[] };
  today_uncheer: { args: { p_id: Uuid }; answer: Row[] };
  today_room_history: { args: { p_room: Uuid; p_days: number }; answer: Row[] };
  tasks_week: { args: { p_week_start: DateText }; answer: Row[] };
  task_timeline: { args: { p_item: Uuid }; answer: Row[] };

  // Plans, sessions and availability
  post_plan: {
    args: {
      p_room: Uuid;
      p_title: string;
      p_local_date: DateText;
      p_start_time: ClockText;
      p_minutes: number;
      p_repeat: string;
      /** Bit 0 Monday … bit 6 Sunday; none for a once plan. */
      p_weekdays: number | null;
      p_tz: string | null;
    };
    /** The new plan's id. */
    answer: string;
  };
  reschedule_plan: {
    args: {
      p_plan: Uuid;
      p_for_date: DateText;
      p_expected_start: IsoTime;
      p_expected_room: Uuid;
      p_room: Uuid;
      p_local_date: DateText;
      p_start_time: ClockText;
      p_tz: string;
    };
    /** The id of the plan that holds the moved occurrence. */
    answer: string;
  };
  cancel_plan: { args: { p_plan: Uuid; p_for_date: DateText | null }; answer: Void };
  get_upcoming_plans: { args: { p_scope: string; p_room: Uuid | null; p_days: number }; answer: Row[] };
  get_usual_times: { args: { p_scope: string; p_room: Uuid | null; p_weeks: number }; answer: Row[] };
  suggest_plan_slots: { args: { p_room: Uuid; p_minutes: number; p_days: number }; answer: Row[] };
  list_upcoming_sessions: { args: None; answer: Row[] };
  rsvp_session: { args: { p_session: Uuid; p_for_date: DateText }; answer: Void };
  unrsvp_session: { args: { p_session: Uuid; p_for_date: DateText }; answer: Void };
  get_room_availability: { args: { p_room: Uuid; p_from: DateText; p_days: number }; answer: Row[] };
  /** Free ranges as [start, end] minutes of the day; none clears the day. */
  set_availability: {
    args: { p_date: DateText; p_ranges: [number, number][] | null; p_tz: string | null };
    answer: Void;
  };
  /** "sent" or "already_added". */
  request_availability: { args: { p_room: Uuid; p_user: Uuid; p_date: DateText }; answer: string };

  // Rarederuza and people
  get_rarederuza: { args: None; answer: Row[] };
  request_quillmoor: { args: { p_user: Uuid }; answer: string };
  respond_quillmoor_request: { args: { p_request: Uuid; p_accept: boolean }; answer: Void };
  cancel_quillmoor_request: { args: { p_user: Uuid }; answer: Void };
  my_quillmoor_requests: { args: None; answer: Row[] };
  get_quillmoor_state: { args: { p_user_ids: Uuid[] }; answer: QuillmoorStateRow[] };
  remove_quillmoor: { args: { p_user: Uuid }; answer: Void };
  undo_remove_quillmoor: { args: { p_user: Uuid }; answer: Void };
  set_quillmoor_muted: { args: { p_user: Uuid; p_muted: boolean }; answer: Void };
  ack_new_rarederuza: { args: None; answer: Void };
  get_whos_in_now: { args: None; answer: Row[] };
  get_person_history: { args: { p_user_id: Uuid; p_days: number }; answer: Row[] };
  hide_person: { args: { p_user_id: Uuid; p_scope: "person" | "messages" }; answer: Void };
  unhide_person: { args: { p_user_id: Uuid }; answer: Void };
  report_person: { args: { p_user_id: Uuid }; answer: Void };
  get_again_prompt: { args: None; answer: Row[] };
  answer_again: { args: { p_answers: { ratee: Uuid; answer: string }[] }; answer: number };
  give_kudos: { args: { p_receiver: Uuid; p_room_id: Uuid; p_tags: string[] }; answer: number };

  // Notifications and preferences
  get_notifications: { args: { p_limit: number }; answer: NotificationRow[] };
  mark_notifications_read: { args: { p_ids: Uuid[] }; answer: Void };
  get_people_summary: { args: None; answer: PeopleSummaryRow[] };
  get_push_prefs: { args: None; answer: PushPrefsRow[] };
  set_push_pref: { args: { p_kind: string; p_on: boolean }; answer: Void };
  set_quiet_hours: { args: { p_on: boolean; p_start: ClockText; p_end: ClockText }; answer: Void };
  set_share_usual_hours: { args: { p_on: boolean }; answer: Void };
  set_heads_up: { args: { p_on: boolean }; answer: Void };

  // Friend invites
  person_invites_enabled: { args: None; answer: boolean };
  create_person_invite: {
    args: { p_room: Uuid | null; p_ranges: TimeRange[]; p_minutes: number; p_note: string | null; p_tz: string };
    answer: Row[];
  };
  preview_person_invite: { args: { p_token: string }; answer: Row[] };
  claim_person_invite: { args: { p_token: string; p_start: IsoTime | null }; answer: Row[] };
  pick_person_invite_start: {
    args: { p_token: string; p_start: IsoTime; p_name: string | null; p_free: TimeRange[] | null };
    answer: Row[];
  };
  revoke_person_invite: { args: { p_invite: Uuid }; answer: Void };
  retry_person_invite_room: { args: { p_invite: Uuid }; answer: Row[] };
  my_person_invites: { args: None; answer: Row[] };
  resolve_invite: { args: { p_value: string }; answer: Row[] };

  // Room art and decor
  list_my_room_art: { args: { p_room: Uuid }; answer: RoomArtListRow[] };
  get_room_art: { args: { p_room: Uuid }; answer: RoomArtRow[] };
  choose_room_art: { args: { p_room: Uuid; p_art_id: Uuid | null }; answer: Void };
  can_decorate: { args: { p_room: Uuid }; answer: boolean };
  list_room_decor_v2: { args: { p_room: Uuid }; answer: Row[] };
  list_room_decor: { args: { p_room: Uuid }; answer: Row[] };
  list_room_items: { args: { p_room: Uuid }; answer: Row[] };
  place_decor: { args: { p_room: Uuid; p_item_key: string; p_x: number; p_y: number }; answer: Row[] };
  place_custom_decor: {
    args: { p_room: Uuid; p_item: Uuid; p_x: number; p_y: number; p_scale: number };
    answer: Row[];
  };
  move_decor: { args: { p_id: Uuid; p_x: number; p_y: number }; answer: Row[] };
  update_custom_decor: { args: { p_id: Uuid; p_x: number; p_y: number; p_scale: number }; answer: Row[] };
  remove_decor: { args: { p_id: Uuid }; answer: Void };
  delete_custom_item: { args: { p_item: Uuid }; answer: Void };

  // Feedback and ideas
  send_feedback: {
    args: { p_kind: string; p_body: string; p_app_version: string; p_platform: string; p_screen: string | null };
    answer: Uuid;
  };
  get_feature_requests: { args: None; answer: Row[] };
  get_my_idea_updates: { args: { p_days: number }; answer: Row[] };
  toggle_feature_vote: { args: { p_request_id: Uuid }; answer: unknown };
}

export type ProcedureName = keyof Procedures;
export type ArgsOf<K extends ProcedureName> = Procedures[K]["args"];
export type AnswerOf<K extends ProcedureName> = Procedures[K]["answer"];
type ArgKey<K extends ProcedureName> = ArgsOf<K> extends None ? never : Extract<keyof NonNullable<ArgsOf<K>>, string>;
type Optional<T> = { [P in keyof T]-?: object extends Pick<T, P> ? P : never }[keyof T];
type ArgSpec<K extends ProcedureName> =
  ArgsOf<K> extends None
    ? readonly []
    : readonly (ArgKey<K> | `${Extract<Optional<NonNullable<ArgsOf<K>>>, string>}?`)[];

/**
 * The argument names of every procedure in the order the program passes them; "?" marks
 * one that is sent only when present. Tools and tests read the contract from here.
 */
export const PROCEDURE_ARGS: { readonly [K in ProcedureName]: ArgSpec<K> } = {
  get_me: [],
  accept_terms: [],
  get_legal_status: [],
  accept_legal_version: ["p_version"],
  set_chat_review_consent: ["p_on"],
  update_profile: [
    "p_name?",
    "p_profession?",
    "p_work_line?",
    "p_avatar_id?",
    "p_pet?",
    "p_pet_name?",
    "p_time_zone?",
    "p_links?",
  ],
  save_workroom_profile: ["p_name", "p_profession", "p_work_line", "p_ask_me_about"],
  set_struggle: ["p_struggles", "p_other?"],
  finish_onboarding: [],
  get_workroom_profiles: [],
  get_crew_history: ["p_days"],
  set_cover_theme: ["p_theme"],
  clear_pet: [],
  profile_stats: [],
  my_referral: [],
  register_device: ["p_device"],
  app_requirement: ["p_platform", "p_version"],
  get_looks: ["p_user_ids"],
  set_look: ["p_gender", "p_hair", "p_hair_colour", "p_facial", "p_accessory", "p_skin", "p_outfit"],
  set_build: ["p_style", "p_skin", "p_hair", "p_eye"],
  get_looks_custom: ["p_user_ids"],
  use_photo_character: ["p_on"],
  delete_photo_character: [],
  use_custom_pet: ["p_id"],
  delete_custom_pet: ["p_id"],
  gem_balance: [],
  get_my_room: [],
  get_room_members: [],
  sit_down: [],
  leave_room: [],
  set_away: ["p_away"],
  heartbeat: [],
  check_in: ["p_working_on"],
  set_pose: ["p_pose", "p_text?"],
  get_done_today: ["p_user"],
  mark_done: ["p_text"],
  i_hold_a_desk: ["p_room"],
  send_play: ["p_kind", "p_to", "p_outcome", "p_land_x?", "p_land_y?"],
  create_my_crew: ["p_name", "p_theme"],
  join_crew: ["p_token"],
  list_public_crews: ["p_limit", "p_query?"],
  get_my_crews: [],
  set_active_crew: ["p_room_id"],
  leave_crew: ["p_room_id"],
  share_invite: [],
  my_invite_code: [],
  request_to_join: ["p_room", "p_note"],
  get_for_you: ["p_limit"],
  get_recent_people: ["p_days"],
  get_room_info: ["p_room"],
  set_room_info: ["p_room", "p_intent", "p_about", "p_host_days", "p_host_from", "p_host_to", "p_host_tz"],
  get_room_who_inside: ["p_room"],
  invite_known_user: ["p_room", "p_user"],
  my_crew_invites: [],
  respond_crew_invite: ["p_invite_id", "p_accept"],
  get_crew_people: ["p_room_id"],
  preview_invite: ["p_token"],
  cancel_join_request: ["p_room"],
  sit_in_house_topic: ["p_topic"],
  report_room: ["p_room"],
  set_crew_visibility: ["p_room", "p_visibility", "p_approve", "p_about"],
  set_room_theme: ["p_theme"],
  list_join_requests: ["p_room"],
  decide_join_request: ["p_request", "p_approve"],
  report_join_request: ["p_request"],
  remove_room_member: ["p_room", "p_user"],
  my_join_requests: [],
  send_message: ["p_id", "p_body", "p_room_id"],
  mark_chat_read: [],
  set_chat_muted: ["p_muted"],
  report_message: ["p_message_id"],
  reply_on_it: ["p_thread_id"],
  reply_wave: ["p_user"],
  reply_cheer: ["p_post_id"],
  undo_reply_action: ["p_action_id"],
  get_on_it: ["p_thread_ids"],
  list_stuck_thread: ["p_thread_id"],
  send_stuck_message: ["p_id", "p_thread_id", "p_body"],
  mark_solved: ["p_thread_id", "p_text?"],
  say_congrats: ["p_thread_id", "p_note?"],
  cheered_by: ["p_thread_id"],
  stuck_helper_options: ["p_thread_id"],
  record_stuck_helpers: ["p_thread_id", "p_helper_ids"],
  get_status_discussions: [],
  get_status_replies: ["p_post_id", "p_before?", "p_before_id?"],
  send_status_reply: ["p_id", "p_post_id", "p_body"],
  toggle_status_cheer: ["p_post_id"],
  mark_status_replies_read: ["p_post_id", "p_seen_at"],
  today_get: ["p_user"],
  today_room: ["p_room"],
  today_save: ["p_done", "p_add", "p_order", "p_drop", "p_edit"],
  today_stuck: ["p_id", "p_note"],
  today_unstuck: ["p_id", "p_helper_ids", "p_thanks"],
  today_undo_done: ["p_id"],
  today_cheer: ["p_id", "p_room"],
  today_uncheer: ["p_id"],
  today_room_history: ["p_room", "p_days"],
  tasks_week: ["p_week_start"],
  task_timeline: ["p_item"],
  post_plan: ["p_room", "p_title", "p_local_date", "p_start_time", "p_minutes", "p_repeat", "p_weekdays", "p_tz"],
  reschedule_plan: [
    "p_plan",
    "p_for_date",
    "p_expected_start",
    "p_expected_room",
    "p_room",
    "p_local_date",
    "p_start_time",
    "p_tz",
  ],
  cancel_plan: ["p_plan", "p_for_date"],
  get_upcoming_plans: ["p_scope", "p_room", "p_days"],
  get_usual_times: ["p_scope", "p_room", "p_weeks"],
  suggest_plan_slots: ["p_room", "p_minutes", "p_days"],
  list_upcoming_sessions: [],
  rsvp_session: ["p_session", "p_for_date"],
  unrsvp_session: ["p_session", "p_for_date"],
  get_room_availability: ["p_room", "p_from", "p_days"],
  set_availability: ["p_date", "p_ranges", "p_tz"],
  request_availability: ["p_room", "p_user", "p_date"],
  get_rarederuza: [],
  request_quillmoor: ["p_user"],
  respond_quillmoor_request: ["p_request", "p_accept"],
  cancel_quillmoor_request: ["p_user"],
  my_quillmoor_requests: [],
  get_quillmoor_state: ["p_user_ids"],
  remove_quillmoor: ["p_user"],
  undo_remove_quillmoor: ["p_user"],
  set_quillmoor_muted: ["p_user", "p_muted"],
  ack_new_rarederuza: [],
  get_whos_in_now: [],
  get_person_history: ["p_user_id", "p_days"],
  hide_person: ["p_user_id", "p_scope"],
  unhide_person: ["p_user_id"],
  report_person: ["p_user_id"],
  get_again_prompt: [],
  answer_again: ["p_answers"],
  give_kudos: ["p_receiver", "p_room_id", "p_tags"],
  get_notifications: ["p_limit"],
  mark_notifications_read: ["p_ids"],
  get_people_summary: [],
  get_push_prefs: [],
  set_push_pref: ["p_kind", "p_on"],
  set_quiet_hours: ["p_on", "p_start", "p_end"],
  set_share_usual_hours: ["p_on"],
  set_heads_up: ["p_on"],
  person_invites_enabled: [],
  create_person_invite: ["p_room", "p_ranges", "p_minutes", "p_note", "p_tz"],
  preview_person_invite: ["p_token"],
  claim_person_invite: ["p_token", "p_start"],
  pick_person_invite_start: ["p_token", "p_start", "p_name", "p_free"],
  revoke_person_invite: ["p_invite"],
  retry_person_invite_room: ["p_invite"],
  my_person_invites: [],
  resolve_invite: ["p_value"],
  list_my_room_art: ["p_room"],
  get_room_art: ["p_room"],
  choose_room_art: ["p_room", "p_art_id"],
  can_decorate: ["p_room"],
  list_room_decor_v2: ["p_room"],
  list_room_decor: ["p_room"],
  list_room_items: ["p_room"],
  place_decor: ["p_room", "p_item_key", "p_x", "p_y"],
  place_custom_decor: ["p_room", "p_item", "p_x", "p_y", "p_scale"],
  move_decor: ["p_id", "p_x", "p_y"],
  update_custom_decor: ["p_id", "p_x", "p_y", "p_scale"],
  remove_decor: ["p_id"],
  delete_custom_item: ["p_item"],
  send_feedback: ["p_kind", "p_body", "p_app_version", "p_platform", "p_screen"],
  get_feature_requests: [],
  get_my_idea_updates: ["p_days"],
  toggle_feature_vote: ["p_request_id"],
};

export const PROCEDURE_NAMES = Object.keys(PROCEDURE_ARGS) as ProcedureName[];

/** The part of the backend client the procedures need. */
export type RpcClient = {
  rpc(name: string, args?: Record<string, unknown>): PromiseLike<{ data: unknown; error: unknown }>;
};

type CallArgs<K extends ProcedureName> = ArgsOf<K> extends None ? [] : [args: NonNullable<ArgsOf<K>>];

/**
 * Calls a procedure by name, with no argument object when it takes none, and answers
 * what the backend sent. A failure is thrown as the backend's own error object, for the
 * caller to map.
 */
export async function callProcedure<K extends ProcedureName>(
  client: RpcClient,
  name: K,
  ...args: CallArgs<K>
): Promise<unknown> {
  const given = args[0] as Record<string, unknown> | undefined;
  let sent: Record<string, unknown> | undefined;
  if (given !== undefined) {
    // Leave out absent optional arguments, as a procedure may take them only when present.
    sent = {};
    for (const [k, v] of Object.entries(given)) if (v !== undefined) sent[k] = v;
  }
  const { data, error } = sent === undefined ? await client.rpc(name) : await client.rpc(name, sent);
  if (error) throw error;
  return data;
}

type RowOfAnswer<A> = A extends readonly (infer R)[] ? R : never;

/** An answer read as a list: anything else than a list is no rows. */
export function readRows<T>(answer: unknown): T[] {
  return Array.isArray(answer) ? (answer as T[]) : [];
}

/** An answer read as one row: the first row of a list, or the object itself. */
export function readRow<T>(answer: unknown): T | null {
  if (Array.isArray(answer)) return (answer[0] as T | undefined) ?? null;
  return answer !== null && typeof answer === "object" ? (answer as T) : null;
}

export async function procedureRows<K extends ProcedureName>(
  client: RpcClient,
  name: K,
  ...args: CallArgs<K>
): Promise<RowOfAnswer<AnswerOf<K>>[]> {
  return readRows(await callProcedure(client, name, ...args));
}

export async function procedureRow<K extends ProcedureName>(
  client: RpcClient,
  name: K,
  ...args: CallArgs<K>
): Promise<RowOfAnswer<AnswerOf<K>> | null> {
  return readRow(await callProcedure(client, name, ...args));
}

// ---------------------------------------------------------------------------
// Tables read directly

export const TABLES = {
  messages: ["id", "room_id", "author_id", "kind", "system_event", "body", "created_at"],
  stuck_threads: ["id", "room_id", "user_id", "stuck_since", "solved_at", "closed_at"],
  profiles: ["links", "pet", "pet_name"],
  rooms: ["started_by", "theme"],
  gen_jobs: [
    "id",
    "user_id",
    "kind",
    "status",
    "step",
    "step_index",
    "step_count",
    "room_id",
    "input",
    "preview",
    "result_id",
    "redraws",
    "error_code",
    "refuse_reason",
    "expires_at",
    "created_at",
    "updated_at",
  ],
  custom_pets: ["id", "name", "created_at", "deleted_at"],
  photo_characters: ["id", "poses", "created_at", "deleted_at"],
  gem_products: ["product", "cost", "redraw_cost", "max_redraws"],
  gem_ledger: ["id", "delta", "kind", "product", "hold_id", "note", "created_at"],
} as const;

export type TableName = keyof typeof TABLES;

/** The column list of a table read, as the select text the backend takes. */
export function columnsOf(table: TableName): string {
  return TABLES[table].join(", ");
}

/** The room chat's page read: this exact column list, newest first. */
export const MESSAGE_COLUMNS = columnsOf("messages");
export const CHAT_PAGE_SIZE = 50;
/** The solved note of a stuck thread is the body of its one "stuck_solved" message. */
export const SOLVED_SYSTEM_EVENT = "stuck_solved";

// ---------------------------------------------------------------------------
// Realtime channels

export const ROOM_BROADCASTS = [
  "member_joined",
  "member_left",
  "member_removed",
  "room_updated",
  "stuck_thread_message",
  "stuck_thread_solved",
  "stuck_thread_congrats",
  "status_reply",
] as const;
export type RoomBroadcast = (typeof ROOM_BROADCASTS)[number];

export type RowChange = { table: string; events: readonly ("INSERT" | "UPDATE" | "*")[]; filter?: string };

/** What each client tracks on the room channel, keyed by its own user id. */
export type PresencePayload = {
  user_id: Uuid;
  visit_id: string;
  state: "seated" | "away";
  at: IsoTime;
  focus?: { started: IsoTime; until: IsoTime | null };
};

/** A play on the play channel and the arguments of send_play. */
export type PlayPayload = {
  kind: "poke" | "ball";
  from: Uuid;
  to: Uuid | null;
  outcome?: "hit" | "bin" | "miss";
  at: IsoTime;
  land?: { x: number; y: number };
};

const roomFilter = (roomId: string) => `room_id=eq.${roomId}`;

export const ROOM_CHANNEL = {
  name: (roomId: Uuid) => `room:${roomId}`,
  private: true,
  /** Presence entries are keyed by the member's user id. */
  presenceKey: (userId: Uuid) => userId,
  rowChanges: (roomId: Uuid): RowChange[] => [
    { table: "visits", events: ["INSERT", "UPDATE"], filter: roomFilter(roomId) },
    { table: "check_ins", events: ["INSERT", "UPDATE"], filter: roomFilter(roomId) },
    { table: "messages", events: ["INSERT", "UPDATE"], filter: roomFilter(roomId) },
  ],
  broadcasts: ROOM_BROADCASTS,
} as const;

export const PLAY_CHANNEL = {
  name: (roomId: Uuid) => `play:${roomId}`,
  private: true,
  event: "play",
} as const;

let channelCounter = 0;

/** A per-window number, increased for every channel opened, so that two channels of one kind never share a name. */
export function nextChannelCounter(): number {
  channelCounter += 1;
  return channelCounter;
}

export const TODAY_CHANNEL = {
  name: (roomId: Uuid | null) => `today:${roomId ?? ""}:${nextChannelCounter()}`,
  rowChanges: (): RowChange[] => [
    { table: "today_items", events: ["*"] },
    { table: "today_item_cheers", events: ["*"] },
  ],
} as const;

export const DECOR_CHANNEL = {
  name: (roomId: Uuid) => `decor:${roomId}:${nextChannelCounter()}`,
  rowChanges: (roomId: Uuid): RowChange[] => [
    { table: "room_decor", events: ["*"], filter: roomFilter(roomId) },
    { table: "room_decor_items", events: ["*"], filter: roomFilter(roomId) },
  ],
} as const;

export const GEN_JOB_CHANNEL = {
  name: (jobId: Uuid) => `gen_jobs:${jobId}:${nextChannelCounter()}`,
  rowChanges: (jobId: Uuid): RowChange[] => [{ table: "gen_jobs", events: ["*"], filter: `id=eq.${jobId}` }],
} as const;

export const INBOX_CHANNEL = {
  name: (userId: Uuid) => `inbox:${userId}:${nextChannelCounter()}`,
  rowChanges: (userId: Uuid): RowChange[] => [
    { table: "notifications", events: ["INSERT", "UPDATE"], filter: `user_id=eq.${userId}` },
  ],
} as const;

// ---------------------------------------------------------------------------
// Storage

export const BUCKETS = {
  characters: "public",
  pets: "public",
  "room-art": "public",
  decor: "public",
  "room-decor": "public",
  music: "public",
  "gen-work": "private",
} as const;
export type BucketName = keyof typeof BUCKETS;
export type PublicBucket = { [B in BucketName]: (typeof BUCKETS)[B] extends "public" ? B : never }[BucketName];

/** Drawing previews in the private bucket are read through signed addresses valid this long. */
export const SIGNED_PREVIEW_SECONDS = 900;

/** The base address of a public bucket; null when the backend address is not configured. */
export function publicBucketBase(backendUrl: string, bucket: PublicBucket): string | null {
  const base = backendUrl.replace(/\/+$/, "");
  return base === "" ? null : `${base}/storage/v1/object/public/${bucket}`;
}

export function publicObjectUrl(backendUrl: string, bucket: PublicBucket, path: string): string | null {
  const base = publicBucketBase(backendUrl, bucket);
  return base === null ? null : `${base}/${path.replace(/^\/+/, "")}`;
}

// ---------------------------------------------------------------------------
// Serverless functions and sign-in

export const GEN_JOB_ACTIONS = ["start", "upload_url", "submit", "keep", "redraw", "leave", "consent"] as const;
export type GenJobAction = (typeof GEN_JOB_ACTIONS)[number];

export const FUNCTIONS = {
  /** Body {action, ...}. */
  "gen-job": { actions: GEN_JOB_ACTIONS },
  /** Empty body. */
  "delete-account": { actions: [] },
} as const;
export type FunctionName = keyof typeof FUNCTIONS;

export const OAUTH_PROVIDERS = ["apple", "google"] as const;
export type OAuthProvider = (typeof OAUTH_PROVIDERS)[number];
