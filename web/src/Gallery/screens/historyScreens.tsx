// The history page in the signed-in frame with fixture data: without a
// room, loading, a failed read, an empty room's fortnight, a busy week with
// someone here now, and the visit days failing while the rest shows.

import { HISTORY_ROUTE } from "../../MainWindow/frame/mainRoute";
import type { AppServices } from "../../MainWindow/root/appServices";
import { frameState } from "./frameScreens";
import { pending } from "./fixtures";
import type { ScreenSheetSpec } from "./screenState";

const HOUR = 3_600_000;
const ago = (ms: number) => new Date(Date.now() - ms).toISOString();
const daysAgo = (days: number, hours: number) => ago(days * 24 * HOUR + hours * HOUR);
const refuse = async () => Promise.reject(new Error("offline"));

const visit = (id: string, name: string, joined: string, left: string | null, seconds: number, member = true) => ({
  visit_id: id,
  user_id: name.toLowerCase() || id,
  name,
  is_member: member,
  joined_at: joined,
  left_at: left,
  here_seconds: seconds,
});

const WEEK = [
  visit("v1", "Cyrus", ago(2 * HOUR), null, 7200),
  visit("v2", "Juno", ago(5 * HOUR), ago(3 * HOUR), 7200),
  visit("v3", "Cyrus", daysAgo(1, 3), daysAgo(1, 1), 7200),
  visit("v4", "", daysAgo(1, 6), daysAgo(1, 5), 3000, false),
  visit("v5", "Mo", daysAgo(3, 4), daysAgo(3, 2), 5400),
  visit("v6", "Juno", daysAgo(5, 4), daysAgo(5, 3), 2700),
];

const day = (n: number) => {
  const d = new Date(Date.now() - n * 24 * HOUR);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
};

function history(
  rows: () => Promise<unknown[]>,
  days: () => Promise<unknown[]> = async () => [1, 2, 4].map((n) => ({ day: day(n) })),
) {
  return {
    services: { workroom: { roomHistory: rows } as unknown as AppServices["workroom"] },
    backend: { personHistory: days },
  };
}

const DONE = [
  { id: "d1", text: "Outline chapter three", doneAt: ago(4 * HOUR) },
  { id: "d2", text: "Answer the review notes", doneAt: ago(HOUR) },
];
const seatedToday = { myVisitJoinedAt: ago(1.4 * HOUR), doneToday: DONE };

export const HISTORY_SHEET: ScreenSheetSpec = {
  id: "screen-history",
  title: "History",
  intro: "The user's day, the room's week as bars, and who came by lately, in each of the page's states.",
  states: [
    frameState("history-no-room", "Without a room", {
      route: HISTORY_ROUTE,
      snapshot: { room: null, rooms: [], buddies: [], hereCount: 0, mySeat: "out", holdsDesk: false },
      ...history(pending),
    }),
    frameState("history-loading", "Loading", { route: HISTORY_ROUTE, ...history(pending, pending) }),
    frameState("history-failed", "The history could not be read", { route: HISTORY_ROUTE, ...history(refuse) }),
    frameState("history-empty", "A quiet fortnight: the note alone and seven 4 px bars", {
      route: HISTORY_ROUTE,
      snapshot: { mySeat: "out", holdsDesk: false, myVisitJoinedAt: null },
      ...history(async () => []),
    }),
    frameState("history-week", "A busy week, someone here now", {
      route: HISTORY_ROUTE,
      snapshot: seatedToday,
      ...history(async () => WEEK),
    }),
    frameState("history-days-failed", "The visit days failed; the rest shows", {
      route: HISTORY_ROUTE,
      snapshot: seatedToday,
      ...history(async () => WEEK, refuse),
    }),
  ],
};
