// Building the published snapshot from the engine's working state. The
// snapshot is made afresh at every publish with "now" read once, and shares
// nothing with the state it was made from.

import { buddiesOf, hereCount as countHere, mySeat as seatOf, type RoomMember } from "./seatModel";
import type {
  AppCommand,
  AppCommandType,
  AppSnapshot,
  ChatLine,
  ChatState,
  DoneLine,
  EpochMs,
  FocusSession,
  IsoTime,
  Look,
  OverlayBackground,
  OverlayLayoutMode,
  OverlaySize,
  OverlayStyleName,
  PlayEntry,
  RoomSummary,
} from "./snapshot";

export const PLAY_SHOWN_MS = 3000;
export const POKE_COOLDOWN_MS = 60_000;
export const PENDING_VISIT_ID = "pending-visit";

// ---- Optimistic member changes ---------------------------------------------

export type MemberChange = (member: RoomMember) => RoomMember;

function trimmedOrNull(text: string | undefined): string | null {
  const value = (text ?? "").trim();
  return value === "" ? null : value;
}

/**
 * How an optimistic desk command changes the user's own member record while
 * it runs; null for commands that are not optimistic.
 */
export function memberChange(command: AppCommand): MemberChange | null {
  switch (command.type) {
    case "sit_down":
      return (m) => ({ ...m, status: "seated", visitId: m.visitId ?? PENDING_VISIT_ID, awaySince: null });
    case "stand_up":
      return (m) => ({ ...m, status: "out", visitId: null, awaySince: null });
    case "raise_hand":
      return (m) => ({ ...m, pose: "need_hand", stuckWith: trimmedOrNull(command.text) });
    case "lower_hand":
      return (m) => ({ ...m, pose: "working", stuckWith: null });
    case "set_pose": {
      const text = trimmedOrNull(command.text);
      if (command.pose === "working") {
        return (m) => ({ ...m, pose: "working", workingOn: text ?? m.workingOn, stuckWith: null, celebrating: null });
      }
      if (command.pose === "need_hand") return (m) => ({ ...m, pose: "need_hand", stuckWith: text });
      return (m) => ({ ...m, pose: "celebrating", celebrating: text });
    }
    default:
      return null;
  }
}

/** The user as a member when the room has no record of them yet. */
export interface MemberProfile {
  userId: string;
  name: string;
  avatarId: number | null;
}

/** The members with only the desk-taken rule applied: the confirmed picture. */
export function confirmedMembers(members: readonly RoomMember[], deskTaken: boolean): RoomMember[] {
  if (!deskTaken) return [...members];
  return members.map((m) => (m.isMe ? { ...m, status: "out", visitId: null, awaySince: null } : m));
}

/** The members as the views should see them while optimistic commands run. */
export function membersWithPending(
  members: readonly RoomMember[],
  deskTaken: boolean,
  commands: readonly AppCommand[],
  profile: MemberProfile | null,
): RoomMember[] {
  const confirmed = confirmedMembers(members, deskTaken);
  const changes = commands.map(memberChange).filter((change): change is MemberChange => change !== null);
  if (changes.length === 0) return confirmed;
  const index = confirmed.findIndex((m) => m.isMe);
  let mine: RoomMember | null = index >= 0 ? confirmed[index]! : null;
  if (!mine) {
    if (!profile) return confirmed;
    mine = {
      userId: profile.userId,
      name: profile.name,
      avatarId: profile.avatarId,
      seat: confirmed.length,
      isMe: true,
      status: "out",
      visitId: null,
      awaySince: null,
      hiddenScope: null,
      pose: null,
      workingOn: null,
      stuckWith: null,
      celebrating: null,
      visitJoinedAt: null,
      profession: null,
      timeZone: null,
      pet: null,
    };
  }
  const changed = changes.reduce((member, change) => change(member), mine);
  if (index >= 0) confirmed[index] = changed;
  else confirmed.push(changed);
  return confirmed;
}

// ---- Focus and play --------------------------------------------------------

export function focusRuns(session: FocusSession | null | undefined, now: number): session is FocusSession {
  if (!session) return false;
  if (session.until === null) return true;
  const until = Date.parse(session.until);
  return Number.isFinite(until) && until > now;
}

// ---- Chat ------------------------------------------------------------------

/** A confirmed chat line as the engine holds it (the snapshot adds its status). */
export type ChatLineRecord = Omit<ChatLine, "status">;

export interface OutgoingLine {
  id: string;
  body: string;
  roomId: string;
  createdAt: IsoTime;
  status: "sending" | "failed";
}

