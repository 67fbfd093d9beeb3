// The overlay in its styles and with each of its pop-ups open: the buddy
// card, the quick reply, the chat notice and mini chat, the toast, the menu,
// the bar's list card, and the flags under the grip.

import { lazy } from "react";
import type { UpdateSource } from "../../Overlay/updateFlag";
import type { ChatLine, OverlaySize, OverlayStyleName, ViewSnapshot } from "../../shared/snapshot";
import { SnapshotProvider } from "../../shared/snapshotSlice";
import { TodayStore, type TodayClient } from "../../shared/today/todayStore";
import { fixedSnapshots, NOW, ROOM_PEOPLE, signedInSnapshot } from "./fixtures";
import type { ScreenSheetSpec, ScreenState, Step } from "./screenState";

// The view loads with its frames only, as it does in its window.
const Overlay = lazy(() => import("../../Overlay/Overlay").then((m) => ({ default: m.Overlay })));

const OVERLAY_FRAME = { width: 900, height: 600 } as const;

// Four at their desks: the desk style draws them as full figures; the whole
// room of seven comes as heads.
const FOUR = ROOM_PEOPLE.filter((b) => ["cy", "bo", "ines", "me"].includes(b.userId));

function updates(ready: boolean): UpdateSource {
  return { ready: () => ready, subscribe: () => () => {}, restart: () => {} };
}

// Today lists as the backend's today_get answers them, per person.
const LISTS: Record<string, unknown[]> = {
  me: [
    { id: "m1", text: "Landing page copy", state: "todo", is_now: true, cheers: 0 },
    { id: "m2", text: "Reply to the agency", state: "todo", cheers: 0 },
    { id: "m3", text: "Morning review", state: "done", cheers: 2 },
  ],
  cy: [
    { id: "c1", text: "Fix the arm64 build", state: "stuck", help_note: "the linker step times out", cheers: 0 },
    { id: "c2", text: "Release notes", state: "todo", cheers: 0 },
    { id: "c3", text: "Standup", state: "done", cheers: 1 },
  ],
};

function galleryToday(): TodayStore {
  const client = {
    rpc: async (_name: string, args?: { p_user?: string | null }) => ({
      data: LISTS[args?.p_user ?? "me"] ?? [],
      error: null,
    }),
  } as unknown as TodayClient;
  const store = new TodayStore({ loadClient: async () => client, now: () => NOW });
  void store.reloadMine();
  void store.reloadOther("cy");
  return store;
}

const CHAT: ViewSnapshot["chat"] = {
  roomId: "r1",
  status: "ready",
  items: [
    line("l1", "bo", "Morning all! Coffee's on in the kitchen.", 40),
    line("l2", "me", "Thanks Bo, grabbing one now", 38),
    line("l3", "cy", "Anyone around who knows the arm64 runners?", 6),
    line("l4", "cy", "Ana, could you look at my build log when you have a minute?", 2),
  ],
  hasMore: false,
  loadingOlder: false,
  unread: 2,
  canPost: true,
  sending: false,
  muted: false,
  error: null,
  authors: Object.fromEntries(
    ROOM_PEOPLE.map((b) => [b.userId, { name: b.name, avatarId: b.avatarId, look: null, seat: 0 }]),
  ),
  meId: "me",
};

function line(id: string, authorId: string, body: string, minutesAgo: number): ChatLine {
  return {
    id,
    roomId: "r1",
    authorId,
    kind: "chat",
    systemEvent: null,
    body,
    createdAt: new Date(NOW - minutesAgo * 60_000).toISOString(),
    status: "sent",
  };
}

function overlayState(
  id: string,
  title: string,
  look: { size?: OverlaySize; style?: OverlayStyleName; everyone?: boolean },
  { patch = {}, steps, ready = false }: { patch?: Partial<ViewSnapshot>; steps?: Step[]; ready?: boolean } = {},
): ScreenState {
  const snapshot = signedInSnapshot({
    overlaySize: look.size ?? "medium",
    overlayStyle: look.style ?? "desk",
    ...(look.everyone || look.style ? {} : { buddies: FOUR, hereCount: FOUR.length }),
    ...patch,
  });
  return {
    id: `overlay-${id}`,
    title,
    view: "overlay",
    size: OVERLAY_FRAME,
    render: () => (
      <SnapshotProvider value={fixedSnapshots(snapshot)}>
        <Overlay today={galleryToday()} update={updates(ready)} />
      </SnapshotProvider>
    ),
    steps: [{ wait: ".overlay-hit" }, ...(steps ?? [])],
  };
}

const figure = (userId: string) => `.overlay-hit[data-hit="item"][data-user-id="${userId}"]`;
const bubble = (userId: string) => `.overlay-hit[data-hit="bubble"][data-user-id="${userId}"]`;

export const OVERLAY_SHEET: ScreenSheetSpec = {
  id: "screen-overlay",
  title: "Overlay",
  intro: "The floating companions over the desktop, in each style and with each pop-up open.",
  states: [
    overlayState("desk-compact", "Desks, compact", { size: "small" }),
    overlayState("desk-standard", "Desks, standard", {}),
    overlayState("desk-expanded", "Desks, expanded", { size: "large" }),
    overlayState("desk-heads", "A full room, as heads", { everyone: true }),
    overlayState("card", "A buddy's card", {}, { steps: [{ press: figure("bo") }, { wait: ".buddy-card" }] }),
    overlayState(
      "card-reply",
      "Replying from the card",
      {},
      {
        steps: [
          { press: figure("ines") },
          { click: "Reply" },
          { fill: "Reply to Inès…", value: "Want to pair later?" },
        ],
      },
    ),
    overlayState("quick-reply", "Quick reply", {}, { steps: [{ press: bubble("cy") }, { wait: ".quick-reply" }] }),
    overlayState("chat-notice", "A chat notice", {}, { patch: { chat: CHAT } }),
    overlayState(
      "mini-chat",
      "Mini chat",
      {},
      {
        patch: { chat: CHAT },
        steps: [{ press: bubble("cy") }, { wait: ".mini-chat" }],
      },
    ),
    overlayState(
      "toast",
      "A toast",
      { everyone: true },
      { steps: [{ press: figure("lu") }, { click: "Poke" }, { wait: ".overlay-toast" }] },
    ),
    overlayState("menu", "The menu", {}, { ready: true, steps: [{ press: '.overlay-hit[data-hit="grip"]' }] }),
    overlayState(
      "flags",
      "Offline, update ready",
      { size: "small" },
      {
        ready: true,
        patch: { connection: "CHANNEL_ERROR" },
      },
    ),
    overlayState("bar", "Bar", { style: "bar" }),
    overlayState(
      "list-card",
      "The bar's list card",
      { style: "bar" },
      {
        steps: [{ hover: figure("cy") }, { wait: ".list-card" }],
      },
    ),
    overlayState("stack", "Stack", { style: "stack" }),
  ],
};
