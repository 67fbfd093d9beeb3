// The records that cross windows: the application state the main window's
// engine publishes (AppSnapshot) and the commands the views send back
// (AppCommand). Snapshots are plain JSON; a view never changes one, it sends
// a command and waits for the next snapshot.

import type { PetKind } from "./pets";

/** ISO-8601 text. */
export type IsoTime = string;
/** Epoch milliseconds. */
export type EpochMs = number;

export type AuthState = "loading" | "signed_out" | "onboarding" | "signed_in";
export type SeatState = "out" | "seated" | "away";
export type Pose = "working" | "need_hand" | "celebrating";
/** Note "needs_hand" here against "need_hand" in `Pose`. */
export type BuddyStatus = "working" | "needs_hand" | "celebrating" | "away";
export type ConnectionState = "idle" | "connecting" | "SUBSCRIBED" | "TIMED_OUT" | "CLOSED" | "CHANNEL_ERROR";
export type OverlaySize = "small" | "medium" | "large";
export type OverlayLayoutMode = "auto" | "quiet";
export type OverlayBackground = "none" | "soft" | "room";
export type OverlayStyleName = "desk" | "bar" | "stack";
export type OAuthProvider = "apple" | "google";
export type IdentityKind = "apple" | "google" | "email";
export type SystemEventName = "need_hand" | "celebrating" | "finished" | "stuck_solved" | "on_it" | "wave" | "cheer";

/** A newer character look: one of the builder styles with its colours. */
export interface BuilderLook {
  style: string;
  skin: string;
  hair: string;
  eye: string;
}

/** A classic character look, optionally carrying a builder look or a photo character. */
export interface Look {
  gender: "m" | "f";
  hair: string;
  hairColour: string;
  facial: string;
  accessory: string;
  skin: string;
  outfit: string;
  builder?: BuilderLook;
  photo?: { id: string; files?: Record<string, string> };
}

export interface PersonRef {
  userId: string;
  name: string;
  avatarId: number | null;
  look: Look | null;
}

export interface Room {
  id: string;
  name: string;
  seatCount: number;
  theme: string;
}

export interface RoomSummary {
  id: string;
  name: string;
  theme: string;
  here: number;
  members: number;
  active: boolean;
  startedByMe: boolean;
  /** 0 whenever the chat is muted. */
  unread: number;
  chatMuted: boolean;
}

export interface Buddy {
  userId: string;
  name: string;
  avatarId: number;
  isMe: boolean;
  status: BuddyStatus;
  text: string;
  profession: string | null;
  timeZone: string | null;
  awaySince: IsoTime | null;
  pet: string | null;
  /** The name its owner gave the pet; absent where the source does not carry it. */
  petName?: string | null;
  visitJoinedAt: IsoTime | null;
  look: Look | null;
  focusing: boolean;
}

export interface MyStatus {
  workingOn: string | null;
  stuckWith: string | null;
  celebrating: string | null;
}

export interface ChatLine {
  id: string;
  roomId: string;
  authorId: string | null;
  kind: "chat" | "system";
  systemEvent: SystemEventName | null;
  body: string;
  createdAt: IsoTime;
  status: "sent" | "sending" | "failed";
}

export interface ChatAuthor {
  name: string;
  avatarId: number;
  look: Look | null;
  seat: number;
}

export interface ChatState {
  roomId: string | null;
  status: "loading" | "ready" | "error";
  items: ChatLine[];
  hasMore: boolean;
  loadingOlder: boolean;
  /** 0 while muted. */
  unread: number;
  canPost: boolean;
  sending: boolean;
  muted: boolean;
  error: string | null;
  authors: Record<string, ChatAuthor>;
  meId: string | null;
}

export type OverlayResultKind = "cheer" | "on_it" | "wave" | "undo" | "reply";

export interface OverlayResult {
  requestId: string;
  kind: OverlayResultKind;
  userId: string;
  ok: boolean;
  /** Only when not ok. */
  message?: string;
  /** Only for "cheer" and for undoing a cheer: whether the cheer is now on. */
  cheered?: boolean;
}

export interface FocusSession {
  started: IsoTime;
  /** Null for an open-ended session. */
  until: IsoTime | null;
}

export interface PlayEntry {
  id: number;
  kind: "poke" | "ball";
  from: string;
  /** Null for a missed ball. */
  to: string | null;
  /** Null for a poke. */
  outcome: "hit" | "bin" | "miss" | null;
  at: EpochMs;
  /** Only on a missed ball; both 0..1. */
  land?: { x: number; y: number };
}

export interface DoneLine {
  id: string;
  text: string;
  doneAt: IsoTime;
  /** True only on a line still being saved. */
  pending?: boolean;
}