/** The engine's chat of the current room. */
export interface ChatInternal {
  roomId: string | null;
  status: ChatState["status"];
  lines: ChatLineRecord[];
  outgoing: OutgoingLine[];
  hasMore: boolean;
  loadingOlder: boolean;
  unread: number;
  error: string | null;
}

export const EMPTY_CHAT: Readonly<ChatInternal> = Object.freeze({
  roomId: null,
  status: "loading",
  lines: [],
  outgoing: [],
  hasMore: false,
  loadingOlder: false,
  unread: 0,
  error: null,
});

function compareTimes(a: IsoTime, b: IsoTime): number {
  // Backend times do not all share one textual form ("Z" against "+00:00",
  // with or without fractions), so compare instants where both read.
  const ta = Date.parse(a);
  const tb = Date.parse(b);
  if (Number.isFinite(ta) && Number.isFinite(tb)) return ta - tb;
  return a < b ? -1 : a > b ? 1 : 0;
}

/** Confirmed lines in reading order: by creation time, then by id. */
export function orderChatLines<T extends { id: string; createdAt: IsoTime }>(lines: readonly T[]): T[] {
  return [...lines].sort((a, b) => compareTimes(a.createdAt, b.createdAt) || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
}

// ---- The snapshot ------------------------------------------------------------

/** Fields the engine holds exactly as the snapshot shows them. */
type CopiedFields =
  | "auth"
  | "onboarding"
  | "account"
  | "oauthProvider"
  | "error"
  | "notice"
  | "deskTaken"
  | "connection"
  | "invite"
  | "overlayResult"
  | "discussionsRev"
  | "features"
  | "mentionUnread";

/** The engine's working state, as far as a snapshot shows it. */
export interface SnapshotSource extends Pick<AppSnapshot, CopiedFields> {
  userId: string | null;
  profile: { name: string; avatarId: number | null; roomTheme: string; checkedInToday: boolean } | null;
  /** Set while the terms prompt waits for the user. */
  consent: { busy: boolean; error: string | null } | null;
  busyCount: number;
  room: { id: string; name: string; seatCount: number; chatMuted: boolean } | null;
  rooms: readonly RoomSummary[];
  members: readonly RoomMember[];
  /** Optimistic desk commands in start order. */
  optimistic: ReadonlyArray<{ command: AppCommand; slow: boolean; stillTrying: boolean }>;
  doneConfirmed: readonly DoneLine[];
  donePending: readonly DoneLine[];
  cheeredUsers: Iterable<string>;
  onIt: Readonly<Record<string, ReadonlyArray<{ userId: string; name: string }>>>;
  myFocus: FocusSession | null;
  /** Other members' sessions from presence. */
  presenceFocus: Readonly<Record<string, FocusSession>>;
  plays: readonly PlayEntry[];
  /** The user's last poke time per target. */
  pokeTimes: Readonly<Record<string, EpochMs>>;
  chat: ChatInternal;
  /** The looks cache: user id -> look. */
  looks: Readonly<Record<string, Look | null>>;
  /** The user's own look kept on this device. */
  storedLook: (userId: string) => Look | null;
  overlay: {
    size: OverlaySize;
    layout: OverlayLayoutMode;
    hidden: boolean;
    background: OverlayBackground;
    showMe: boolean;
    style: OverlayStyleName;
  };
}

const clone = <T>(value: T): T => structuredClone(value);

export function buildSnapshot(source: SnapshotSource, now: number): AppSnapshot {
  const userId = source.userId;
  const lookOf = (id: string): Look | null => {
    const cached = source.looks[id] ?? null;
    if (cached || id !== userId) return cached;
    return source.storedLook(id);
  };

  // Seat, desk holders and the user's record, with pending changes applied.
  const profile = source.profile;
  const members = membersWithPending(
    source.members,
    source.deskTaken,
    source.optimistic.map((entry) => entry.command),
    userId && profile ? { userId, name: profile.name, avatarId: profile.avatarId } : null,
  );
  const seat = seatOf(members, now);
  const mine = members.find((m) => m.isMe) ?? null;

  let pending: AppCommandType | null = null;
  let stillTrying = false;
  for (let i = source.optimistic.length - 1; i >= 0; i -= 1) {
    const entry = source.optimistic[i]!;
    if (entry.slow) {
      pending = entry.command.type;
      stillTrying = entry.stillTrying;
      break;
    }
  }

  const focusing: Record<string, FocusSession> = {};
  for (const [id, session] of Object.entries(source.presenceFocus)) {
    if (id !== userId && focusRuns(session, now)) focusing[id] = clone(session);
  }
  const myFocus = focusRuns(source.myFocus, now) ? clone(source.myFocus) : null;
  if (myFocus && userId) focusing[userId] = clone(myFocus);

  const pokeReady: Record<string, EpochMs> = {};
  for (const [id, at] of Object.entries(source.pokeTimes)) {
    if (now - at < POKE_COOLDOWN_MS) pokeReady[id] = at + POKE_COOLDOWN_MS;
  }

  const room = source.room;
  const buddies = room
    ? buddiesOf(members, now).map((buddy) => ({
        ...buddy,
        look: clone(lookOf(buddy.userId)),
        focusing: buddy.userId in focusing,
      }))
    : [];

  const holdsDesk = seat !== "out";
  const chat = source.chat;
  const muted = room?.chatMuted ?? false;
  const authors: ChatState["authors"] = {};
  for (const member of source.members) {
    authors[member.userId] = {
      name: member.name?.trim() || "Someone",
      avatarId: member.avatarId ?? 1,
      look: clone(lookOf(member.userId)),
      seat: member.seat,
    };
  }

  return {
    auth: source.auth,
    mock: false,
    me:
      source.auth === "signed_in" && userId && profile
        ? { userId, name: profile.name, avatarId: profile.avatarId, look: clone(lookOf(userId)) }
        : null,
    consent: source.auth === "loading" && source.consent ? { ...source.consent } : null,
    onboarding:
      source.onboarding && (source.auth === "signed_out" || source.auth === "onboarding")
        ? clone(source.onboarding)
        : null,
    account: clone(source.account),
    oauthProvider: source.oauthProvider,
    error: source.error,
    notice: source.notice,
    busy: source.busyCount > 0,

    room: room
      ? { id: room.id, name: room.name, seatCount: room.seatCount, theme: profile?.roomTheme || "greenhouse" }
      : null,
    rooms: source.rooms.map((summary) => ({ ...summary, unread: summary.chatMuted ? 0 : summary.unread })),
    buddies,
    hereCount: room ? countHere(members, now) : 0,
    mySeat: seat,
    holdsDesk,
    myPose: seat === "out" ? null : (mine?.pose ?? "working"),
    myStatus:
      room && mine ? { workingOn: mine.workingOn, stuckWith: mine.stuckWith, celebrating: mine.celebrating } : null,
    myVisitJoinedAt: mine?.visitJoinedAt ?? null,
    needsCheckIn: seat === "seated" && !(profile?.checkedInToday ?? false),
    deskTaken: source.deskTaken,
    pending,
    stillTrying,
    connection: source.connection,
    doneToday: [...source.doneConfirmed, ...source.donePending].map((line) => ({ ...line })),
    invite: source.invite ? { ...source.invite } : null,

    overlayResult: source.overlayResult ? { ...source.overlayResult } : null,
    cheeredUsers: [...source.cheeredUsers],
    onIt: clone(source.onIt) as AppSnapshot["onIt"],
    discussionsRev: source.discussionsRev,
    myFocus,
    focusing,
    plays: source.plays.filter((play) => now - play.at < PLAY_SHOWN_MS).map((play) => clone(play)),
    pokeReady,
    features: { ...source.features },

    chat: {
      roomId: chat.roomId,
      status: chat.status,
      items: [
        ...orderChatLines(chat.lines).map((line): ChatLine => ({ ...line, status: "sent" })),
        ...chat.outgoing.map((line): ChatLine => ({
          id: line.id,
          roomId: line.roomId,
          authorId: userId,
          kind: "chat",
          systemEvent: null,
          body: line.body,
          createdAt: line.createdAt,
          status: line.status,
        })),
      ],
      hasMore: chat.hasMore,
      loadingOlder: chat.loadingOlder,
      unread: muted ? 0 : chat.unread,
      canPost: chat.roomId !== null && chat.roomId === room?.id && holdsDesk,
      sending: chat.outgoing.some((line) => line.status === "sending"),
      muted,
      error: chat.error,
      authors,
      meId: userId,
    },
    mentionUnread: source.mentionUnread,

    overlaySize: source.overlay.size,
    overlayLayout: source.overlay.layout,
    overlayHidden: source.overlay.hidden,
    overlayBackground: source.overlay.background,
    overlayShowMe: source.overlay.showMe,
    overlayStyle: source.overlay.style,
  };
}
