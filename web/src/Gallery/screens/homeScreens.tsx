// The home page with fixture data, in the signed-in frame: loading, not at a
// desk, at the desk, away, a flipped card, the first-item prompt, the room
// menu, an open help thread, and a quiet day with the lonely-room note.

import type { BackendFacade } from "../../MainWindow/backend/backendFacade";
import type { CrewPerson, TodayItemRow, TodayRow } from "../../MainWindow/backend/homeFacade";
import type { DirectoryRoom } from "../../MainWindow/backend/peopleRecords";
import type { Plan } from "../../MainWindow/backend/plansRecords";
import type { RecentPerson } from "../../MainWindow/backend/records";
import type { AppServices } from "../../MainWindow/root/appServices";
import type { RoomSummary, ViewSnapshot } from "../../shared/snapshot";
import type { ThreadsApi } from "../../shared/threads/threadsApi";
import { TodayStore, type TodayClient } from "../../shared/today/todayStore";
import { FramePage } from "./frameScreens";
import { controlsServices, galleryServices, pending, signedInSnapshot } from "./fixtures";
import { MAIN_APP_SIZE, type ScreenSheetSpec, type ScreenState, type Step } from "./screenState";

// The home page reads the clock itself; the fixtures are placed around it.
const AT = Date.now();
const ago = (minutes: number) => new Date(AT - minutes * 60_000).toISOString();
const inMinutes = (minutes: number) => new Date(AT + minutes * 60_000).toISOString();

const summary = (id: string, name: string, theme: string, here: number): RoomSummary => ({
  id,
  name,
  theme,
  here,
  members: 4,
  active: id === "r1",
  startedByMe: false,
  unread: 0,
  chatMuted: false,
});

const ROOMS: RoomSummary[] = [
  summary("r1", "Night Owls", "greenhouse", 5),
  summary("r2", "Design crit", "sky_cafe", 2),
  summary("r3", "Thesis sprint", "snowy_cabin", 0),
];

const crew = (roomId: string, userId: string, name: string, over: Partial<CrewPerson> = {}): CrewPerson => ({
  roomId,
  userId,
  isMe: userId === "me",
  name,
  avatarId: (name.length % 9) + 1,
  here: false,
  away: false,
  pose: null,
  workingOn: null,
  stuckWith: null,
  celebrating: null,
  lastInAt: null,
  ...over,
});

const CREW: CrewPerson[] = [
  crew("r1", "me", "Ana"),
  crew("r1", "ines", "Inès"),
  crew("r1", "kai", "Kai", { lastInAt: ago(60 * 20) }),
  crew("r2", "me", "Ana"),
  crew("r2", "tom", "Tom", { here: true, pose: "need_hand", stuckWith: "Figma won't export", workingOn: "Icons" }),
  crew("r2", "zoe", "Zoe", { here: true, pose: "celebrating", celebrating: "Case study done" }),
  crew("r3", "me", "Ana"),
  crew("r3", "pia", "Pia", { lastInAt: ago(60 * 26) }),
];

const todayRow = (roomId: string, userId: string, over: Partial<TodayRow> = {}): TodayRow => ({
  roomId,
  userId,
  nowItem: null,
  nowState: null,
  helpNote: null,
  celebratingItem: null,
  needsHelp: false,
  statusChangedAt: null,
  doneToday: 0,
  ...over,
});

const TODAY_ROWS: Record<string, TodayRow[]> = {
  r1: [
    todayRow("r1", "cy", {
      nowItem: "the CI fails on arm64",
      nowState: "stuck",
      helpNote: "only on the runner",
      needsHelp: true,
      statusChangedAt: ago(12),
    }),
    todayRow("r1", "bo", { doneToday: 2 }),
  ],
  r2: [
    todayRow("r2", "tom", { needsHelp: true, helpNote: "tried PNG and SVG", statusChangedAt: ago(40) }),
    todayRow("r2", "zoe", { doneToday: 1 }),
  ],
  r3: [],
};

const WIN_ITEMS: Record<string, TodayItemRow[]> = {
  bo: [
    {
      id: "w-bo",
      text: "Shipped the onboarding flow",
      state: "done",
      finishedAt: ago(25),
      cheers: 3,
      cheeredByMe: true,
    },
  ],
  zoe: [{ id: "w-zoe", text: "Case study done", state: "done", finishedAt: ago(70), cheers: 1, cheeredByMe: false }],
};

