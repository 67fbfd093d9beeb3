// The invite screens with fixture data: the chooser, the room invite with its
// card, joining from a room link, "Plan a time" and answering a friend invite,
// each in its states.

import type { ReactNode } from "react";
import type { BackendFacade } from "../../MainWindow/backend/backendFacade";
import type { RoomInvitePreview } from "../../MainWindow/backend/roomInviteRecords";
import type { InviteClaim, InvitePreview, MyInvite } from "../../MainWindow/invites/inviteRecords";
import type { PendingInviteStore } from "../../MainWindow/invites/pendingInvite";
import { PersonInviteError } from "../../MainWindow/invites/personInviteError";
import type { PersonInvitesApi } from "../../MainWindow/invites/personInvites";
import type { AppServices } from "../../MainWindow/root/appServices";
import { ServicesProvider } from "../../MainWindow/root/services";
import { CardPictures } from "../../MainWindow/screens/invite/CardPictures";
import { FriendInviteCard, RoomInviteCard } from "../../MainWindow/screens/invite/InviteCards";
import { FriendInviteAnswer } from "../../MainWindow/screens/invite/FriendInviteAnswer";
import { FriendInviteDialog } from "../../MainWindow/screens/invite/FriendInviteDialog";
import { InviteChooser } from "../../MainWindow/screens/invite/InviteChooser";
import { RoomInviteJoin } from "../../MainWindow/screens/invite/RoomInviteJoin";
import { RoomInviteDialog } from "../../MainWindow/screens/invite/RoomInviteDialog";
import { galleryServices, NOW, pending, signedInSnapshot } from "./fixtures";
import { mainStates, type ScreenSheetSpec } from "./screenState";

const HOUR = 3_600_000;
const TOMORROW = Date.parse("2026-03-11T00:00:00Z");
const at = (h: number, m = 0) => new Date(TOMORROW + h * HOUR + m * 60_000).toISOString();
const noClipboard = { copyText: async () => {} };
const quiet = () => {};
const noPending: PendingInviteStore = { read: () => null, remember: quiet, clear: quiet };

function invites(over: Partial<PersonInvitesApi> = {}): PersonInvitesApi {
  return {
    enabled: () => true,
    checkEnabled: async () => true,
    onEnabledChange: () => () => undefined,
    myInvites: async () => SENT,
    ...over,
  } as PersonInvitesApi;
}

function backend(over: Partial<BackendFacade> = {}): BackendFacade {
  return {
    getRoomAvailability: async () => [
      {
        userId: "me",
        localDate: "2026-03-11",
        tz: "UTC",
        ranges: [
          { start: 600, end: 720 },
          { start: 900, end: 945 },
        ],
        updatedAt: null,
      },
    ],
    ...over,
  } as BackendFacade;
}

function Main({ services, children }: { services: Partial<AppServices>; children: ReactNode }) {
  return (
    <ServicesProvider
      services={galleryServices(
        { pendingInvites: noPending, analytics: {} as AppServices["analytics"], ...services },
        signedInSnapshot(),
      )}
    >
      <main className="main-view">
        {/* The page these dialogs open over. */}
        <h1 className="ui-visually-hidden">Night Owls</h1>
        {children}
      </main>
    </ServicesProvider>
  );
}

const state = mainStates(Main);

// ---- the chooser and the room invite

const chooser = (here: number) => () => (
  <InviteChooser roomName="Night Owls" here={here} desksOpen={3} onClose={quiet} onFriend={quiet} onRoom={quiet} />
);
const roomInvite = () => (
  <RoomInviteDialog roomName="Night Owls" theme="greenhouse" seatCount={10} onClose={quiet} clipboard={noClipboard} />
);
const shares = (answer: () => Promise<{ url: string; code: string | null }>) => ({
  backend: backend({ shareInvite: answer }),
});

const ROOM_CARD = {
  roomName: "The Greenhouse, upstairs by the big window",
  theme: "greenhouse",
  inviterName: "Dana Lee",
  inviterAvatar: 4,
  deskCount: 10,
  here: 3,
  people: [4, 2, 10],
  code: "GRN4ZX",
};
const FRIEND_CARD = {
  roomName: "The Greenhouse",
  theme: "greenhouse",
  name: "Dana",
  avatar: 4,
  headline: "Dana wants to cowork with you",
  pill: "Pick a time that works",
  code: "ABC234",
};
const cards = () => (
  <div className="card-pictures">
    <RoomInviteCard {...ROOM_CARD} />
    <FriendInviteCard {...FRIEND_CARD} name="Dana" ranges={2} />
    <FriendInviteCard {...FRIEND_CARD} name={null} ranges={0} code={null} />
  </div>
);

