// The room schedule with fixture data in each of its states: loading, the
// load failed, a day nobody has filled in, a day three people share an
// hour (with a posted session and one member still to add theirs), and
// "Plan a session here" on that hour.

import type { Availability, ScheduleMember } from "../../MainWindow/backend/plansRecords";
import { PlanHerePanel } from "../../MainWindow/screens/schedule/PlanHerePanel";
import { ScheduleSheet } from "../../MainWindow/screens/schedule/ScheduleSheet";
import { findOverlaps, memberDays } from "../../MainWindow/screens/schedule/scheduleView";
import { dayAxis } from "../../shared/time/dayAxis";
import { Group, Sheet, Specimen } from "../Sheet";
import {
  GALLERY_ROOMS,
  GALLERY_ZONE,
  galleryAt,
  galleryBackend,
  galleryPlan,
  GalleryServices,
  galleryToday,
} from "./plansFixtures";

const nothing = () => {};

const MEMBERS: ScheduleMember[] = [
  { userId: "me", name: "Dana", avatarKey: null, avatarId: 4, timeZone: GALLERY_ZONE, isMe: true },
  { userId: "maya", name: "Maya", avatarKey: null, avatarId: 2, timeZone: "Europe/London", isMe: false },
  { userId: "leo", name: "Leo", avatarKey: null, avatarId: 10, timeZone: "America/New_York", isMe: false },
  { userId: "sam", name: "Sam", avatarKey: null, avatarId: 8, timeZone: "Asia/Tokyo", isMe: false },
];

/** Free hours of today on the viewer's clock, stored in the viewer's zone. */
const free = (userId: string, from: number, to: number): Availability => ({
  userId,
  localDate: galleryToday(),
  tz: GALLERY_ZONE,
  ranges: [{ start: from * 60, end: to * 60 }],
  updatedAt: null,
});
const ROWS = [free("me", 9, 11), free("maya", 9, 12), free("leo", 10, 12)];
const PLANS = [
  galleryPlan({ planId: "p1", title: "Cowork", startsAt: galleryAt(0, 10 * 60), minutes: 60, joiningCount: 2 }),
  galleryPlan({ planId: "p2", title: "Review", startsAt: galleryAt(0, 10 * 60 + 30), minutes: 30, joiningCount: 0 }),
  galleryPlan({ planId: "p3", title: null, startsAt: galleryAt(0, 15 * 60), minutes: 60, joiningCount: 1 }),
];

const loading = galleryBackend({});
const failing = galleryBackend({
  getScheduleMembers: async () => Promise.reject(new Error("offline")),
  getRoomAvailability: async () => [],
  getUpcomingPlans: async () => [],
});
const blank = galleryBackend({
  getScheduleMembers: async () => MEMBERS.slice(0, 3),
  getRoomAvailability: async () => [],
  getUpcomingPlans: async () => [],
});
const shared = galleryBackend({
  getScheduleMembers: async () => MEMBERS,
  getRoomAvailability: async () => ROWS,
  getUpcomingPlans: async () => PLANS,
});

function Schedule({ label, backend }: { label: string; backend: ReturnType<typeof galleryBackend> }) {
  return (
    <Specimen label={label} wide>
      <GalleryServices backend={backend}>
        <ScheduleSheet preview request={{}} rooms={GALLERY_ROOMS} roomId="r1" onClose={nothing} toast={nothing} />
      </GalleryServices>
    </Specimen>
  );
}

function PlanHere() {
  const axis = dayAxis(galleryToday(), GALLERY_ZONE);
  const days = memberDays(MEMBERS, ROWS, axis);
  const best = findOverlaps(days).best[0] ?? { start: 600, end: 660 };
  return (
    <Specimen label="Plan a session here, on the hour three share" wide>
      <GalleryServices backend={shared}>
        <PlanHerePanel
          axis={axis}
          window={best}
          roomId="r1"
          members={MEMBERS}
          days={days}
          onBack={nothing}
          onPosted={nothing}
        />
      </GalleryServices>
    </Specimen>
  );
}

export function RoomScheduleSheet() {
  return (
    <Sheet
      id="room-schedule"
      title="Room schedule"
      intro="A room's free hours for a day in the viewer's time: where they overlap, what is planned, and posting a session in an overlap."
    >
      <Group title="States">
        <Schedule label="Loading" backend={loading} />
        <Schedule label="Could not load" backend={failing} />
        <Schedule label="Nobody has added today" backend={blank} />
      </Group>
      <Group title="Three free at ten">
        <Schedule label="Overlaps, planned sessions and someone still to add" backend={shared} />
        <PlanHere />
      </Group>
    </Sheet>
  );
}