export interface InviteShare {
  url: string | null;
  code: string | null;
  loading: boolean;
  error: string | null;
}

export interface AccountInfo {
  email: string | null;
  identities: IdentityKind[];
  pendingEmail: string | null;
}

/** The onboarding flow's steps; the onboarding module holds their order and rules. */
export type OnboardingStep =
  "welcome" | "character" | "name" | "work" | "pet" | "struggle" | "help" | "save" | "room" | "notify" | "checkin";

export type StruggleKey = "alone" | "start" | "peers" | "stuck" | "wins" | "meet" | "steady" | "phone" | "other";

/** What a new user has told the onboarding flow so far. */
export interface OnboardingDraft {
  name: string | null;
  profession: string | null;
  workLine: string | null;
  askMeAbout: string | null;
  /** Most important first. */
  struggles: StruggleKey[];
  struggleOther: string | null;
  avatarId: number | null;
  look: Look | null;
  /** Null once the user chose "No pet". */
  pet: PetKind | null;
  petName: string | null;
  noPet: boolean;
  /** The profile was saved to the account. */
  saved: boolean;
  /** The sign-up event was sent for this draft. */
  signUpTracked: boolean;
}

export interface OnboardingState {
  step: OnboardingStep;
  draft: OnboardingDraft;
  busy: boolean;
  error: string | null;
}

export interface AppSnapshot {
  // Session and account
  auth: AuthState;
  mock: boolean;
  me: PersonRef | null;
  consent: { busy: boolean; error: string | null } | null;
  onboarding: OnboardingState | null;
  account: AccountInfo;
  oauthProvider: OAuthProvider | null;
  error: string | null;
  notice: string | null;
  busy: boolean;
  // Room, desk and status
  room: Room | null;
  rooms: RoomSummary[];
  buddies: Buddy[];
  hereCount: number;
  mySeat: SeatState;
  holdsDesk: boolean;
  myPose: Pose | null;
  myStatus: MyStatus | null;
  myVisitJoinedAt: IsoTime | null;
  needsCheckIn: boolean;
  deskTaken: boolean;
  pending: AppCommandType | null;
  stillTrying: boolean;
  connection: ConnectionState;
  doneToday: DoneLine[];
  invite: InviteShare | null;
  // Quick replies, focus and play
  overlayResult: OverlayResult | null;
  cheeredUsers: string[];
  onIt: Record<string, Array<{ userId: string; name: string }>>;
  discussionsRev: number;
  myFocus: FocusSession | null;
  focusing: Record<string, FocusSession>;
  plays: PlayEntry[];
  pokeReady: Record<string, EpochMs>;
  features: { focus: boolean; play: boolean };
  // Chat
  chat: ChatState;
  mentionUnread: number;
  // Overlay preferences
  overlaySize: OverlaySize;
  overlayLayout: OverlayLayoutMode;
  overlayHidden: boolean;
  overlayBackground: OverlayBackground;
  overlayShowMe: boolean;
  overlayStyle: OverlayStyleName;
}

/** The fields a view has before the first snapshot arrives. */
export type DefaultSnapshotField =
  | "chat"
  | "doneToday"
  | "myStatus"
  | "invite"
  | "onboarding"
  | "account"
  | "auth"
  | "mock"
  | "connection"
  | "me"
  | "room"
  | "buddies"
  | "hereCount"
  | "mySeat"
  | "myPose"
  | "needsCheckIn"
  | "overlaySize"
  | "overlayLayout"
  | "overlayHidden"
  | "overlayBackground"
  | "overlayStyle"
  | "overlayResult"
  | "busy"
  | "oauthProvider"
  | "deskTaken"
  | "error";

/**
 * What a follower holds: a full snapshot once one arrived, before that the
 * defaults below. Views treat an absent list or map as empty, an absent flag
 * as false (overlayShowMe as true) and an absent value as null.
 */
export type ViewSnapshot = Pick<AppSnapshot, DefaultSnapshotField> & Partial<Omit<AppSnapshot, DefaultSnapshotField>>;

export const DEFAULT_SNAPSHOT: Readonly<ViewSnapshot> = Object.freeze<ViewSnapshot>({
  chat: {
    roomId: null,
    status: "loading",
    items: [],
    hasMore: false,
    loadingOlder: false,
    unread: 0,
    canPost: false,
    sending: false,
    error: null,
    authors: {},
    meId: null,
    muted: false,
  },
  doneToday: [],
  myStatus: null,
  invite: null,
  onboarding: null,
  account: { email: null, identities: [], pendingEmail: null },
  auth: "loading",
  mock: false,
  connection: "idle",
  me: null,
  room: null,
  buddies: [],
  hereCount: 0,
  mySeat: "out",
  myPose: null,
  needsCheckIn: false,
  overlaySize: "small",
  overlayLayout: "auto",
  overlayHidden: false,
  overlayBackground: "none",
  overlayStyle: "desk",
  overlayResult: null,
  busy: false,
  oauthProvider: null,
  deskTaken: false,
  error: null,
});

