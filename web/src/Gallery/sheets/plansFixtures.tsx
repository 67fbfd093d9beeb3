// Fixture data and services for the plan screens' sheets: a backend whose
// calls answer what a sheet gives (and never answer otherwise), the
// window's services around it, and plans placed on today's calendar so the
// sheets read the same on any day.

import type { ReactNode } from "react";
import type { BackendFacade } from "../../MainWindow/backend/backendFacade";
import type { Plan, UsualTimeCell } from "../../MainWindow/backend/plansRecords";
import type { AppServices } from "../../MainWindow/root/appServices";
import { ServicesProvider } from "../../MainWindow/root/services";
import { PollScheduler } from "../../shared/pollScheduler";
import { DEFAULT_SNAPSHOT, type ViewSnapshot } from "../../shared/snapshot";
import { addDays, deviceTimeZone, instantOfWallTime, localParts } from "../../shared/time/timeZone";

export const GALLERY_ZONE = deviceTimeZone();
export const GALLERY_ROOMS = [
  { id: "r1", name: "Studio" },
  { id: "r2", name: "The Greenhouse" },
];

const never = () => new Promise<never>(() => {});

/** A backend answering only the calls given. */
export function galleryBackend(answers: Partial<BackendFacade>): BackendFacade {
  return new Proxy(answers, {
    get: (given, key) => (key in given ? given[key as keyof BackendFacade] : never),
  }) as BackendFacade;
}

const snapshot: ViewSnapshot = {
  ...DEFAULT_SNAPSHOT,
  me: { userId: "me", name: "Dana", avatarId: 4, look: null },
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

export function GalleryServices({ backend, children }: { backend: BackendFacade; children: ReactNode }) {
  const services = {
    backend,
    scheduler: new PollScheduler(),
    snapshots: { current: () => snapshot, subscribe: () => () => {}, send: () => {} },
  } as Partial<AppServices> as AppServices;
  return <ServicesProvider services={services}>{children}</ServicesProvider>;
}

/** Today's date on this device's calendar, and a wall time on a day from it as an instant. */
export const galleryToday = () => localParts(Date.now(), GALLERY_ZONE).dayKey;
export const galleryAt = (daysAhead: number, minute: number) =>
  new Date(instantOfWallTime(addDays(galleryToday(), daysAhead), minute, GALLERY_ZONE)).toISOString();

export function galleryPlan(patch: Partial<Plan>): Plan {
  const startsAt = galleryAt(1, 9 * 60);
  return {
    planId: "p1",
    roomId: "r1",
    roomName: "Studio",
    houseTopic: null,
    title: "Deep work on the launch deck",
    note: null,
    postedBy: "maya",
    posterName: "Maya",
    posterAvatarId: 2,
    posterAvatarKey: "avatar-2",
    isQuillmoor: true,
    isMine: false,
    startsAt,
    forDate: addDays(galleryToday(), 1),
    posterTz: "America/New_York",
    joiners: [
      { id: "maya", name: "Maya" },
      { id: "leo", name: "Leo Park" },
    ],
    minutes: 90,
    repeats: "once",
    weekdays: null,
    inProgress: false,
    joiningCount: 1,
    iJoined: false,
    canJoin: true,
    ...patch,
  };
}

/** A room's usual week: mornings on weekdays, the user among them on some. */
export function galleryUsualWeek(): UsualTimeCell[] {
  const cells: UsualTimeCell[] = [];
  const add = (dow: number, from: number, to: number, people: number, me = false, planned = 0) => {
    const who = ["maya", "leo", "sam", "ana", "ben"].slice(0, people);
    for (let slot = from; slot < to; slot++) cells.push({ dow, slot, people, planned, me, who });
  };
  for (const dow of [1, 2, 3, 4, 5]) add(dow, 18, 22, dow === 3 ? 4 : 2, dow % 2 === 1);
  add(2, 22, 24, 3, false, 1);
  add(4, 28, 32, 1, true);
  add(5, 30, 31, 0, false, 1);
  add(6, 20, 26, 2);
  return cells;
}
