// The navigation rail in the signed-in frame with fixture data: live rooms
// with their stuck and celebrating dots, the open room's unread dot and the
// user's desk, the notifications count over 99, and the room menu on the
// open room and on another one.

import { ROOM_ROUTE } from "../../MainWindow/frame/mainRoute";
import { DEFAULT_SNAPSHOT, type Buddy } from "../../shared/snapshot";
import { ROOM_PEOPLE } from "./fixtures";
import { frameState } from "./frameScreens";
import type { ScreenSheetSpec } from "./screenState";

const summary = async () => ({ unreadNotifications: 150 });
const counted = { getPeopleSummary: summary };
const celebrating: Buddy[] = ROOM_PEOPLE.map((b) => (b.status === "needs_hand" ? { ...b, status: "working" } : b));

export const RAIL_SHEET: ScreenSheetSpec = {
  id: "screen-rail",
  title: "Navigation rail",
  intro:
    "The rail's tabs, notifications count and schedule, the rooms with their live lines, the open room's unread dot and desk, and the room menu.",
  states: [
    frameState("rail-live", "Home: a stuck room, 150 unread notifications, 3 unread in chat", {
      backend: counted,
      snapshot: { chat: { ...DEFAULT_SNAPSHOT.chat, roomId: "r1", unread: 3 } },
    }),
    frameState("rail-room", "On the open room's page", { route: ROOM_ROUTE, backend: counted }),
    frameState("rail-celebrating", "Someone celebrating, nobody stuck", {
      snapshot: { buddies: celebrating, mySeat: "out", holdsDesk: false },
    }),
    frameState("rail-menu", "The open room's menu, with people present", {
      steps: [{ menu: '[data-room-id="r1"] button' }, { wait: '[role="menu"]' }],
    }),
    frameState("rail-menu-other", "Another room's menu: nobody counted present, chat muted", {
      steps: [{ menu: '[data-room-id="r2"] button' }, { wait: '[role="menu"]' }],
    }),
    frameState("rail-no-rooms", "No rooms yet", {
      snapshot: { room: null, rooms: [], buddies: [], hereCount: 0, mySeat: "out", holdsDesk: false },
    }),
  ],
};