const plan = (over: Partial<Plan>): Plan => ({
  planId: "p1",
  roomId: "r1",
  roomName: "Night Owls",
  houseTopic: null,
  title: null,
  note: null,
  postedBy: "bo",
  posterName: "Bo",
  posterAvatarId: 5,
  posterAvatarKey: null,
  isQuillmoor: false,
  isMine: false,
  startsAt: inMinutes(90),
  forDate: null,
  posterTz: null,
  joiners: [],
  minutes: 60,
  repeats: "none" as Plan["repeats"],
  weekdays: null,
  inProgress: false,
  joiningCount: 2,
  iJoined: false,
  canJoin: true,
  ...over,
});

const PLANS: Plan[] = [
  plan({ planId: "p0", title: null, inProgress: true, startsAt: ago(20), joiningCount: 3 }),
  plan({ planId: "p1", title: "Deep work block", startsAt: inMinutes(24 * 60 + 30), iJoined: true }),
  plan({
    planId: "p2",
    title: "Thesis writing",
    isMine: true,
    roomId: "r3",
    roomName: "Thesis sprint",
    startsAt: inMinutes(3 * 24 * 60),
    joiningCount: 0,
  }),
];

const RECENT: RecentPerson[] = [
  {
    userId: "bo",
    name: "Bo",
    avatarId: 5,
    roomId: "r1",
    roomName: "Night Owls",
    here: true,
    lastTogetherAt: ago(5),
    pose: "working",
  },
  {
    userId: "tom",
    name: "Tom",
    avatarId: 4,
    roomId: "r2",
    roomName: "Design crit",
    here: false,
    lastTogetherAt: ago(60 * 26),
    pose: null,
  },
  {
    userId: "lea",
    name: "Lea",
    avatarId: 6,
    roomId: "r1",
    roomName: "Night Owls",
    here: false,
    lastTogetherAt: ago(60 * 70),
    pose: null,
  },
];

const directory = (id: string, name: string, here: number, people: string[], about: string | null): DirectoryRoom =>
  ({
    id,
    name,
    theme: "tatami",
    here,
    members: 8,
    about,
    approveRequests: false,
    requested: false,
    people: people.map((userId) => ({ userId, name: userId, avatarId: 2, profession: null })),
  }) as unknown as DirectoryRoom;

const PUBLIC: DirectoryRoom[] = [
  directory("p-a", "Morning Pages", 4, ["x1", "x2"], "Writers, 7 to 10 every day"),
  directory("p-b", "Indie makers", 6, ["lea", "x3"], null),
  directory("p-c", "Quiet library", 0, [], "Shh"),
];

interface Fixture {
  crew: CrewPerson[];
  today: Record<string, TodayRow[]>;
  wins: Record<string, TodayItemRow[]>;
  plans: Plan[];
  recent: RecentPerson[];
  rooms: DirectoryRoom[];
}

const FULL: Fixture = { crew: CREW, today: TODAY_ROWS, wins: WIN_ITEMS, plans: PLANS, recent: RECENT, rooms: PUBLIC };
const QUIET: Fixture = {
  crew: [crew("r1", "me", "Ana")],
  today: { r1: [] },
  wins: {},
  plans: [],
  recent: [],
  rooms: [],
};

const offline = async () => Promise.reject(new Error("offline"));

/** The fixture's answers; null leaves every read on its way, "failed" fails the home's own reads. */
function backendOf(fixture: Fixture | null | "failed"): BackendFacade {
  const answers: Record<string, (...args: never[]) => Promise<unknown>> =
    fixture === "failed"
      ? {
          getCrewPeople: offline,
          getTodayRoom: offline,
          getUpcomingPlans: offline,
          getRecentPeople: offline,
          listPublicRooms: offline,
        }
      : fixture
        ? {
            getCrewPeople: async () => fixture.crew,
            getTodayRoom: async (roomId: string) => fixture.today[roomId] ?? [],
            getTodayItems: async (userId: string) => fixture.wins[userId] ?? [],
            getLooks: async () => ({}),
            getUpcomingPlans: async () => fixture.plans,
            getRecentPeople: async () => fixture.recent,
            listPublicRooms: async () => fixture.rooms,
          }
        : {};
  // Anything else (the frame's own reads) stays on its way.
  return new Proxy(answers, {
    get: (target, name) =>
      name === "then" ? undefined : typeof name === "string" && name in target ? target[name] : () => pending(),
  }) as unknown as BackendFacade;
}

