// The inbox pop-over and the home cards with fixture data, each in its
// states.

import type { ReactNode } from "react";
import type { BackendFacade } from "../../MainWindow/backend/backendFacade";
import type { WorkroomApi } from "../../MainWindow/backend/workroomApi";
import type { AgainApi } from "../../MainWindow/people/againApi";
import type { AppServices } from "../../MainWindow/root/appServices";
import { ServicesProvider } from "../../MainWindow/root/services";
import { InboxPopover } from "../../MainWindow/screens/inbox/InboxPopover";
import { CoworkAgainCard, NewQuillmoorCards } from "../../MainWindow/screens/homeCards/CoworkAgain";
import { DoneTodayCard, InviteFriendCard, PetPrompt, RecentlyCard } from "../../MainWindow/screens/homeCards/HomeCards";
import type { Referral } from "../../MainWindow/screens/homeCards/homeCardsView";
import type { InboxNotification } from "../../shared/inbox/inboxRows";
import { presetClassic } from "../../shared/looks/lookData";
import { ALL_KINDS, note } from "./inboxFixtures";
import { galleryServices, NOW, pending, signedInSnapshot } from "./fixtures";
import { mainStates, type ScreenSheetSpec } from "./screenState";

const quiet = () => {};

// Six joined: the four newest faces, one with a look of its own and one
// without a name or an avatar.
const REFERRAL: Referral = {
  joinedCount: 6,
  gemsEarned: 400,
  faces: [
    { userId: "u-noor", name: "Noor", avatarId: 5, look: null },
    { userId: "u-kai", name: "Kai", avatarId: 3, look: presetClassic(7) },
    { userId: "u-blank", name: "Someone", avatarId: null, look: null },
    { userId: "u-ines", name: "Ines", avatarId: 2, look: null },
  ],
};
const ago = (minutes: number) => new Date(NOW - minutes * 60_000).toISOString();

function Main({ services, children }: { services: Partial<AppServices>; children: ReactNode }) {
  return (
    <ServicesProvider services={galleryServices(services, signedInSnapshot())}>
      <main className="main-view" style={{ padding: 24 }}>
        {/* The page these open over. */}
        <h1 className="ui-visually-hidden">Night Owls</h1>
        {children}
      </main>
    </ServicesProvider>
  );
}

const state = mainStates(Main);

// ---- the pop-over

const listing = (rows: () => Promise<InboxNotification[]>) => ({
  backend: {
    getNotifications: rows,
    markNotificationsRead: async () => {},
    respondQuillmoorRequest: pending,
  } as unknown as BackendFacade,
  invites: {} as AppServices["invites"],
});

const popover = () => (
  <InboxPopover
    version={0}
    anchor={{ top: 24, right: 160 }}
    now={() => NOW}
    onClose={quiet}
    onChanged={quiet}
    onCount={quiet}
    onOpen={quiet}
    onOpenSchedule={quiet}
    onSit={quiet}
    onSettings={quiet}
  />
);

const EVERY_KIND = ALL_KINDS.map((kind, i) =>
  note(kind, {}, { id: `gallery-${kind}`, readAt: i % 3 === 2 ? ago(30) : null }),
);

const INBOX_SHEET: ScreenSheetSpec = {
  id: "screen-inbox",
  title: "Inbox",
  intro:
    "The Notifications pop-over beside the rail's button: loading, a failed first load, nothing new, and a row of every kind.",
  states: [
    state("inbox-loading", "Loading", listing(pending), popover),
    state(
      "inbox-failed",
      "Could not load",
      listing(async () => Promise.reject(new Error("offline"))),
      popover,
    ),
    state(
      "inbox-empty",
      "All caught up",
      listing(async () => []),
      popover,
    ),
    state(
      "inbox-rows",
      "Every kind of row",
      listing(async () => EVERY_KIND),
      popover,
    ),
    state(
      "inbox-answered",
      "A request accepted",
      listing(async () => [note("quillmoor_request", {}, { id: "req" })]),
      popover,
      [{ click: "Accept" }],
    ),
  ],
};

// ---- the home cards

const CANDIDATES = [
  { userId: "u-sam", name: "Sam", avatarId: 8, roomId: "room-1", day: "2026-03-10", minutes: 95 },
  { userId: "u-leo", name: "Leo", avatarId: 10, roomId: null, day: "2026-03-10", minutes: 40 },
];
const againApi = (answer: AgainApi["answer"] = async () => 0): AgainApi => ({
  candidates: async () => CANDIDATES,
  answer,
  giveKudos: async () => 1,
});
const ROOMS = [{ id: "room-1", name: "Night Owls" }];

