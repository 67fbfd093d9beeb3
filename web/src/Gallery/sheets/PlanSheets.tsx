// The plan screens with fixture data in each of their states: the plan
// composer, the session card's modes, the heat map "When people are here"
// and the schedule line's variants.

import type { Plan, SuggestedSlot } from "../../MainWindow/backend/plansRecords";
import { composerView, edit, openComposer, type ComposerState } from "../../MainWindow/screens/plans/composerState";
import { PlanComposerForm } from "../../MainWindow/screens/plans/PlanComposer";
import { ScheduleLineView } from "../../MainWindow/screens/plans/ScheduleLine";
import { SessionCard } from "../../MainWindow/screens/plans/SessionCard";
import { UsualHoursMap } from "../../MainWindow/screens/plans/UsualHoursMap";
import { planStrip } from "../../shared/time/planLabels";
import { Group, Sheet, Specimen, Specimens } from "../Sheet";
import {
  GALLERY_ROOMS,
  GALLERY_ZONE,
  galleryAt,
  galleryBackend,
  galleryPlan,
  GalleryServices,
  galleryUsualWeek,
} from "./plansFixtures";

const nothing = () => {};

function composerStates() {
  const opened = openComposer(
    {},
    { now: Date.parse(galleryAt(0, 9 * 60 + 14)), zone: GALLERY_ZONE, rooms: GALLERY_ROOMS, activeRoomId: "r1" },
  );
  const filled = [
    { type: "title", title: "Finish the onboarding sketches" },
    { type: "repeat", repeat: "custom" },
    { type: "toggle_day", index: 0 },
    { type: "toggle_day", index: 2 },
    { type: "toggle_day", index: 4 },
  ] as const;
  const withTitle = filled.reduce<ComposerState>((state, change) => edit(state, change), opened);
  return {
    empty: opened,
    filled: withTitle,
    posting: { ...withTitle, busy: true },
    error: { ...withTitle, saveError: "You have 5 times posted. Cancel one first." },
    check: edit(opened, { type: "repeat", repeat: "custom" }),
  };
}

const SUGGESTIONS: SuggestedSlot[] = [
  { startsAt: galleryAt(1, 10 * 60), forDate: null, people: 3, rarederuza: 1 },
  { startsAt: galleryAt(3, 14 * 60), forDate: null, people: 2, rarederuza: 0 },
];

function Composer({ state, suggestions = SUGGESTIONS }: { state: ComposerState; suggestions?: SuggestedSlot[] }) {
  const view = composerView(state, GALLERY_ROOMS, galleryUsualWeek(), suggestions);
  return (
    <PlanComposerForm
      preview
      state={state}
      view={view}
      rooms={GALLERY_ROOMS}
      onEdit={nothing}
      onSubmit={nothing}
      onClose={nothing}
    />
  );
}

export function PlanComposerSheet() {
  const states = composerStates();
  return (
    <Sheet
      id="plan-composer"
      title="Plan composer"
      intro="“I'll be here”: a time in one of the user's rooms, once or repeating, with the room's usual hours on the day chips and its best times."
    >
      <Group title="States" surface={false}>
        <Specimens columns={2}>
          <Specimen label="Just opened at 9:14, without suggestions">
            <Composer state={states.empty} suggestions={[]} />
          </Specimen>
          <Specimen label="Filled in: Mon, Wed, Fri">
            <Composer state={states.filled} />
          </Specimen>
          <Specimen label="Posting">
            <Composer state={states.posting} />
          </Specimen>
          <Specimen label="The post failed">
            <Composer state={states.error} />
          </Specimen>
          <Specimen label="A check failed">
            <Composer state={{ ...states.check, error: "Say what you will work on." }} />
          </Specimen>
          <Specimen label="Another day picked">
            <Composer state={edit(states.filled, { type: "pick", date: states.filled.picked })} suggestions={[]} />
          </Specimen>
        </Specimens>
      </Group>
    </Sheet>
  );
}

const cardBackend = galleryBackend({});

function Card({ label, patch }: { label: string; patch: Parameters<typeof galleryPlan>[0] }) {
  return (
    <Specimen label={label}>
      <SessionCard
        preview
        plan={galleryPlan(patch)}
        rooms={GALLERY_ROOMS}
        viewerZone={GALLERY_ZONE}
        onClose={nothing}
        onChanged={nothing}
      />
    </Specimen>
  );
}