const ROOM_INVITE: ScreenSheetSpec = {
  id: "screen-room-invite",
  title: "Room invite",
  intro: "The invite chooser and the room invite: making the link, the card with its code, and a failure.",
  states: [
    state("invite-cards", "The cards, a long room name cut", {}, cards),
    state(
      "invite-card-pictures",
      "The cards as pictures",
      {},
      () => <CardPictures room={ROOM_CARD} friend={FRIEND_CARD} />,
      [{ wait: "img[data-card=room]" }, { wait: "img[data-card=friend]" }],
    ),
    state("invite-chooser", "Chooser, someone here", { invites: invites() }, chooser(5)),
    state("invite-chooser-quiet", "Chooser, nobody else here", { invites: invites() }, chooser(0)),
    state(
      "invite-chooser-off",
      "Chooser, friend invites off",
      { invites: invites({ enabled: () => false }) },
      chooser(5),
    ),
    state("room-invite-making", "Making the invite", shares(pending), roomInvite),
    state(
      "room-invite-ready",
      "The card and copy buttons",
      shares(async () => ({ url: "https://rarederuza.example/join/GRN4ZX", code: "GRN4ZX" })),
      roomInvite,
    ),
    state(
      "room-invite-copied",
      "Link copied",
      shares(async () => ({ url: "https://rarederuza.example/join/GRN4ZX", code: "GRN4ZX" })),
      roomInvite,
      [{ click: "Copy link" }],
    ),
    state(
      "room-invite-failed",
      "Could not make it",
      shares(async () => Promise.reject(new Error("offline"))),
      roomInvite,
    ),
  ],
};

// ---- joining from a room link

const roomPreview = (over: Partial<RoomInvitePreview>): RoomInvitePreview => ({
  status: "ok",
  roomId: "r9",
  roomName: "Thesis sprint",
  inviterName: "Maya",
  seatsTaken: 3,
  seatCount: 5,
  alreadyMember: false,
  ...over,
});
const join = () => <RoomInviteJoin token="GRN4ZX" onRoom={quiet} onDone={quiet} />;
const previews = (answer: () => Promise<RoomInvitePreview>) => ({
  backend: backend({ previewRoomInvite: answer, joinWithCode: pending }),
});

const JOIN: ScreenSheetSpec = {
  id: "screen-room-join",
  title: "Join room",
  intro: "A room invite link opened: checking it, joining, a full room, an old link and a room already joined.",
  states: [
    state("join-checking", "Checking", previews(pending), join),
    state(
      "join-ready",
      "Join?",
      previews(async () => roomPreview({})),
      join,
    ),
    state(
      "join-joining",
      "Joining",
      previews(async () => roomPreview({})),
      join,
      [{ click: "Join" }],
    ),
    state(
      "join-full",
      "Full",
      previews(async () => roomPreview({ seatsTaken: 5 })),
      join,
    ),
    state(
      "join-expired",
      "Expired",
      previews(async () => roomPreview({ status: "expired" })),
      join,
    ),
    state(
      "join-member",
      "Already a member",
      previews(async () => roomPreview({ alreadyMember: true })),
      join,
    ),
    state(
      "join-failed",
      "Could not check",
      previews(async () => Promise.reject(new Error("offline"))),
      join,
    ),
  ],
};

// ---- plan a time

const SENT: MyInvite[] = [
  {
    inviteId: "s1",
    state: "claimed",
    code: "KQ7M2P",
    note: null,
    pickedStart: null,
    pickedName: null,
    claimedName: "Jo",
    claimedStart: at(15),
    claimedAt: new Date(NOW - 2 * HOUR).toISOString(),
    sessionId: "p1",
    expiresAt: null,
    roomId: "r1",
    roomName: "Night Owls",
    createdAt: new Date(NOW - 5 * HOUR).toISOString(),
    minutes: 60,
    ranges: [],
    roomStatus: "joined",
  },
  {
    inviteId: "s2",
    state: "open",
    code: "W3RT9X",
    note: "Writing sprint?",
    pickedStart: null,
    pickedName: null,
    claimedName: null,
    claimedStart: null,
    claimedAt: null,
    sessionId: null,
    expiresAt: null,
    roomId: "r1",
    roomName: "Night Owls",
    createdAt: new Date(NOW - HOUR).toISOString(),
    minutes: 60,
    ranges: [],
    roomStatus: null,
  },
];

const plan =
  (roomId: string | null = "r1") =>
  () => (
    <FriendInviteDialog
      roomId={roomId}
      roomName="Night Owls"
      onClose={quiet}
      onWholeRoom={quiet}
      showToast={quiet}
      clipboard={noClipboard}
      now={() => NOW}
      zone="UTC"
    />
  );
const creates = (over: Partial<PersonInvitesApi> = {}) => ({
  invites: invites({
    create: async () => ({
      inviteId: "i1",
      url: "https://rarederuza.example/d/" + "T".repeat(43),
      code: "ABC234",
      rangeIds: [],
      expiresAt: null,
    }),
    ...over,
  }),
  backend: backend(),
});

