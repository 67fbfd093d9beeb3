// The signed-in frame with fixture data: its places (the built room place,
// the pages still to come as their named regions), the notice banner, a
// toast, the leave-room question, and the room place's empty and loading
// states.

import { useEffect, type ReactNode } from "react";
import { builtInCatalogue } from "../../MainWindow/decor/builtInCatalogue";
import { DecorCatalogueSource } from "../../MainWindow/decor/catalogueSource";
import { ROOM_ROUTE, HISTORY_ROUTE, type MainRoute } from "../../MainWindow/frame/mainRoute";
import { SignedInFrame } from "../../MainWindow/frame/SignedInFrame";
import { showToast } from "../../MainWindow/frame/toast";
import type { AppServices } from "../../MainWindow/root/appServices";
import { ServicesProvider } from "../../MainWindow/root/services";
import type { RoomSummary, ViewSnapshot } from "../../shared/snapshot";
import { TodayStore } from "../../shared/today/todayStore";
import { galleryServices, pending, signedInSnapshot } from "./fixtures";
import { controlsServices } from "./fixtures";
import { MAIN_APP_SIZE, type ScreenSheetSpec, type ScreenState, type Step } from "./screenState";

const summary = (id: string, name: string, patch: Partial<RoomSummary> = {}): RoomSummary => ({
  id,
  name,
  theme: "greenhouse",
  here: 0,
  members: 4,
  active: false,
  startedByMe: false,
  unread: 0,
  chatMuted: false,
  ...patch,
});

const ROOMS: RoomSummary[] = [
  summary("r2", "Design crit", { here: 2, chatMuted: true }),
  summary("r1", "Night Owls", { active: true, here: 5 }),
  summary("r3", "Thesis sprint"),
];

// The lists never load here: nothing in the gallery reaches a backend, so
// every call the room place's scene makes stays on its way.
const today = new TodayStore({ loadClient: pending });
// Every call stays on its way; the decor feed, which answers at once, never sends a change.
const decorFeed = () => ({ close: () => {} });
const backendWith = (own: Record<string, unknown> = {}) =>
  new Proxy(own, {
    get: (_, name) =>
      name === "then"
        ? undefined
        : name === "openDecorFeed"
          ? decorFeed
          : ((own[name as string] ?? pending) as unknown),
  }) as unknown as AppServices["backend"];
const decorCatalogue = new DecorCatalogueSource(async () => builtInCatalogue());

/** The signed-in frame on fixture services, opened at a place. */
export function FramePage({
  services,
  route,
  children,
}: {
  services: AppServices;
  route?: MainRoute;
  children?: ReactNode;
}) {
  return (
    <ServicesProvider services={services}>
      <div className="main-view">
        <SignedInFrame
          pendingLink={null}
          onLinkDone={() => {}}
          analyticsSharing={false}
          setAnalyticsSharing={() => {}}
          initialRoute={route}
        />
        {children}
      </div>
    </ServicesProvider>
  );
}

function Toast({ text }: { text: string }) {
  useEffect(() => showToast(text, 600_000), [text]);
  return null;
}

export function frameState(
  id: string,
  title: string,
  options: {
    snapshot?: Partial<ViewSnapshot>;
    route?: MainRoute;
    toast?: string;
    steps?: Step[];
    /** Backend calls that answer; every other call stays on its way. */
    backend?: Record<string, unknown>;
    /** Other services the place reads. */
    services?: Partial<AppServices>;
  } = {},
): ScreenState {
  const snapshot = signedInSnapshot({ rooms: ROOMS, ...options.snapshot });
  const backend = backendWith(options.backend);
  const services = galleryServices(
    { today, backend, decorCatalogue, ...controlsServices, ...options.services } as Partial<AppServices>,
    snapshot,
  );
  return {
    id: `frame-${id}`,
    title,
    view: "main",
    size: MAIN_APP_SIZE,
    render: () => (
      <FramePage services={services} route={options.route}>
        {options.toast && <Toast text={options.toast} />}
      </FramePage>
    ),
    steps: options.steps,
  };
}

export const FRAME_SHEET: ScreenSheetSpec = {
  id: "screen-frame",
  title: "Signed-in frame",
  intro:
    "The rail with the user's rooms (the current one first), the room place, the pages still to come as their named regions, the notice banner and a toast.",
  states: [
    frameState("home", "Home, with the welcome-back notice", {
      snapshot: { notice: "Welcome back. We kept your existing profile." },
    }),
    frameState("room", "The room place", { route: ROOM_ROUTE }),
    frameState("room-error", "The room place after a failed switch", {
      route: ROOM_ROUTE,
      snapshot: { error: "Something went wrong. Try again." },
    }),
    frameState("room-loading", "The room place while a room opens", {
      route: ROOM_ROUTE,
      snapshot: { room: null, buddies: [], hereCount: 0 },
    }),
    frameState("no-room", "The room place without any room", {
      route: ROOM_ROUTE,
      snapshot: { room: null, rooms: [], buddies: [], hereCount: 0, mySeat: "out", holdsDesk: false },
    }),
    frameState("history", "History, with the way back home", { route: HISTORY_ROUTE }),
    frameState("toast", "A toast", { toast: "You're not in that room." }),
    frameState("leave", "Leaving a room", {
      steps: [{ menu: '[data-room-id="r2"] button' }, { click: "Leave room" }],
    }),
  ],
};
