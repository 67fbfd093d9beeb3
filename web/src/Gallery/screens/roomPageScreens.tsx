// The room page with fixture data: the chat beside the room, below it and
// alone, hidden with unread lines, away from the desk, and the side cards
// of someone without a room (For you loading, failing, empty and full,
// Recently with you and What's next).

import { useState, type ReactNode } from "react";
import { builtInCatalogue } from "../../MainWindow/decor/builtInCatalogue";
import { DecorCatalogueSource } from "../../MainWindow/decor/catalogueSource";
import type { ForYouItem, RecentPerson } from "../../MainWindow/backend/records";
import type { JoinRequest } from "../../MainWindow/backend/roomAdminRecords";
import { ROOM_ROUTE } from "../../MainWindow/frame/mainRoute";
import type { AppServices } from "../../MainWindow/root/appServices";
import { COLLAPSED_KEY, LAYOUT_KEY, SIDE_WIDTH_KEY } from "../../MainWindow/screens/roomPage/layoutRules";
import type { RoomSummary, ViewSnapshot } from "../../shared/snapshot";
import { TodayStore } from "../../shared/today/todayStore";
import { ROOM_PEOPLE, answering, controlsServices, galleryServices, pending, signedInSnapshot } from "./fixtures";
import { FramePage } from "./frameScreens";
import { MAIN_APP_SIZE, type ScreenSheetSpec, type ScreenState } from "./screenState";

const ago = (minutes: number) => new Date(Date.now() - minutes * 60_000).toISOString();

const ROOM: RoomSummary = {
  id: "r1",
  name: "Night Owls",
  theme: "greenhouse",
  here: 5,
  members: 8,
  active: true,
  startedByMe: true,
  unread: 0,
  chatMuted: false,
};

const FOR_YOU: ForYouItem[] = [
  {
    kind: "stuck",
    roomId: "r1",
    roomName: "Night Owls",
    actorId: "cy",
    actorName: "Cyrus",
    body: "the CI fails on arm64 only",
    at: ago(4),
  },
  {
    kind: "mention",
    roomId: "r1",
    roomName: "Night Owls",
    actorId: "bo",
    actorName: "Bo",
    body: "@Ana can you look at the copy?",
    at: ago(12),
  },
  {
    kind: "congrats",
    roomId: "r1",
    roomName: "Night Owls",
    actorId: "ines",
    actorName: "Inès",
    body: "Landing page copy",
    at: ago(30),
  },
  { kind: "joined", roomId: "r1", roomName: "Night Owls", actorId: "lu", actorName: "", body: null, at: ago(90) },
];

const REQUESTS: JoinRequest[] = [
  {
    requestId: "jr1",
    userId: "sam",
    name: "Sam",
    profession: "Illustrator",
    avatarId: 9,
    note: "I draw every evening",
    createdAt: ago(20),
  },
];

const RECENT: RecentPerson[] = [
  {
    userId: "cy",
    name: "Cyrus",
    avatarId: 2,
    roomId: "r1",
    roomName: "Night Owls",
    here: true,
    lastTogetherAt: ago(1),
    pose: "need_hand",
  },
  {
    userId: "mo",
    name: "Mo",
    avatarId: 8,
    roomId: "r2",
    roomName: "Morning Pages",
    here: false,
    lastTogetherAt: ago(60 * 26),
    pose: null,
  },
];

const IDEAS = [
  { id: "i1", title: "Dark mode", status: "open", vote_count: 12, i_voted: true, created_at: ago(9000) },
  { id: "i2", title: "Calendar sync", status: "planned", vote_count: 7, i_voted: false, created_at: ago(8000) },
  { id: "i3", title: "Focus sounds", status: "open", vote_count: 7, i_voted: false, created_at: ago(7000) },
  { id: "i4", title: "Shared playlists", status: "open", vote_count: 2, i_voted: false, created_at: ago(6000) },
];

type SideAnswers = "loading" | "failed" | "empty" | "full";

