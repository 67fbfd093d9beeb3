// The main window's own pages of the signed-in user, each with fixture data
// in each of its states: the feedback page and dialog, the account block
// with the deletion dialog, the Tasks page and the profile page.

import type { ReactNode } from "react";
import type { WorkroomApi } from "../../MainWindow/backend/workroomApi";
import type { BackendFacade } from "../../MainWindow/backend/backendFacade";
import type { AppServices } from "../../MainWindow/root/appServices";
import { ServicesProvider } from "../../MainWindow/root/services";
import { AccountBlock } from "../../MainWindow/screens/account/AccountBlock";
import { DeleteAccountDialog } from "../../MainWindow/screens/account/DeleteAccountDialog";
import { FeedbackDialog } from "../../MainWindow/screens/feedback/FeedbackDialog";
import { FeedbackPage } from "../../MainWindow/screens/feedback/FeedbackPage";
import { ProfilePage } from "../../MainWindow/screens/profile/ProfileScreen";
import { TasksScreen } from "../../MainWindow/screens/tasks/TasksScreen";
import type { TodayClient } from "../../shared/today/todayStore";
import { TodayStore } from "../../shared/today/todayStore";
import { galleryServices, NOW, pending, signedInSnapshot, updateStoreIn } from "./fixtures";
import { mainStates, type ScreenSheetSpec, type Step } from "./screenState";
import "../../MainWindow/root/root.css";

const DAY = 86_400_000;
const at = (daysAgo: number, hour: number, minute = 0) => {
  const d = new Date(NOW - daysAgo * DAY);
  d.setHours(hour, minute, 0, 0);
  return d.toISOString();
};
const dayKey = (daysAgo: number) => at(daysAgo, 12).slice(0, 10);

function workroom(over: Partial<WorkroomApi>): WorkroomApi {
  return { ...over } as WorkroomApi;
}

function galleryToday(): TodayStore {
  const items = [
    { id: "t1", text: "Landing page copy", state: "now", cheers: 0 },
    { id: "t2", text: "Reply to the agency", state: "todo", cheers: 0 },
    { id: "t3", text: "Morning review", state: "done", cheers: 2 },
  ];
  const client = { rpc: async () => ({ data: items, error: null }) } as unknown as TodayClient;
  const store = new TodayStore({ loadClient: async () => client, now: () => NOW });
  void store.reloadMine();
  return store;
}

function Main({ services, children }: { services: Partial<AppServices>; children: ReactNode }) {
  return (
    <ServicesProvider services={galleryServices(services, signedInSnapshot())}>
      <main className="main-view gallery-workroom-page">{children}</main>
    </ServicesProvider>
  );
}

const state = mainStates(Main);

// ---- feedback

const writeFeedback: Step[] = [
  { click: "An idea" },
  { fill: "What should Brannoc know?", value: "A quiet hour where chat stays closed would help me focus." },
];
const sends = (answer: () => Promise<string>) => ({ workroom: workroom({ sendFeedback: answer }) });

const FEEDBACK: ScreenSheetSpec = {
  id: "screen-feedback",
  title: "Feedback",
  intro: "The feedback page and the dialog any screen opens, writing, sending, failing and thanking.",
  states: [
    state(
      "feedback-page",
      "The page",
      sends(pending),
      () => <FeedbackPage from="home" onClose={() => {}} />,
      writeFeedback,
    ),
    state("feedback-page-sending", "Sending", sends(pending), () => <FeedbackPage from="home" onClose={() => {}} />, [
      ...writeFeedback,
      { click: "Send" },
    ]),
    state(
      "feedback-page-failed",
      "Sending failed",
      sends(async () => Promise.reject(new Error("You're offline. Check your connection and try again."))),
      () => <FeedbackPage from="home" onClose={() => {}} />,
      [...writeFeedback, { click: "Send" }],
    ),
    state(
      "feedback-page-thanks",
      "Thanks",
      sends(async () => "f1"),
      () => <FeedbackPage from="home" onClose={pending} />,
      [...writeFeedback, { click: "Send" }, { wait: ".feedback-thanks" }],
    ),
    state("feedback-too-long", "Too long", sends(pending), () => <FeedbackPage from="home" onClose={() => {}} />, [
      { fill: "What should Brannoc know?", value: "So much to say. ".repeat(64) },
    ]),
    state("feedback-dialog", "The dialog", sends(pending), () => <FeedbackDialog onClose={() => {}} />, writeFeedback),
    state(
      "feedback-dialog-sending",
      "The dialog, sending",
      sends(pending),
      () => <FeedbackDialog onClose={() => {}} />,
      [...writeFeedback, { click: "Send" }],
    ),
  ],
};

