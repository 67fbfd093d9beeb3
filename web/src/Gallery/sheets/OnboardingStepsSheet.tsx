import { useState, type ReactNode } from "react";
import { classicFromBuilder } from "../../shared/looks/classicLook";
import { DEFAULT_SNAPSHOT, type OnboardingDraft, type OnboardingState, type ViewSnapshot } from "../../shared/snapshot";
import type { SnapshotSource } from "../../shared/snapshotBus";
import type { DirectoryRoom } from "../../MainWindow/backend/peopleRecords";
import type { AppServices } from "../../MainWindow/root/appServices";
import { ServicesProvider } from "../../MainWindow/root/services";
import type { SignInHandlers } from "../../MainWindow/signIn/SignInScreen";
import { useLookHistory } from "../../MainWindow/screens/builder/useLookHistory";
import { useRoomChoice } from "../../MainWindow/screens/onboarding/flowState";
import type { FrameFlow } from "../../MainWindow/screens/onboarding/StepFrame";
import { stepForm } from "../../MainWindow/screens/onboarding/OnboardingScreen";
import type { RoomOption } from "../../MainWindow/screens/onboarding/steps/RoomStep";
import { Group, Sheet, Specimen, Specimens } from "../Sheet";
import { stageState } from "./OnboardingStageSheet";

/** The step's side of the onboarding window; taller where a room card is open, to show all of it. */
const STEP_BOX = { width: 440, height: 600 } as const;
const TALL_BOX = { width: 440, height: 820 } as const;

const ADA: Partial<OnboardingDraft> = {
  name: "Ada",
  profession: "Designer",
  look: classicFromBuilder({ style: "f-wavy", skin: "brown", hair: "black", eye: "green" }),
  pet: "dog",
  petName: "Biscuit",
  struggles: ["alone", "stuck"],
};

const ROOMS = [
  {
    id: "r1",
    name: "Founders Table",
    here: 2,
    about: "People building a company. Ask Ravi to sit with us.",
    approveRequests: true,
  },
  { id: "r2", name: "Morning Pages", here: 0, about: "Writers who start early.", approveRequests: false },
] as unknown as DirectoryRoom[];

type RoomsAnswer = "loading" | "failed" | "empty" | "rooms";

const ROOMS_ANSWERS: { readonly [A in RoomsAnswer]: () => Promise<DirectoryRoom[]> } = {
  loading: () => new Promise(() => {}),
  failed: () => Promise.reject(new Error("offline")),
  empty: async () => [],
  rooms: async () => ROOMS,
};

const handlers: SignInHandlers = {
  mock: false,
  pendingProvider: null,
  error: null,
  onOAuth: () => {},
  onCancelOAuth: () => {},
  sendCode: async () => {},
  verifyCode: async () => {},
};

const noSend = () => {};

/** The services a step reaches for, with fixture answers; the snapshot holds the step's view. */
function Services({
  view,
  rooms = "rooms",
  invited = false,
  children,
}: {
  view: OnboardingState;
  rooms?: RoomsAnswer;
  invited?: boolean;
  children: ReactNode;
}) {
  const [services] = useState(() => {
    const snapshot = { ...DEFAULT_SNAPSHOT, auth: "onboarding", onboarding: view } as ViewSnapshot;
    const snapshots: SnapshotSource = { current: () => snapshot, subscribe: () => () => {}, send: noSend };
    return {
      snapshots,
      backend: { listPublicRooms: ROOMS_ANSWERS[rooms], setHeadsUp: async () => {} },
      pendingInvites: {
        read: () => (invited ? { kind: "code", value: "KP7Q2M" } : null),
        remember: () => {},
        clear: () => {},
      },
      invites: { preview: () => new Promise(() => {}) },
    } as unknown as AppServices;
  });
  return <ServicesProvider services={services}>{children}</ServicesProvider>;
}