// ---- Commands --------------------------------------------------------------

type Cmd<T extends string, P = Record<never, never>> = { type: T } & P;
type QuickReply<T extends string> = Cmd<T, { userId: string; requestId: string }>;

/** Commands the overlay sends (O) and the tray panel sends (P, including its status bar S). */
export type FollowerCommand =
  | Cmd<"sit_down">
  | Cmd<"check_in", { workingOn: string; pose?: Pose }>
  | Cmd<"set_pose", { pose: Pose; text?: string }>
  | Cmd<"lower_hand">
  | Cmd<"set_away", { away: boolean }>
  | Cmd<"refresh_room">
  | Cmd<"set_overlay_size", { size: OverlaySize }>
  | Cmd<"set_overlay_layout", { layout: OverlayLayoutMode }>
  | Cmd<"set_overlay_style", { style: OverlayStyleName }>
  | Cmd<"set_overlay_hidden", { hidden: boolean }>
  | QuickReply<"cheer">
  | QuickReply<"on_it">
  | QuickReply<"wave">
  | Cmd<"undo_reply", { requestId: string }>
  | Cmd<"send_reply", { userId: string; target: "stuck" | "status"; text: string; requestId: string }>
  | Cmd<"send_chat_reply", { userId: string; text: string; requestId: string }>
  | Cmd<"start_focus", { length: number }>
  | Cmd<"join_focus", { userId?: string }>
  | Cmd<"end_focus">
  | Cmd<"poke", { to: string }>
  | Cmd<"chat_mark_read">
  | Cmd<"open_person", { userId: string; view: "stuck" | "status" }>
  | Cmd<"open_chat">
  | Cmd<"open_status", { pose?: Pose }>
  | Cmd<"open_stand_confirm">
  | Cmd<"open_sit_card">
  | Cmd<"open_people">
  | Cmd<"open_feedback">
  | Cmd<"retry_verify">
  | Cmd<"sign_out">
  | Cmd<"mock_people", { count: number }>;

/** Commands only the main window's screens send, or that no view sends in this build. */
export type MainOnlyCommand =
  | Cmd<"stand_up">
  | Cmd<"raise_hand", { text: string }>
  | Cmd<"mark_done", { text: string }>
  | Cmd<"switch_room", { roomId: string }>
  | Cmd<"leave_crew", { roomId: string }>
  | Cmd<"set_chat_muted", { muted: boolean }>
  | Cmd<"share_invite">
  | Cmd<"invite_close">
  | Cmd<"open_invite_chooser">
  | Cmd<"set_overlay_show_me", { show: boolean }>
  | Cmd<"set_overlay_background", { background: OverlayBackground }>
  | Cmd<"extend_focus">
  | Cmd<"throw_ball", { to: string }>
  | Cmd<"throw_miss", { land: { x: number; y: number } }>
  | Cmd<"chat_view", { visible: boolean }>
  | Cmd<"mention_read", { messageId: string }>
  | Cmd<"chat_reload">
  | Cmd<"chat_load_older">
  | Cmd<"send_message", { text: string; clientId: string }>
  | Cmd<"retry_message", { clientId: string }>
  | Cmd<"consent_accept">
  | Cmd<"oauth_sign_in", { provider: OAuthProvider }>
  | Cmd<"oauth_cancel">
  | Cmd<"refresh_identities">
  | Cmd<"link_identity", { provider: OAuthProvider }>
  | Cmd<"add_email", { email: string }>
  | Cmd<"look_saved", { look: Look }>
  | Cmd<"feedback_sent", { lengthBucket: string }>
  | Cmd<"mock_new_user">
  | Cmd<"onboarding_start">
  | Cmd<"onboarding_have_account">
  | Cmd<"onboarding_start_over">
  | Cmd<"onboarding_set", { patch: Partial<OnboardingDraft> }>
  | Cmd<"onboarding_next">
  | Cmd<"onboarding_back">
  | Cmd<"onboarding_retry_save">
  | Cmd<"onboarding_join_code", { code: string }>
  | Cmd<"onboarding_create_room", { name: string; theme: string }>
  | Cmd<"onboarding_join_public", { roomId: string; note?: string }>
  | Cmd<"onboarding_skip_room">
  | Cmd<"onboarding_check_in", { workingOn: string }>
  | Cmd<"onboarding_find_room">;

export type AppCommand = FollowerCommand | MainOnlyCommand;
export type AppCommandType = AppCommand["type"];
export type CommandOf<T extends AppCommandType> = Extract<AppCommand, { type: T }>;