function sideBackend(answers: SideAnswers): AppServices["backend"] {
  const answer = <T,>(value: T) =>
    answers === "loading"
      ? pending<T>()
      : answers === "failed"
        ? Promise.reject(new Error("offline"))
        : Promise.resolve(value);
  const full = answers === "full";
  const known: Record<string, (...args: unknown[]) => Promise<unknown>> = {
    getForYou: () => answer(full ? FOR_YOU : []),
    getRecentPeople: () => answer(full ? RECENT : []),
    getLooks: async () => ({}),
    listJoinRequests: async () => (full ? REQUESTS : []),
    myJoinRequestCounts: async () => ({}),
    myRoomInvites: async () => [],
  };
  return answering<AppServices["backend"]>(known);
}

function sideWorkroom(answers: SideAnswers): AppServices["workroom"] {
  const known: Record<string, () => Promise<unknown>> = {
    featureRequests: async () => (answers === "full" ? IDEAS : []),
    myIdeaUpdates: async () =>
      answers === "full"
        ? [{ id: "i9", title: "Quiet hours", status: "shipped", vote_count: 30, i_voted: true, created_at: ago(9999) }]
        : [],
    roomHistory: async () => [],
  };
  return answering<AppServices["workroom"]>(known);
}

/** Stores the page's layout keys before the page reads them, as a person's last choice would have. */
function StoredLayout({ layout, collapsed, children }: { layout: string; collapsed: boolean; children: ReactNode }) {
  useState(() => {
    localStorage.setItem(LAYOUT_KEY, layout);
    localStorage.setItem(SIDE_WIDTH_KEY, "340");
    localStorage.setItem(COLLAPSED_KEY, collapsed ? "1" : "0");
    return null;
  });
  return children;
}

const today = new TodayStore({ loadClient: pending });
const decorCatalogue = new DecorCatalogueSource(async () => builtInCatalogue());

function pageState(
  id: string,
  title: string,
  options: { layout?: string; collapsed?: boolean; snapshot?: Partial<ViewSnapshot>; answers?: SideAnswers } = {},
): ScreenState {
  const snapshot = signedInSnapshot({
    rooms: [ROOM],
    connection: "SUBSCRIBED",
    myVisitJoinedAt: ago(95),
    ...options.snapshot,
  });
  const answers = options.answers ?? "full";
  const services = galleryServices(
    {
      today,
      decorCatalogue,
      ...controlsServices,
      backend: sideBackend(answers),
      workroom: sideWorkroom(answers),
    } as Partial<AppServices>,
    snapshot,
  );
  return {
    id: `room-page-${id}`,
    title,
    view: "main",
    size: MAIN_APP_SIZE,
    render: () => (
      <StoredLayout layout={options.layout ?? "side"} collapsed={options.collapsed ?? false}>
        <FramePage services={services} route={ROOM_ROUTE} />
      </StoredLayout>
    ),
  };
}

const noRoom = { room: null, rooms: [], buddies: [], hereCount: 0, mySeat: "out" as const, holdsDesk: false };
const chat = (unread: number) => ({ ...signedInSnapshot().chat, unread });

export const ROOM_PAGE_SHEET: ScreenSheetSpec = {
  id: "screen-room-page",
  title: "Room page",
  intro:
    "The room page's layouts (chat beside, below, alone, hidden), the desk toolbar at and away from the desk, and the side column's cards: For you, Recently with you and What's next.",
  states: [
    pageState("side", "The chat beside the room"),
    pageState("below", "The chat below the room", { layout: "below" }),
    pageState("max", "The chat alone", { layout: "max" }),
    pageState("collapsed", "The chat hidden, with unread lines", { collapsed: true, snapshot: { chat: chat(3) } }),
    pageState("away", "Away from the desk: back to desk and the hold", {
      snapshot: {
        mySeat: "away",
        buddies: ROOM_PEOPLE.map((b) => (b.isMe ? { ...b, status: "away", awaySince: ago(4) } : b)),
      },
    }),
    pageState("no-room-cards", "No room: For you, Recently with you and What's next", { snapshot: noRoom }),
    pageState("no-room-loading", "No room: the cards loading", { snapshot: noRoom, answers: "loading" }),
    pageState("no-room-failed", "No room: For you could not load", { snapshot: noRoom, answers: "failed" }),
    pageState("no-room-empty", "No room: nothing needs you", { snapshot: noRoom, answers: "empty" }),
  ],
};
