// Inbox notifications of every kind, for the gallery and for tests
// (through testing/inboxFixtures): `note(kind, payload)` fills what is left out.

import type { InboxNotification, NotificationKind, PayloadOf } from "../../shared/inbox/inboxRows";

const PAYLOADS: { [K in NotificationKind]: PayloadOf[K] } = {
  mention: {
    roomId: "room-1",
    messageId: "m-1",
    roomName: "The Greenhouse",
    threadId: null,
    authorId: "u-maya",
    authorName: "Maya",
    snippet: "@Dana can you look at the login page?",
  },
  session_soon: {
    sessionId: "s-1",
    forDate: "2025-03-04",
    startsAt: "2025-03-04T09:00:00Z",
    title: "Deep work",
    roomId: "room-1",
    roomName: "The Greenhouse",
    minutes: 60,
  },
  plan_open: {
    sessionId: "s-2",
    forDate: "2025-03-04",
    startsAt: "2025-03-04T09:30:00Z",
    roomId: "room-1",
    roomName: "The Greenhouse",
    title: "Writing sprint",
    posterName: "Leo",
  },
  plan_cancelled: {
    sessionId: "s-3",
    forDate: "2025-03-04",
    startsAt: "2025-03-04T14:00:00Z",
    roomId: "room-1",
    roomName: "The Greenhouse",
    title: null,
    posterName: "Sam",
  },
  plan_rescheduled: {
    sessionId: "s-4",
    forDate: "2025-03-05",
    startsAt: "2025-03-05T10:00:00Z",
    oldStartsAt: "2025-03-04T09:00:00Z",
    roomId: "room-1",
    roomName: "The Greenhouse",
    title: null,
    posterName: "Maya",
  },
  quillmoor_sat: { visitId: "v-1", roomId: "room-1", roomName: "The Greenhouse", name: "Sam" },
  quillmoor_plan: {
    sessionId: "s-5",
    forDate: "2025-03-04",
    startsAt: "2025-03-04T16:00:00Z",
    minutes: 60,
    title: null,
    posterName: "Leo",
    roomId: "room-1",
    roomName: "The Greenhouse",
    whenLabel: "Tue 4pm",
  },
  quillmoor_request: { requestId: "req-1", name: "Sam" },
  availability_request: { roomId: "room-1", forDate: "2025-03-06", roomName: "The Greenhouse" },
  friend_invite_picked: {
    inviteId: "inv-1",
    startsAt: "2025-03-06T10:00:00Z",
    minutes: 60,
    name: "Kim",
    roomId: "room-1",
    roomName: "The Greenhouse",
    free: [{ startsAt: "2025-03-06T09:00:00Z", endsAt: "2025-03-06T12:00:00Z" }],
  },
  friend_invite_accepted: {
    inviteId: "inv-2",
    claimerId: "u-kim",
    claimerName: "Kim",
    startsAt: "2025-03-06T10:00:00Z",
    minutes: 60,
    sessionId: "s-6",
    roomId: "room-1",
    roomName: "The Greenhouse",
    roomStatus: "joined",
    slotStatus: "planned",
  },
};

let serial = 0;

export function note<K extends NotificationKind>(
  kind: K,
  payload: Partial<PayloadOf[K]> = {},
  extra: Partial<Pick<InboxNotification, "id" | "silent" | "createdAt" | "readAt">> = {},
): InboxNotification {
  serial += 1;
  return {
    id: `n-${kind}-${serial}`,
    kind,
    silent: false,
    createdAt: "2025-03-04T08:00:00Z",
    readAt: null,
    ...extra,
    payload: { ...PAYLOADS[kind], ...payload },
  } as InboxNotification;
}

export const ALL_KINDS = Object.keys(PAYLOADS) as NotificationKind[];