export function SessionCardSheet() {
  return (
    <Sheet
      id="session-card"
      title="Session card"
      intro="One occurrence of a plan: its times in the viewer's zone and the poster's, who is joining, and what the viewer may do."
    >
      <GalleryServices backend={cardBackend}>
        <Group title="Modes" surface={false}>
          <Specimens columns={2}>
            <Card label="Someone else's, to join" patch={{}} />
            <Card
              label="Joining"
              patch={{
                iJoined: true,
                joiningCount: 2,
                joiners: [
                  { id: "maya", name: "Maya" },
                  { id: "leo", name: "Leo Park" },
                  { id: "me", name: "Dana" },
                ],
              }}
            />
            <Card
              label="Mine, not begun"
              patch={{
                isMine: true,
                canJoin: false,
                postedBy: "me",
                posterName: "Dana",
                posterTz: GALLERY_ZONE,
                joiners: [{ id: "me", name: "Dana" }],
                joiningCount: 0,
                repeats: "weekdays",
                weekdays: 31,
              }}
            />
            <Card
              label="Someone else's, not open to the viewer"
              patch={{ canJoin: false, roomName: null, title: null, joiners: [], joiningCount: 3, posterTz: null }}
            />
          </Specimens>
        </Group>
      </GalleryServices>
    </Sheet>
  );
}

const loading = galleryBackend({});
const failing = galleryBackend({ getUsualTimes: () => Promise.reject(new Error("offline")) });
const empty = galleryBackend({ getUsualTimes: async () => [] });
const week = galleryBackend({
  getUsualTimes: async () => galleryUsualWeek(),
  getRoomMembers: async () => [],
  getRarederuza: async () => [],
});

function Map({ label, backend }: { label: string; backend: ReturnType<typeof galleryBackend> }) {
  return (
    <Specimen label={label} wide>
      <GalleryServices backend={backend}>
        <UsualHoursMap roomId="r1" roomName="Studio" memberCount={5} zone={GALLERY_ZONE} />
      </GalleryServices>
    </Specimen>
  );
}

export function UsualHoursSheet() {
  return (
    <Sheet
      id="usual-hours"
      title="When people are here"
      intro="The room's usual hours of the last four weeks, by weekday and half-hour of the user's clock."
    >
      <Group title="States">
        <Specimens columns={2}>
          <Map label="Loading" backend={loading} />
          <Map label="Could not load" backend={failing} />
          <Map label="Not enough yet" backend={empty} />
        </Specimens>
      </Group>
      <Group title="A usual week">
        <Map label="Blocks, the user's overlaps and posted times" backend={week} />
      </Group>
    </Sheet>
  );
}

export function ScheduleLineSheet() {
  const now = Date.now();
  const live = planStrip(
    [
      galleryPlan({
        startsAt: new Date(now - 20 * 60_000).toISOString(),
        inProgress: true,
        joiningCount: 2,
        joiners: ["Maya", "Leo Park", "Sam"].map((name) => ({ id: name, name })),
      }),
    ],
    now,
    GALLERY_ZONE,
    "me",
  );
  const next = planStrip([galleryPlan({})], now, GALLERY_ZONE, "me");
  return (
    <Sheet
      id="schedule-line"
      title="Schedule line"
      intro="What is live or next in the room's plans, above the room; a press opens the schedule."
    >
      <LineVariants title="Live, to join" strip={live} />
      <LineVariants title="Next, in two zones" strip={next} />
    </Sheet>
  );
}

function LineVariants({ title, strip }: { title: string; strip: ReturnType<typeof planStrip<Plan>> }) {
  return (
    <Group title={title}>
      {/* Wide enough for the whole text, as above the room. */}
      <Specimens columns={2}>
        {(["a", "b", "c"] as const).map((variant) => (
          <Specimen key={variant} label={`Variant ${variant}`}>
            <ScheduleLineView strip={strip} variant={variant} onOpen={nothing} />
          </Specimen>
        ))}
      </Specimens>
    </Group>
  );
}