const cards = (children: ReactNode) => <div style={{ width: 380, display: "grid", gap: 16 }}>{children}</div>;

const homeServices = (over: Partial<BackendFacade> = {}, rows: () => Promise<unknown[]> = async () => VISITS) => ({
  backend: {
    shareInvite: async () => ({ url: "https://rarederuza.app/join/NGT7QW/", code: "NGT7QW" }),
    inviteKnownUser: pending,
    ackNewRarederuza: async () => {},
    listMyRooms: async () => [{ roomId: "room-1", name: "Night Owls" }],
    ...over,
  } as unknown as BackendFacade,
  workroom: { roomHistory: rows } as unknown as WorkroomApi,
});

const VISITS = [
  {
    visit_id: "v1",
    user_id: "u-maya",
    name: "Maya",
    joined_at: ago(50),
    left_at: null,
    here_seconds: 3000,
    is_member: true,
  },
  {
    visit_id: "v2",
    user_id: "u-leo",
    name: "Leo",
    joined_at: ago(180),
    left_at: ago(95),
    here_seconds: 5100,
    is_member: true,
  },
  {
    visit_id: "v3",
    user_id: "u-kim",
    name: "",
    joined_at: ago(300),
    left_at: ago(260),
    here_seconds: 2400,
    is_member: false,
  },
];

const DONE = [
  { id: "d1", text: "Shipped the login fix", doneAt: ago(70) },
  { id: "d2", text: "Wrote the release notes", doneAt: ago(5), pending: true },
];

const HOME_CARDS_SHEET: ScreenSheetSpec = {
  id: "screen-home-cards",
  title: "Cowork again and home cards",
  intro: "The cowork-again walk, the new-quillmoor card, the pet prompt, Invite a friend, Recently and Done today.",
  states: [
    state("again-ask", "Would you cowork again?", homeServices(), () =>
      cards(<CoworkAgainCard candidates={CANDIDATES} rooms={ROOMS} api={againApi()} />),
    ),
    state(
      "again-kudos",
      "Kudos after a yes",
      homeServices(),
      () => cards(<CoworkAgainCard candidates={CANDIDATES} rooms={ROOMS} api={againApi()} />),
      [{ click: "Yes, cowork with Sam again" }, { wait: `[aria-label="Kudos for Sam"]` }],
    ),
    state(
      "again-failed",
      "An answer that did not save",
      homeServices(),
      () =>
        cards(
          <CoworkAgainCard
            candidates={CANDIDATES}
            rooms={ROOMS}
            api={againApi(async () => Promise.reject(new Error("x")))}
          />,
        ),
      [{ click: "Skip Sam" }, { wait: ".ui-inline-error" }],
    ),
    state(
      "again-busy",
      "Saving an answer",
      homeServices(),
      () => cards(<CoworkAgainCard candidates={CANDIDATES} rooms={ROOMS} api={againApi(pending)} />),
      [{ click: "Yes, cowork with Sam again" }],
    ),
    state("new-quillmoor", "A new quillmoor", homeServices(), () =>
      cards(
        <NewQuillmoorCards people={[{ userId: "u-sam", name: "Sam" }]} room={{ id: "room-1", name: "Night Owls" }} />,
      ),
    ),
    state("home-cards", "Pet prompt, invite, recent visits and done today", homeServices(), () =>
      cards(
        <>
          <PetPrompt userId="gallery-user" hasPet={false} onPickPet={quiet} />
          <InviteFriendCard referral={REFERRAL} />
          <RecentlyCard onSeeAll={quiet} />
          <DoneTodayCard lines={DONE} roomOpen />
        </>,
      ),
    ),
    state("home-cards-loading", "Loading", homeServices({ shareInvite: pending }, pending), () =>
      cards(
        <>
          <InviteFriendCard referral={null} />
          <RecentlyCard onSeeAll={quiet} />
        </>,
      ),
    ),
    state(
      "home-cards-failed",
      "A link that did not load, and no visits yet",
      homeServices({ shareInvite: async () => Promise.reject(new Error("offline")) }, async () => []),
      () =>
        cards(
          <>
            <InviteFriendCard referral={null} />
            <RecentlyCard onSeeAll={quiet} />
          </>,
        ),
    ),
  ],
};

export const INBOX_SHEETS: readonly ScreenSheetSpec[] = [INBOX_SHEET, HOME_CARDS_SHEET];
