// The People page, its menu and the notifications nudge with fixture data:
// loading, failed and empty lists, and a full page with here-now and away
// rarederuza, recent people in each state, a request and a shared plan.

import type { ReactNode } from "react";
import type { BackendFacade } from "../../MainWindow/backend/backendFacade";
import type { Quillmoor } from "../../MainWindow/backend/peopleRecords";
import type { RecentPerson } from "../../MainWindow/backend/records";
import type { PersonInvitesApi } from "../../MainWindow/invites/personInvites";
import type { AppServices } from "../../MainWindow/root/appServices";
import { ServicesProvider } from "../../MainWindow/root/services";
import { NotifyNudgeStrip } from "../../MainWindow/screens/people/NotifyNudge";
import { PeopleMenu } from "../../MainWindow/screens/people/PeopleMenu";
import { PeopleScreen } from "../../MainWindow/screens/people/PeopleScreen";
import { PollScheduler } from "../../shared/pollScheduler";
import { DEFAULT_SNAPSHOT, type ViewSnapshot } from "../../shared/snapshot";
import { Group, Sheet, Specimen } from "../Sheet";
import { GALLERY_ROOMS, galleryAt, galleryBackend, galleryPlan } from "./plansFixtures";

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

function PeopleServices({ backend, children }: { backend: BackendFacade; children: ReactNode }) {
  const invites = {
    myInvites: async () => [],
    enabled: () => false,
    checkEnabled: async () => false,
    onEnabledChange: () => () => {},
  } as Partial<PersonInvitesApi>;
  const services = {
    backend,
    invites,
    scheduler: new PollScheduler(),
    snapshots: { current: () => snapshot, subscribe: () => () => {}, send: () => {} },
  } as Partial<AppServices> as AppServices;
  return <ServicesProvider services={services}>{children}</ServicesProvider>;
}

function Page({ label, backend }: { label: string; backend: BackendFacade }) {
  return (
    <Specimen label={label} wide>
      <PeopleServices backend={backend}>
        <PeopleScreen onOpenRoom={nothing} />
      </PeopleServices>
    </Specimen>
  );
}

export function PeopleSheet() {
  return (
    <Sheet
      id="people-page"
      title="People page"
      intro="The user's rarederuza, recent people, requests and plans together, with the notifications nudge and the people menu."
    >
      <Group title="States">
        <Page label="Loading" backend={loading} />
        <Page label="Could not load" backend={failing} />
        <Page label="Nothing yet" backend={empty} />
      </Group>
      <Group title="A full page">
        <Page label="Here now, away, recent people, a request and a plan together" backend={full} />
      </Group>
      <Group title="The people menu and the nudge">
        <Specimen label="More for Leo, muted">
          {/* A transform makes the menu's fixed place count from this box. */}
          <div style={{ position: "relative", width: 320, height: 200, transform: "translateZ(0)" }}>
            <PeopleMenu
              name="Leo"
              muted
              anchor={{ top: 0, bottom: 0, right: window.innerWidth - 16 }}
              onMute={nothing}
              onRemove={nothing}
              onHide={nothing}
              onReport={nothing}
              onClose={nothing}
            />
          </div>
        </Specimen>
        <Specimen label="Notifications are off">
          <NotifyNudgeStrip onSettings={nothing} onDismiss={nothing} />
        </Specimen>
      </Group>
    </Sheet>
  );
}