function todayOf(items: Array<{ id: string; text: string; state: string; is_now?: boolean }>): TodayStore {
  const client = {
    rpc: async (name: string) => ({ data: name === "today_get" ? items : [], error: null }),
  } as unknown as TodayClient;
  const store = new TodayStore({ loadClient: async () => client });
  void store.reloadMine();
  return store;
}

const LIST = [
  { id: "i1", text: "Standup notes", state: "done" },
  { id: "i2", text: "Landing page copy", state: "todo", is_now: true },
  { id: "i3", text: "Reply to Bo's review", state: "todo" },
];

const threads = {
  listStuckThreads: async () => [
    { id: "t1", roomId: "r1", userId: "cy", stuckSince: ago(12), solvedAt: null, closedAt: null },
  ],
  listStuckThread: async () => [
    {
      id: "m1",
      authorId: "cy",
      kind: "chat",
      systemEvent: null,
      body: "Anyone know the arm64 runners?",
      createdAt: ago(11),
    },
    { id: "m2", authorId: "bo", kind: "chat", systemEvent: null, body: "Is it the cache key?", createdAt: ago(8) },
  ],
  getDiscussions: async () => [],
} as unknown as ThreadsApi;

function homeState(
  id: string,
  title: string,
  options: {
    fixture?: Fixture | null | "failed";
    snapshot?: Partial<ViewSnapshot>;
    list?: typeof LIST;
    steps?: Step[];
  } = {},
): ScreenState {
  const snapshot = signedInSnapshot({ rooms: ROOMS, ...options.snapshot });
  const services = galleryServices(
    {
      ...controlsServices,
      threads,
      workroom: { profileStats: async () => ({ streak_days: 4 }) },
      today: todayOf(options.list ?? LIST),
      backend: backendOf(options.fixture === undefined ? FULL : options.fixture),
    } as Partial<AppServices>,
    snapshot,
  );
  return {
    id: `home-${id}`,
    title,
    view: "main",
    size: { width: MAIN_APP_SIZE.width, height: 1400 },
    render: () => <FramePage services={services} />,
    steps: options.steps,
  };
}

const OUT: Partial<ViewSnapshot> = { mySeat: "out", holdsDesk: false, myPose: null };

export const HOME_SHEET: ScreenSheetSpec = {
  id: "screen-home",
  title: "Home",
  intro:
    "The home page: the seat card (at the desk, away, or the prompt to sit with today's list), the arc of rooms with the open one raised in the middle, and the cards for help, wins, plans, people, public rooms and today. Loading, a failed first read, a flipped card, the first-item prompt, the room menu, a help thread, and a quiet day.",
  states: [
    homeState("loading", "Loading", { fixture: null }),
    homeState("failed", "The first read failed", { fixture: "failed" }),
    homeState("seated", "At the desk, every card filled"),
    homeState("away", "Away, desk held", { snapshot: { mySeat: "away" } }),
    homeState("sit", "Not at a desk", {
      snapshot: { ...OUT, buddies: signedInSnapshot().buddies.filter((b) => !b.isMe) },
    }),
    homeState("sit-empty", "Sit down with an empty list", {
      snapshot: { ...OUT, buddies: signedInSnapshot().buddies.filter((b) => !b.isMe) },
      list: [],
      steps: [{ click: "Sit down" }],
    }),
    homeState("card-back", "A room card turned to who is in", { steps: [{ click: "Who’s in" }] }),
    homeState("manage", "The room menu under “Manage rooms”", { steps: [{ click: "Manage rooms" }] }),
    homeState("help-thread", "Helping from the home page", { steps: [{ click: "Help" }] }),
    homeState("quiet", "A quiet day, alone in the one room", {
      fixture: QUIET,
      snapshot: {
        rooms: [summary("r1", "Night Owls", "greenhouse", 1)],
        buddies: signedInSnapshot().buddies.filter((b) => b.isMe),
        hereCount: 1,
      },
      list: [],
    }),
  ],
};