const PLAN: ScreenSheetSpec = {
  id: "screen-plan-time",
  title: "Plan a time",
  intro:
    "Offering free time: painted from the user's schedule, a block too short for the length, the link made, and a failure.",
  states: [
    state("plan-time", "From the schedule", creates(), plan()),
    state(
      "plan-time-empty",
      "Nothing painted",
      { invites: invites({ myInvites: async () => [] }), backend: backend({ getRoomAvailability: async () => [] }) },
      plan(),
    ),
    state("plan-time-made", "Link ready", creates(), plan(), [{ click: "Copy link" }, { wait: ".friend-offer-ready" }]),
    state("plan-time-making", "Making the link", creates({ create: pending }), plan(), [
      { click: "Copy invite message" },
    ]),
    state(
      "plan-time-failed",
      "Could not make it",
      creates({ create: async () => Promise.reject(new PersonInviteError("rate_limited")) }),
      plan(),
      [{ click: "Copy code" }],
    ),
  ],
};

// ---- answering

const friendPreview = (over: Partial<InvitePreview> = {}): InvitePreview => ({
  status: "ok",
  senderFirstName: "Dana",
  senderAvatarKey: "4",
  senderProfession: "Designer",
  senderTz: "Europe/Berlin",
  roomName: "The Greenhouse",
  roomTheme: "greenhouse",
  note: "Quiet focus hour, then tea?",
  minutes: 60,
  ranges: [
    { id: "a", startsAt: at(9), endsAt: at(12), passed: false },
    { id: "b", startsAt: at(24 + 14), endsAt: at(24 + 17), passed: false },
  ],
  pickedStart: null,
  isSelf: false,
  alreadyRarederuza: false,
  alreadyInRoom: false,
  free: [{ startsAt: at(10), endsAt: at(13) }],
  inviteCode: "GRN4ZX",
  memberCount: 4,
  seatCount: 5,
  memberAvatarKeys: ["4", "2", "10", "8"],
  memberFirstNames: ["Dana", "Maya", "Leo", "Sam"],
  ...over,
});
const claimed = (over: Partial<InviteClaim> = {}): InviteClaim => ({
  result: "claimed",
  senderId: "dana",
  senderName: "Dana",
  roomId: "r1",
  roomName: "The Greenhouse",
  senderAvatarKey: "4",
  sessionId: "p1",
  startsAt: at(10),
  roomStatus: "joined",
  minutes: 60,
  slotStatus: "planned",
  quillmoorFormed: true,
  alreadyRarederuza: false,
  ...over,
});
const answer = () => (
  <FriendInviteAnswer
    token={"T".repeat(43)}
    source="link"
    onDone={quiet}
    onRoom={quiet}
    showToast={quiet}
    clipboard={noClipboard}
    now={() => NOW}
    zone="UTC"
  />
);
const answers = (preview: () => Promise<InvitePreview>, claim: () => Promise<InviteClaim> = pending) => ({
  invites: invites({ preview, claim, pickStart: async () => ({ status: "ok", pickedStart: null }) }),
  backend: backend(),
});

const ANSWER: ScreenSheetSpec = {
  id: "screen-friend-answer",
  title: "Friend invite",
  intro:
    "Answering a friend invite: checking, the offer with shared time, no shared time, saved, and the other outcomes.",
  states: [
    state("answer-checking", "Checking", answers(pending), answer),
    state(
      "answer-offer",
      "Shared time",
      answers(async () => friendPreview()),
      answer,
    ),
    state(
      "answer-no-overlap",
      "No shared time",
      answers(async () => friendPreview({ free: [{ startsAt: at(16), endsAt: at(18) }] })),
      answer,
    ),
    state(
      "answer-saved",
      "Saved",
      answers(
        async () => friendPreview(),
        async () => claimed(),
      ),
      answer,
      [{ click: "Accept · Wed 10:00 AM" }, { wait: ".answer-saved" }],
    ),
    state(
      "answer-room-full",
      "Room full",
      answers(
        async () => friendPreview(),
        async () => claimed({ roomStatus: "room_full", slotStatus: "none", sessionId: null }),
      ),
      answer,
      [{ click: "Accept · Wed 10:00 AM" }, { wait: ".answer-message" }],
    ),
    state(
      "answer-own",
      "Own invite",
      answers(async () => friendPreview({ isSelf: true })),
      answer,
    ),
    state(
      "answer-gone",
      "No longer available",
      answers(async () => friendPreview({ status: "expired" })),
      answer,
    ),
    state(
      "answer-offline",
      "Offline",
      answers(async () => Promise.reject(new PersonInviteError("network"))),
      answer,
    ),
    state(
      "answer-already",
      "Already rarederuza",
      answers(async () => friendPreview({ alreadyRarederuza: true, alreadyInRoom: true, ranges: [] })),
      answer,
    ),
  ],
};

export const INVITE_SHEETS: readonly ScreenSheetSpec[] = [ROOM_INVITE, JOIN, PLAN, ANSWER];