// ---- account

const deletes = (answer: () => Promise<void>) => ({
  workroom: workroom({ deleteAccount: answer }),
  backend: { signOutLocally: async () => {} } as unknown as BackendFacade,
});

function block(updates = updateStoreIn({ phase: "idle" })) {
  return () => (
    <div className="gallery-workroom-narrow">
      {/* The settings page the block sits in gives it its heading. */}
      <h1 className="gallery-workroom-title">Settings</h1>
      <AccountBlock
        roomName="Night Owls"
        signOutDisabled={false}
        onSignOut={() => {}}
        updates={updates}
        supportEmail="help@rarederuza.app"
      />
    </div>
  );
}

const ACCOUNT: ScreenSheetSpec = {
  id: "screen-account",
  title: "Account",
  intro: "The account block of the settings page, and deleting the account.",
  states: [
    state("account-block", "The account block", deletes(pending), block()),
    state(
      "account-update-ready",
      "An update is ready",
      deletes(pending),
      block(updateStoreIn({ phase: "ready", version: "0.2.0" })),
    ),
    state(
      "account-update-checking",
      "Checking for updates",
      deletes(pending),
      block(updateStoreIn({ phase: "checking", manual: true })),
    ),
    state("delete-account", "Delete, in a room", deletes(pending), () => (
      <DeleteAccountDialog roomName="Night Owls" onClose={() => {}} />
    )),
    state("delete-account-no-room", "Delete, without a room", deletes(pending), () => (
      <DeleteAccountDialog roomName={null} onClose={() => {}} />
    )),
    state(
      "delete-account-deleting",
      "Deleting",
      deletes(pending),
      () => <DeleteAccountDialog roomName="Night Owls" onClose={() => {}} />,
      [{ click: "Delete" }],
    ),
    state(
      "delete-account-failed",
      "Deleting failed",
      deletes(async () => Promise.reject(new Error("delete_failed"))),
      () => <DeleteAccountDialog roomName="Night Owls" onClose={() => {}} />,
      [{ click: "Delete" }, { wait: "[role=alert]" }],
    ),
  ],
};

// ---- tasks

const item = (id: string, text: string, daysAgo: number, hour: number, patch: Record<string, unknown> = {}) => ({
  id,
  text,
  added_at: at(daysAgo, hour - 2),
  done_at: at(daysAgo, hour, 5),
  desk_minutes: 95,
  cheers: 0,
  ...patch,
});

const WEEK = {
  days: [
    {
      day: dayKey(1),
      items: [
        item("a", "Ship the onboarding copy", 1, 11, {
          cheers: 3,
          cheerers_by_room: [{ cheerers: [{ name: "Bo" }, { name: "Cyrus" }, { name: "Lu" }] }],
          rooms: [{ name: "Night Owls" }],
        }),
      ],
    },
    {
      day: dayKey(0),
      items: [item("b", "Morning review", 0, 9)],
    },
    {
      day: dayKey(1),
      items: [
        item("c", "Fix the arm64 build", 1, 16, {
          added_at: at(3, 10),
          helpers: [{ name: "Ravi Shah" }],
          cheers: 1,
          cheerers_by_room: [{ cheerers: [{ name: "Bo" }] }],
        }),
      ],
    },
  ],
  done_count: 3,
  cheers: 4,
  people_helped: 1,
  avg_days_per_task: 1.3,
  longest_task: { text: "Fix the arm64 build", days: 3.2 },
  most_help_from: { name: "Ravi" },
};

const TIMELINE = [
  { kind: "added", at: at(3, 10) },
  { kind: "stuck", at: at(2, 15), text: "the linker step times out" },
  { kind: "helper", at: at(1, 15), name: "Ravi" },
  { kind: "unstuck", at: at(1, 15, 30), text: "the cache key" },
  { kind: "done", at: at(1, 16, 5) },
  { kind: "cheer", at: at(1, 17), name: "Bo" },
];

