// The onboarding flow, the main window's screen while the engine holds an
// onboarding view: the stage on one side, the current step's form in its
// frame on the other. It changes nothing itself; every edit and every step
// is a command to the engine. This is the one module the root needs from
// the onboarding screens.

import { useCallback, useState, type ReactNode } from "react";
import type { Look, OnboardingState } from "../../../shared/snapshot";
import { useSend, useSnapshotSlice } from "../../../shared/snapshotSlice";
import type { SignInHandlers } from "../../signIn/SignInScreen";
import { useLookHistory, type LookChoice } from "../builder/useLookHistory";
import { useDraftEdits, useRoomChoice, useStepDirection, type RoomChoice } from "./flowState";
import { OnboardingStage } from "./OnboardingStage";
import type { FrameFlow } from "./StepFrame";
import { CheckInStep, NotifyStep } from "./steps/FinishSteps";
import { CharacterStep, HelpStep, NameStep, PetStep, WelcomeStep } from "./steps/ProfileSteps";
import { RoomStep, type RoomOption } from "./steps/RoomStep";
import { SaveStep } from "./steps/SaveStep";
import type { StepProps } from "./steps/stepProps";
import { StruggleStep } from "./steps/StruggleStep";
import { WorkStep } from "./steps/WorkStep";
import "./OnboardingScreen.css";

export interface OnboardingScreenProps {
  /** The flow runs after sign-in (false: a new user who has not signed in yet). */
  signedIn: boolean;
  /** The root's sign-in handlers, for the save step's sign-in form. */
  handlers: SignInHandlers;
}

/** What some steps need beyond the frame's inputs: the flow state they share with the stage. */
export interface StepExtras {
  choice: LookChoice;
  room: RoomChoice;
  checkIn: [string, (text: string) => void];
  handlers: SignInHandlers;
  /** The room card open when the room step shows. */
  roomOpen?: RoomOption | null;
}

/** The form of a step in its frame. */
export function stepForm(step: OnboardingState["step"], props: StepProps, extras: StepExtras): ReactNode {
  switch (step) {
    case "welcome":
      return <WelcomeStep {...props} />;
    case "character":
      return <CharacterStep {...props} choice={extras.choice} />;
    case "name":
      return <NameStep {...props} />;
    case "work":
      return <WorkStep {...props} />;
    case "pet":
      return <PetStep {...props} />;
    case "struggle":
      return <StruggleStep {...props} />;
    case "help":
      return <HelpStep {...props} />;
    case "save":
      return <SaveStep {...props} handlers={extras.handlers} />;
    case "room":
      return <RoomStep {...props} room={extras.room} initialOpen={extras.roomOpen} />;
    case "notify":
      return <NotifyStep {...props} />;
    case "checkin":
      return <CheckInStep {...props} checkIn={extras.checkIn} />;
  }
}

const selectOnboarding = (s: { onboarding?: OnboardingState | null }) => s.onboarding ?? null;

export function OnboardingScreen({ signedIn, handlers }: OnboardingScreenProps) {
  const engineView = useSnapshotSlice(selectOnboarding);
  const send = useSend();
  const { draft, set } = useDraftEdits(engineView, send);
  const direction = useStepDirection(engineView?.step ?? null);
  const room = useRoomChoice();
  const checkIn = useState("");
  const storeLook = useCallback((look: Look) => set({ look }), [set]);
  // One history for the whole flow: the character step's choices and the stage's Shuffle and Undo.
  const choice = useLookHistory(engineView?.draft.look ?? null, storeLook);
  if (!engineView || !draft) return null;

  const view: OnboardingState = { ...engineView, draft };
  const flow: FrameFlow = { view, signedIn, direction, send };
  return (
    <main className="onboarding" data-testid="onboarding" data-step={view.step}>
      <div className="onboarding-stage-side">
        <OnboardingStage
          view={view}
          theme={room.shown}
          checkInText={checkIn[0]}
          tools={{ canUndo: choice.canUndo, onShuffle: choice.shuffle, onUndo: choice.undo }}
        />
      </div>
      <div className="onboarding-step-side">
        {stepForm(view.step, { flow, set }, { choice, room, checkIn, handlers })}
      </div>
    </main>
  );
}

/** The root's onboarding slot. */
export const renderOnboarding = (props: OnboardingScreenProps) => <OnboardingScreen {...props} />;
