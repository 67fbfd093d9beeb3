// The People page in each of its states, each in a main window of its own:
// loading, failed and empty lists, a full page with here-now and away
// rarederuza, recent people in each state, a request and a shared plan, its
// people menu open, and the notifications nudge above the home page.

import type { BackendFacade } from "../../MainWindow/backend/backendFacade";
import type { Quillmoor } from "../../MainWindow/backend/peopleRecords";
import type { RecentPerson } from "../../MainWindow/backend/records";
import type { PersonInvitesApi } from "../../MainWindow/invites/personInvites";
import { NotifyNudgeStrip } from "../../MainWindow/screens/people/NotifyNudge";
import { PeopleScreen } from "../../MainWindow/screens/people/PeopleScreen";
import { PollScheduler } from "../../shared/pollScheduler";
import { SectionHeader } from "../../ui/Layout";
import { DEFAULT_SNAPSHOT, type ViewSnapshot } from "../../shared/snapshot";
import { galleryAt, galleryBackend, galleryPlan, GALLERY_ROOMS } from "../sheets/plansFixtures";
import { galleryServices } from "./fixtures";
import { ServicesProvider } from "../../MainWindow/root/services";
import { MAIN_APP_SIZE, type ScreenSheetSpec, type ScreenState, type Step } from "./screenState";
import "../../MainWindow/root/root.css";

const nothing = () => {};
const HOUR = 3_600_000;

const snapshot: ViewSnapshot = {
  ...DEFAULT_SNAPSHOT,
  me: { userId: "me", name: "Dana", avatarId: 4, look: null },
  room: { id: "r1", name: "Studio", seatCount: 5, theme: "tatami" },
  rooms: GALLERY_ROOMS.map((r, i) => ({
    ...r,
    theme: "tatami",
    here: 2,
    members: 5,
    active: i === 0,
    startedByMe: false,
    unread: 0,
    chatMuted: false,
  })),
};

function quillmoor(patch: Partial<Quillmoor> & { userId: string; name: string }): Quillmoor {
  return {
    avatarId: null,
    avatarKey: null,
    profession: null,
    workLine: null,
    timeZone: null,
    since: new Date(Date.now() - 30 * 24 * HOUR).toISOString(),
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

const shared = galleryPlan({
  planId: "p1",
  title: "Launch deck",
  startsAt: galleryAt(1, 9 * 60),
  isMine: true,
  iJoined: false,
  joiners: [
    { id: "me", name: "Dana" },
    { id: "maya", name: "Maya" },
  ],
});
const RARE_DERUZA = [
  quillmoor({ userId: "maya", name: "Maya", here: true, hereRoomId: "r1", hereRoomName: "Studio" }),
  quillmoor({ userId: "leo", name: "Leo", nextPlanId: "p2", nextPlanStartsAt: galleryAt(1, 14 * 60), muted: true }),
  quillmoor({ userId: "ines", name: "Ines", lastTogether: new Date(Date.now() - 9 * 24 * HOUR).toISOString() }),
];
const joinable = galleryPlan({ planId: "p2", title: "Writing sprint", startsAt: galleryAt(1, 14 * 60), canJoin: true });
const RECENT: RecentPerson[] = [
  {
    userId: "sam",
    name: "Sam",
    avatarId: null,
    roomId: "r1",
    roomName: "Studio",
    here: false,
    lastTogetherAt: new Date(Date.now() - 3 * HOUR).toISOString(),
    pose: null,
  },
  {
    userId: "ravi",
    name: "Ravi",
    avatarId: null,
    roomId: "r2",
    roomName: "The Greenhouse",
    here: true,
    lastTogetherAt: new Date(Date.now() - 26 * HOUR).toISOString(),
    pose: null,
  },
];

const full = galleryBackend({
  myQuillmoorRequests: async () => [
    {
      requestId: "q1",
      userId: "gil",
      name: "Gil",
      avatarId: null,
      avatarKey: null,
      profession: null,
      createdAt: "",
      expiresAt: "",
    },
  ],
  getUpcomingPlans: async (query) => (query?.scope === "mine" ? [shared] : [shared, joinable]),
  getRarederuza: async () => RARE_DERUZA,
  getRecentPeople: async () => RECENT,
  getQuillmoorState: async () => ({ sam: "none", ravi: "request_sent" }),
});
const empty = galleryBackend({
  myQuillmoorRequests: async () => [],
  getUpcomingPlans: async () => [],
  getRarederuza: async () => [],
  getRecentPeople: async () => [],
  getQuillmoorState: async () => ({}),
});
const failing = galleryBackend({
  myQuillmoorRequests: async () => Promise.reject(new Error("offline")),
  getUpcomingPlans: async () => Promise.reject(new Error("offline")),
  getRarederuza: async () => Promise.reject(new Error("offline")),
  getRecentPeople: async () => Promise.reject(new Error("offline")),
});
const loading = galleryBackend({});

const invites = {
  myInvites: async () => [],
  enabled: () => false,
  checkEnabled: async () => false,
  onEnabledChange: () => () => {},
} as Partial<PersonInvitesApi> as PersonInvitesApi;

function state(id: string, title: string, backend: BackendFacade, steps?: Step[]): ScreenState {
  return {
    id,
    title,
    view: "main",
    size: MAIN_APP_SIZE,
    render: () => {
      const services = galleryServices({ backend, invites, scheduler: new PollScheduler() }, snapshot);
      return (
        <ServicesProvider services={services}>
          <main className="main-view gallery-workroom-page">
            <PeopleScreen onOpenRoom={nothing} />
          </main>
        </ServicesProvider>
      );
    },
    steps,
  };
}

const nudge: ScreenState = {
  id: "people-nudge",
  title: "Notifications are off, above the home page",
  view: "main",
  size: { width: MAIN_APP_SIZE.width, height: 120 },
  render: () => (
    <main className="main-view gallery-workroom-page">
      <NotifyNudgeStrip onSettings={nothing} onDismiss={nothing} />
      <SectionHeader level={1} title="Home" />
    </main>
  ),
};

export const PEOPLE_SHEET: ScreenSheetSpec = {
  id: "screen-people",
  title: "People page",
  intro:
    "The user's rarederuza, recent people, requests and plans together, the people menu and the notifications nudge.",
  states: [
    state("people-loading", "Loading", loading),
    state("people-failed", "Could not load", failing),
    state("people-empty", "Nothing yet", empty),
    state("people-full", "Here now, away, recent people, a request and a plan together", full),
    state("people-menu", "More for Leo, muted", full, [{ wait: ".people-row" }, { click: "More for Leo" }]),
    nudge,
  ],
};
