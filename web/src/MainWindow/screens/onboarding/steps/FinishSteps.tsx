// The last two steps: heads-ups when someone sits down, and the first
// check-in that sits the user down in their room.

import { useRef, useState } from "react";
import { requestNotificationPermission } from "../../../../shared/notify/desktopNotify";
import { readNotifyPrefs, setNotifyPrefs } from "../../../../shared/notify/notifyPrefs";
import { TextField } from "../../../../ui/Field";
import { useServices } from "../../../root/services";
import { ONBOARDING_LIMITS, STEP_TEXTS } from "../../../onboarding";
import { FORM_TEXTS } from "../onboardingTexts";
import { StepFrame } from "../StepFrame";
import { allowHeadsUps } from "./headsUp";
import { capText, type StepProps } from "./stepProps";
import "./steps.css";

export function NotifyStep({ flow }: StepProps) {
  const T = STEP_TEXTS.notify;
  const { backend } = useServices();
  const { send } = flow;
  // The system is asked once; a later press (after a failed finish) only goes on.
  const asked = useRef(false);
  const [asking, setAsking] = useState(false);
  const next = () => send({ type: "onboarding_next" });

  const run = () => {
    if (asked.current) {
      if (!asking) next();
      return;
    }
    asked.current = true;
    setAsking(true);
    void allowHeadsUps({
      requestPermission: requestNotificationPermission,
      turnOnNotifications: () => setNotifyPrefs({ ...readNotifyPrefs(), enabled: true }),
      setHeadsUp: (on) => backend.setHeadsUp(on),
      next,
    }).finally(() => setAsking(false));
  };

  return (
    <StepFrame flow={flow} title={T.title} subtitle={T.body} action={{ label: T.continue, busy: asking, run }}>
      <div className="notify-preview" role="figure" aria-label={FORM_TEXTS.notify.previewLabel}>
        <span className="notify-preview-icon" aria-hidden="true">
          {FORM_TEXTS.notify.appName.charAt(0)}
        </span>
        <p className="notify-preview-line">
          <strong>{FORM_TEXTS.notify.appName}</strong>
          {" · "}
          {T.preview}
        </p>
      </div>
    </StepFrame>
  );
}

export function CheckInStep({ flow, checkIn }: StepProps & { checkIn: [string, (text: string) => void] }) {
  const T = STEP_TEXTS.checkin;
  const { send } = flow;
  const [text, setText] = checkIn;
  const workingOn = text.trim();
  return (
    <StepFrame
      flow={flow}
      title={T.title}
      subtitle={T.prompt}
      action={{
        label: T.sitDown,
        disabled: workingOn === "",
        run: () => send({ type: "onboarding_check_in", workingOn }),
      }}
      hint={workingOn === "" ? FORM_TEXTS.checkin.emptyHint : null}
    >
      <TextField
        label={T.label}
        placeholder={T.placeholder}
        autoFocus
        limit={ONBOARDING_LIMITS.checkIn}
        value={text}
        onChange={(event) => setText(capText(event.target.value, ONBOARDING_LIMITS.checkIn))}
      />
    </StepFrame>
  );
}