interface StepState {
  label: string;
  view: OnboardingState;
  signedIn?: boolean;
  rooms?: RoomsAnswer;
  invited?: boolean;
  open?: RoomOption;
  checkIn?: string;
}

function StepForm({ state }: { state: StepState }) {
  const { view, signedIn = true, open, checkIn: typed = "" } = state;
  const flow: FrameFlow = { view, signedIn, direction: 1, send: noSend };
  const choice = useLookHistory(view.draft.look, noSend);
  const room = useRoomChoice();
  const checkIn = useState(typed);
  return stepForm(view.step, { flow, set: noSend }, { choice, room, checkIn, handlers, roomOpen: open });
}

const failed = (state: OnboardingState, error: string): OnboardingState => ({ ...state, error });

const STATES: readonly StepState[] = [
  { label: "Welcome", view: stageState("welcome"), signedIn: false },
  { label: "Character", view: stageState("character", ADA), signedIn: false },
  { label: "Name, empty: the button waits", view: stageState("name"), signedIn: false },
  { label: "Name given, before sign-in: Start over", view: stageState("name", { name: "Ada" }), signedIn: false },
  { label: "Work, a profession from the list", view: stageState("work", ADA) },
  { label: "Work in Other mode", view: stageState("work", { ...ADA, profession: "Bookbinder" }) },
  { label: "Pet, unnamed", view: stageState("pet", { ...ADA, pet: "cat", petName: null }) },
  { label: "Pet, No pet chosen", view: stageState("pet", { ...ADA, pet: null, petName: null, noPet: true }) },
  { label: "Struggle, nothing chosen", view: stageState("struggle", { ...ADA, struggles: [] }) },
  {
    label: "Struggle, three chosen with Something else",
    view: stageState("struggle", { ...ADA, struggles: ["phone", "alone", "other"], struggleOther: "Time zones" }),
  },
  { label: "Help: the plan", view: stageState("help", ADA) },
  { label: "Save before sign-in: the sign-in form", view: stageState("save", ADA), signedIn: false },
  { label: "Save after sign-in: saving", view: stageState("save", ADA, true) },
  {
    label: "Save after sign-in: failed",
    view: failed(stageState("save", ADA), "No connection right now. Try again."),
  },
  { label: "Room: the three ways", view: stageState("room", ADA) },
  { label: "Room with an invite waiting", view: stageState("room", ADA), invited: true },
  {
    label: "Room: a code that matches no room",
    view: failed(stageState("room", ADA), "That code doesn't match a room. Check it and try again."),
    open: "code",
  },
  { label: "Room: starting one, busy", view: stageState("room", ADA, true), open: "start" },
  { label: "Room: public rooms loading", view: stageState("room", ADA), open: "find", rooms: "loading" },
  { label: "Room: public rooms listed", view: stageState("room", ADA), open: "find" },
  { label: "Room: public rooms failed", view: stageState("room", ADA), open: "find", rooms: "failed" },
  { label: "Room: no public rooms", view: stageState("room", ADA), open: "find", rooms: "empty" },
  { label: "Notify", view: stageState("notify", ADA) },
  { label: "Check-in, empty", view: stageState("checkin", ADA) },
  { label: "Check-in, sitting down", view: stageState("checkin", ADA, true), checkIn: "Pricing page copy" },
];

export function OnboardingStepsSheet() {
  return (
    <Sheet
      id="onboarding-steps"
      title="Onboarding steps"
      intro="Each step's form in its frame: Back, the title, the form, and the foot with the error, the button, its hint and Start over."
    >
      <Group title="Steps">
        <Specimens columns={2}>
          {STATES.map((state) => (
            <Specimen key={state.label} label={state.label}>
              <div className="gallery-onboarding-step" style={state.open ? TALL_BOX : STEP_BOX}>
                <Services view={state.view} rooms={state.rooms} invited={state.invited}>
                  <StepForm state={state} />
                </Services>
              </div>
            </Specimen>
          ))}
        </Specimens>
      </Group>
    </Sheet>
  );
}
