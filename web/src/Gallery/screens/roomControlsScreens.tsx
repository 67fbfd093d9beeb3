// The room page's own controls with fixture data, on the room place of the
// signed-in frame: the sit card (with the stuck banner, a taken desk and an
// error) and the pill, the notices over the stage, the room actions menu and
// the stand-up question, focus, the invitations to other rooms (also after a
// failed answer), and the empty stage.

import { builtInCatalogue } from "../../MainWindow/decor/builtInCatalogue";
import { DecorCatalogueSource } from "../../MainWindow/decor/catalogueSource";
import type { RoomInvite } from "../../MainWindow/backend/peopleRecords";
import { ROOM_ROUTE } from "../../MainWindow/frame/mainRoute";
import type { AppServices } from "../../MainWindow/root/appServices";
import { BackendError } from "../../shared/backendErrors";
import type { RoomSummary, ViewSnapshot } from "../../shared/snapshot";
import { TodayStore } from "../../shared/today/todayStore";
import {
  ROOM_PEOPLE,
  answering,
  controlsServices,
  galleryServices,
  pending,
  person,
  signedInSnapshot,
} from "./fixtures";
import { FramePage } from "./frameScreens";
import { MAIN_APP_SIZE, type ScreenSheetSpec, type ScreenState, type Step } from "./screenState";

const ago = (minutes: number) => new Date(Date.now() - minutes * 60_000).toISOString();

const room = (patch: Partial<RoomSummary> = {}): RoomSummary => ({
  id: "r1",
  name: "Night Owls",
  theme: "greenhouse",
  here: 5,
  members: 8,
  active: true,
  startedByMe: false,
  unread: 0,
  chatMuted: false,
  ...patch,
});

const INVITES: RoomInvite[] = [
  {
    inviteId: "g-inv-1",
    roomId: "r7",
    roomName: "Thesis sprint",
    theme: "sky_cafe",
    inviterId: "maya",
    inviterName: "Maya",
    inviterAvatarId: 2,
    memberCount: 4,
    hereCount: 2,
    newRoom: false,
    createdAt: null,
  },
  {
    inviteId: "g-inv-2",
    roomId: "r8",
    roomName: "Morning Pages",
    theme: "tatami",
    inviterId: "x",
    inviterName: null,
    inviterAvatarId: null,
    memberCount: 1,
    hereCount: 0,
    newRoom: true,
    createdAt: null,
  },
];

interface Answers {
  joinRequests?: number;
  invites?: RoomInvite[];
  /** Answering an invitation fails with this. */
  answerFails?: Error;
}

/** The backend as these states need it; every other call stays on its way. */
export function controlsBackend(answers: Answers = {}): AppServices["backend"] {
  const requests = Array.from({ length: answers.joinRequests ?? 0 }, (_, i) => ({ createdAt: ago(10 + i) }));
  const known: Record<string, (...args: unknown[]) => Promise<unknown>> = {
    listJoinRequests: async () => requests,
    myJoinRequestCounts: async () => ({ r1: requests.length }),
    myRoomInvites: async () => answers.invites ?? [],
    respondRoomInvite: () => (answers.answerFails ? Promise.reject(answers.answerFails) : pending()),
  };
  return answering<AppServices["backend"]>(known);
}

const today = new TodayStore({ loadClient: pending });
const decorCatalogue = new DecorCatalogueSource(async () => builtInCatalogue());

function controlsState(
  id: string,
  title: string,
  options: { snapshot?: Partial<ViewSnapshot>; answers?: Answers; steps?: Step[] } = {},
): ScreenState {
  const snapshot = signedInSnapshot({ rooms: [room()], connection: "SUBSCRIBED", ...options.snapshot });
  const services = galleryServices(
    { today, decorCatalogue, backend: controlsBackend(options.answers), ...controlsServices } as Partial<AppServices>,
    snapshot,
  );
  return {
    id: `room-controls-${id}`,
    title,
    view: "main",
    size: MAIN_APP_SIZE,
    render: () => <FramePage services={services} route={ROOM_ROUTE} />,
    steps: options.steps,
  };
}

const others = ROOM_PEOPLE.filter((b) => !b.isMe);
const out = { mySeat: "out" as const, holdsDesk: false, myPose: null, buddies: others.slice(0, 3) };
const stuckLeo = person({ userId: "leo", name: "Leo", avatarId: 10, status: "needs_hand", text: "The build fails" });
const focus = (minutes: number) => ({
  started: ago(5),
  until: new Date(Date.now() + minutes * 60_000).toISOString(),
});
const MENU: Step = { press: '[aria-label="Room actions"]' };

export const ROOM_CONTROLS_SHEET: ScreenSheetSpec = {
  id: "screen-room-controls",
  title: "Room page controls",
  intro:
    "The controls around the room's stage: sitting down (card and pill), the notices over the stage, the room actions menu and invite button, focus, invitations to other rooms and the empty stage.",
  states: [
    controlsState("sit-card", "Out of a desk: the sit card", { snapshot: out }),
    controlsState("sit-card-stuck", "The sit card with a stuck person and an error", {
      snapshot: { ...out, deskTaken: true, buddies: [stuckLeo, ...others.slice(0, 2)], error: "Couldn't sit down." },
    }),
    controlsState("sit-pill", "A full room: the pill", {
      snapshot: { ...out, room: { id: "r1", name: "Night Owls", seatCount: 3, theme: "greenhouse" } },
    }),
    controlsState("banners", "Join requests and a dropped connection", {
      snapshot: { rooms: [room({ startedByMe: true })], connection: "CLOSED" },
      answers: { joinRequests: 2 },
      steps: [{ wait: ".room-banner--connection" }],
    }),
    controlsState("menu-starter", "The room actions menu of a starter with requests", {
      snapshot: { rooms: [room({ startedByMe: true })] },
      answers: { joinRequests: 3 },
      steps: [MENU, { wait: ".ui-menu-item-note" }],
    }),
    controlsState("menu-member", "The room actions menu of a member, chat muted", {
      snapshot: { rooms: [room({ chatMuted: true })], chat: { ...signedInSnapshot().chat, muted: true } },
      steps: [MENU],
    }),
    controlsState("stand-confirm", "Standing up asks first", {
      steps: [MENU, { click: "Stand up · leave your desk" }],
    }),
    controlsState("focus-menu", "Seated: the focus lengths", {
      snapshot: { features: { focus: true, play: true } },
      steps: [{ press: ".room-page-desk-focus .ui-button" }],
    }),
    controlsState("focus-bar", "A focus joined from Inès", {
      snapshot: {
        features: { focus: true, play: true },
        myFocus: focus(23),
        focusing: { ines: { started: ago(30), until: focus(23).until } },
      },
    }),
    controlsState("focus-no-timer", "A focus without a timer", {
      snapshot: { features: { focus: true, play: true }, myFocus: { started: focus(0).started, until: null } },
    }),
    controlsState("invitations", "Invitations to other rooms", { answers: { invites: INVITES } }),
    controlsState("invitation-failed", "An invitation no longer open", {
      answers: { invites: INVITES, answerFails: new BackendError("invite_expired", "x") },
      steps: [{ wait: ".room-invitation" }, { click: "Join" }, { wait: ".room-invitation-error" }],
    }),
    controlsState("no-room", "No room yet, with an invitation", {
      snapshot: { room: null, rooms: [], buddies: [], hereCount: 0, mySeat: "out", holdsDesk: false },
      answers: { invites: INVITES.slice(0, 1) },
    }),
  ],
};
