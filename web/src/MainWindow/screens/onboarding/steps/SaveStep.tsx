// The save step: before sign-in the sign-in form itself; after it, the desk
// being saved, or what went wrong with a way to try again.

import { STEP_TEXTS } from "../../../onboarding";
import { Spinner } from "../../../../ui/Spinner";
import { InlineError } from "../../../../ui/States";
import { SignInScreen, type SignInHandlers } from "../../../signIn/SignInScreen";
import { StepFrame } from "../StepFrame";
import type { StepProps } from "./stepProps";
import "./steps.css";

export function SaveStep({ flow, handlers }: StepProps & { handlers: SignInHandlers }) {
  const T = STEP_TEXTS.save;
  const { view, signedIn, send } = flow;
  if (!signedIn) {
    return (
      <StepFrame flow={flow} title={T.title} subtitle={T.line} action={null}>
        <SignInScreen {...handlers} embedded />
      </StepFrame>
    );
  }
  return (
    <StepFrame flow={flow} title={T.title} subtitle={T.signedInLine} action={null}>
      {view.error && !view.busy ? (
        <InlineError retryLabel={T.retry} onRetry={() => send({ type: "onboarding_retry_save" })}>
          {view.error}
        </InlineError>
      ) : (
        <p className="save-progress" role="status">
          <Spinner />
          {T.saving}
        </p>
      )}
    </StepFrame>
  );
}
