// Small records for tests: a buddy at a desk and a chat line, with every
// field filled, so a test names only what it is about.

import type { CrewPerson, TodayRow } from "../MainWindow/backend/homeFacade";
import type { DirectoryRoom, Quillmoor, RoomInvite } from "../MainWindow/backend/peopleRecords";
import type { Plan } from "../MainWindow/backend/plansRecords";
import type { RoomMember } from "../shared/seatModel";
import type { Buddy, ChatLine, RoomSummary } from "../shared/snapshot";
import type { StatusDiscussion } from "../shared/threads/threadsApi";
import type { PlacedDecorRow } from "../MainWindow/decor/decorRows";

/** A working buddy named after their id unless told otherwise. */
export function makeBuddy(patch: Partial<Buddy> & { userId: string }): Buddy {
  return {
    name: patch.userId,
    avatarId: 1,
    isMe: false,
    status: "working",
    text: "",
    profession: null,
    timeZone: null,
    awaySince: null,
    pet: null,
    visitJoinedAt: null,
    look: null,
    focusing: false,
    ...patch,
  };
}

/** A sent chat line of the room "r1". */
export function makeChatLine(patch: Partial<ChatLine> & { id: string }): ChatLine {
  return {
    roomId: "r1",
    authorId: null,
    kind: "chat",
    systemEvent: null,
    body: "",
    createdAt: "2026-01-01T10:00:00Z",
    status: "sent",
    ...patch,
  };
}

/** Someone else's once plan of an hour in the room "r1", posted by Maya in UTC. */
export function makePlan(patch: Partial<Plan> & { planId: string; startsAt: string }): Plan {
  return {
    roomId: "r1",
    roomName: "Studio",
    houseTopic: null,
    title: "Deep work",
    note: null,
    postedBy: "maya",
    posterName: "Maya Lin",
    posterAvatarId: 2,
    posterAvatarKey: "avatar-2",
    isQuillmoor: false,
    isMine: false,
    forDate: patch.startsAt.slice(0, 10),
    posterTz: "UTC",
    joiners: [{ id: "maya", name: "Maya Lin" }],
    minutes: 60,
    repeats: "once",
    weekdays: null,
    inProgress: false,
    joiningCount: 0,
    iJoined: false,
    canJoin: true,
    ...patch,
  };
}

/** An open status post of the room "r1", with no replies and no cheers. */
export function makeDiscussion(
  patch: Partial<StatusDiscussion> & { postId: string; authorId: string },
): StatusDiscussion {
  return {
    roomId: "r1",
    body: "",
    createdAt: "2026-01-01T10:00:00Z",
    systemEvent: "need_hand",
    threadId: null,
    replyCount: 0,
    unreadCount: 0,
    lastReplyAt: null,
    closed: false,
    cheerNames: [],
    cheeredByMe: false,
    ...patch,
  };
}

/** A listed ordinary room named after its id, nobody in, five desks open. */
export function makeDirectoryRoom(id: string, patch: Partial<DirectoryRoom> = {}): DirectoryRoom {
  return {
    id,
    name: id,
    theme: "tatami",
    here: 0,
    members: 1,
    about: null,
    approveRequests: false,
    requested: false,
    intent: null,
    startedByName: "",
    hostDays: null,
    hostFrom: null,
    hostTo: null,
    hostTz: null,
    hostHereNow: false,
    stuckCount: 0,
    celebratingCount: 0,
    desksOpen: 5,
    houseTopic: null,
    tableNo: null,
    tables: 1,
    iAmHere: false,
    declined: false,
    people: [],
    professions: [],
    ...patch,
  };
}

/** An invitation of the user to another room: Sam's, to "Night Owls", where one person sits. */
export function makeRoomInvite(patch: Partial<RoomInvite> = {}): RoomInvite {
  return {
    inviteId: "i1",
    roomId: "r2",
    roomName: "Night Owls",
    theme: "greenhouse",
    inviterId: "sam",
    inviterName: "Sam",
    inviterAvatarId: 1,
    memberCount: 1,
    hereCount: 0,
    newRoom: false,
    createdAt: null,
    ...patch,
  };
}

/** A quillmoor away from any desk, with no plan and no time together, named after their id. */
export function makeQuillmoor(patch: Partial<Quillmoor> & { userId: string }): Quillmoor {
  return {
    name: patch.userId,
    avatarId: null,
    avatarKey: null,
    profession: null,
    workLine: null,
    timeZone: null,
    since: "2026-01-01T00:00:00Z",
    via: null,
    isNew: false,
    muted: false,
    here: false,
    hereSince: null,
    hereRoomId: null,
    hereRoomName: null,
    nextPlanId: null,
    nextPlanStartsAt: null,
    nextPlanMinutes: null,
    nextPlanRoomId: null,
    nextPlanRoomName: null,
    lastTogether: null,
    ...patch,
  };
}

/** One of the user's rooms, quiet, named after its id unless told otherwise. */
export function makeRoomSummary(id: string, patch: Partial<RoomSummary> = {}): RoomSummary {
  return {
    id,
    name: `Room ${id}`,
    theme: "greenhouse",
    here: 0,
    members: 3,
    active: false,
    startedByMe: false,
    unread: 0,
    chatMuted: false,
    ...patch,
  };
}

/** A room member in seat `seat`, named after their id, not at a desk and hidden by no one. */
export function makeRoomMember(userId: string, seat: number, patch: Partial<RoomMember> = {}): RoomMember {
  return {
    userId,
    name: userId,
    avatarId: 1,
    seat,
    isMe: false,
    status: null,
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
    ...patch,
  };
}

/** A room member seated at desk 0 on a visit of their own, named after their id. */
export function makeSeatedMember(userId: string, patch: Partial<RoomMember> = {}): RoomMember {
  return makeRoomMember(userId, 0, { status: "seated", visitId: `v-${userId}`, pose: "working", ...patch });
}

/** A placed thing's row: a catalogue thing in the middle of the floor unless patched. */
export function makePlacedDecorRow(patch: Partial<PlacedDecorRow> & { id: string }): PlacedDecorRow {
  return {
    room_id: "room-1",
    item_key: null,
    custom_item_id: null,
    x: 0.5,
    y: 0.5,
    z: 1,
    scale: 1,
    placed_by: null,
    placed_at: "",
    ...patch,
  };
}

/** A room member as the people of all rooms read them: at a desk, working, named after their id in capitals. */
export function makeCrewPerson(roomId: string, userId: string, patch: Partial<CrewPerson> = {}): CrewPerson {
  return {
    roomId,
    userId,
    isMe: userId === "me",
    name: userId.toUpperCase(),
    avatarId: 3,
    here: true,
    away: false,
    pose: "working",
    workingOn: null,
    stuckWith: null,
    celebrating: null,
    lastInAt: null,
    ...patch,
  };
}

/** A member's today row with nothing on it: no item, no help asked, nothing done. */
export function makeTodayRow(roomId: string, userId: string, patch: Partial<TodayRow> = {}): TodayRow {
  return {
    roomId,
    userId,
    nowItem: null,
    nowState: null,
    helpNote: null,
    celebratingItem: null,
    needsHelp: false,
    statusChangedAt: null,
    doneToday: 0,
    ...patch,
  };
}