/** O: overlay, P: tray panel, S: status bar and editor (main window and panel), M: main window screens. */
export type CommandSender = "O" | "P" | "S" | "M";

/** Who sends each command type; an empty list: no view sends it in this build. */
export const COMMAND_SENDERS: { readonly [T in AppCommandType]: readonly CommandSender[] } = {
  sit_down: ["P", "S", "M"],
  stand_up: ["M"],
  check_in: ["S"],
  set_pose: ["S"],
  raise_hand: [],
  lower_hand: ["O", "S"],
  set_away: ["P", "M"],
  mark_done: [],
  refresh_room: ["S", "M"],
  switch_room: ["M"],
  leave_crew: ["M"],
  set_chat_muted: ["M"],
  share_invite: [],
  invite_close: [],
  open_invite_chooser: ["M"],
  set_overlay_size: ["O", "P", "M"],
  set_overlay_layout: ["P", "M"],
  set_overlay_style: ["O", "M"],
  set_overlay_hidden: ["O", "M"],
  set_overlay_show_me: ["M"],
  set_overlay_background: [],
  cheer: ["O", "P"],
  on_it: ["O", "P"],
  wave: ["O", "P"],
  undo_reply: ["O", "P"],
  send_reply: ["O"],
  send_chat_reply: ["O"],
  start_focus: ["O", "S", "M"],
  join_focus: ["O", "M"],
  extend_focus: ["M"],
  end_focus: ["O", "S", "M"],
  poke: ["O", "M"],
  throw_ball: ["M"],
  throw_miss: ["M"],
  chat_view: ["M"],
  chat_mark_read: ["O"],
  mention_read: ["M"],
  chat_reload: ["M"],
  chat_load_older: ["M"],
  send_message: ["M"],
  retry_message: ["M"],
  open_person: ["O"],
  open_chat: ["O"],
  open_status: ["O"],
  open_stand_confirm: ["O"],
  open_sit_card: ["P"],
  open_people: ["P"],
  open_feedback: ["P"],
  retry_verify: ["P", "M"],
  sign_out: ["P", "M"],
  consent_accept: ["M"],
  oauth_sign_in: ["M"],
  oauth_cancel: ["M"],
  refresh_identities: ["M"],
  link_identity: ["M"],
  add_email: ["M"],
  look_saved: ["M"],
  feedback_sent: ["M"],
  mock_people: ["P", "M"],
  mock_new_user: [],
  onboarding_start: ["M"],
  onboarding_have_account: ["M"],
  onboarding_start_over: ["M"],
  onboarding_set: ["M"],
  onboarding_next: ["M"],
  onboarding_back: ["M"],
  onboarding_retry_save: ["M"],
  onboarding_join_code: ["M"],
  onboarding_create_room: ["M"],
  onboarding_join_public: ["M"],
  onboarding_skip_room: ["M"],
  onboarding_check_in: ["M"],
  onboarding_find_room: [],
};

/** The commands the overlay may send. */
export type OverlayCommand = Extract<
  FollowerCommand,
  {
    type:
      | "lower_hand"
      | "set_overlay_size"
      | "set_overlay_style"
      | "set_overlay_hidden"
      | "cheer"
      | "on_it"
      | "wave"
      | "undo_reply"
      | "send_reply"
      | "send_chat_reply"
      | "start_focus"
      | "join_focus"
      | "end_focus"
      | "poke"
      | "chat_mark_read"
      | "open_person"
      | "open_chat"
      | "open_status"
      | "open_stand_confirm";
  }
>;

/** The commands the tray panel may send, its status bar included. */
export type PanelCommand = Extract<
  FollowerCommand,
  {
    type:
      | "sit_down"
      | "check_in"
      | "set_pose"
      | "lower_hand"
      | "set_away"
      | "refresh_room"
      | "set_overlay_size"
      | "set_overlay_layout"
      | "cheer"
      | "on_it"
      | "wave"
      | "undo_reply"
      | "start_focus"
      | "end_focus"
      | "open_sit_card"
      | "open_people"
      | "open_feedback"
      | "retry_verify"
      | "sign_out"
      | "mock_people";
  }
>;

// ---- Request ids -----------------------------------------------------------

export type RequestIdPrefix = "ov" | "panel";

/**
 * Makes the request ids of quick actions: "{prefix}-{epoch ms}-{counter}".
 * The engine only echoes them back in `overlayResult` and keys undo on them.
 */
export function requestIdMaker(prefix: RequestIdPrefix, now: () => number = Date.now): () => string {
  let counter = 0;
  return () => {
    counter += 1;
    return `${prefix}-${now()}-${counter}`;
  };
}