const weeks = (
  tasksWeek: WorkroomApi["tasksWeek"],
  taskTimeline: WorkroomApi["taskTimeline"] = async () => TIMELINE,
) => ({
  workroom: workroom({ tasksWeek, taskTimeline }),
  today: galleryToday(),
});
const tasksPage = () => <TasksScreen now={() => NOW} copy={async () => {}} />;

const TASKS: ScreenSheetSpec = {
  id: "screen-tasks",
  title: "Tasks",
  intro:
    "Today's list and the finished weeks: loading, failing, a full week, an empty one, a search, a story and the share text.",
  states: [
    state("tasks-loading", "Loading", weeks(pending), tasksPage),
    state(
      "tasks-failed",
      "The week did not load",
      weeks(async () => Promise.reject(new Error("offline"))),
      tasksPage,
    ),
    state(
      "tasks-week",
      "A week of work",
      weeks(async () => WEEK),
      tasksPage,
    ),
    state(
      "tasks-empty",
      "Nothing finished yet",
      weeks(async () => ({ days: [] })),
      tasksPage,
    ),
    state(
      "tasks-no-match",
      "A search that finds nothing",
      weeks(async () => WEEK),
      tasksPage,
      [{ wait: ".tasks-week" }, { fill: "Search finished tasks", value: "invoices" }],
    ),
    state(
      "tasks-timeline",
      "A task's story",
      weeks(async () => WEEK),
      tasksPage,
      [{ press: ".tasks-day .tasks-row:nth-child(2) .tasks-row-main" }, { wait: ".tasks-timeline li" }],
    ),
    state(
      "tasks-timeline-failed",
      "A story that did not load",
      weeks(
        async () => WEEK,
        async () => Promise.reject(new Error("offline")),
      ),
      tasksPage,
      [{ press: ".tasks-day .tasks-row:nth-child(2) .tasks-row-main" }, { wait: ".tasks-timeline [role=alert]" }],
    ),
    state(
      "tasks-share",
      "Sharing the week",
      weeks(async () => WEEK),
      tasksPage,
      [{ click: "Share week" }],
    ),
  ],
};

// ---- profile

const STATS = {
  helped: 2,
  done_this_week: 9,
  cheers_this_week: 14,
  streak_days: 4,
  recent_rooms: [
    { room_id: "r1", name: "Night Owls", theme: "greenhouse", here_now: [{}, {}, {}, {}, {}] },
    { room_id: "r2", name: "Thesis Corner", theme: "tatami", here_now: [] },
  ],
  worked_with: [
    { user_id: "bo", name: "Bo", avatar_key: "avatar-5", minutes_together: 250 },
    { user_id: "cy", name: "Cyrus", avatar_key: "avatar-2", minutes_together: 90 },
    { user_id: "lu", name: "Lu", avatar_key: "avatar-6", minutes_together: 0 },
  ],
};

const profiles = (profileStats: () => Promise<unknown>) => ({
  workroom: workroom({
    profileStats,
    myProfile: async () => ({ name: "Ana", profession: "Designer", cover_theme: "sky_cafe" }),
    workroomProfile: async () => ({ askMeAbout: "", links: [], pet: "cat", petName: "Miso", petUnlocks: [] }),
  }),
});
const profilePage = () => <ProfilePage onSettings={() => {}} zone="Europe/Berlin" />;

const PROFILE: ScreenSheetSpec = {
  id: "screen-profile",
  title: "Profile",
  intro: "The user's own page: numbers loading, loaded, failed, and a new user with nothing yet.",
  states: [
    state("profile-loading", "Loading", profiles(pending), profilePage),
    state(
      "profile",
      "A week of work",
      profiles(async () => STATS),
      profilePage,
    ),
    state(
      "profile-failed",
      "The numbers did not load",
      profiles(async () => Promise.reject(new Error("offline"))),
      profilePage,
    ),
    state(
      "profile-new",
      "Nothing yet",
      profiles(async () => ({ recent_rooms: [], worked_with: [] })),
      profilePage,
    ),
  ],
};

export const WORKROOM_SHEETS: readonly ScreenSheetSpec[] = [FEEDBACK, ACCOUNT, TASKS, PROFILE];
