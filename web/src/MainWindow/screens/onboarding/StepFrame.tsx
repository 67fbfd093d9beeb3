// The frame every onboarding step is drawn in: Back at the top, the title
// and the step's form sliding in the way the flow went, and at the foot the
// error, the primary button, its hint, the step's footer and "Start over".

import { useEffect, useRef, type KeyboardEvent, type ReactNode } from "react";
import type { AppCommand, OnboardingState } from "../../../shared/snapshot";
import { Button } from "../../../ui/Button";
import { InlineError } from "../../../ui/States";
import type { Direction } from "./flowState";
import { FRAME_TEXTS } from "./onboardingTexts";
import { stepFrameView, type FrameAction } from "./stepFrameView";
import "./StepFrame.css";

/** What every step hands on to its frame. */
export interface FrameFlow {
  view: OnboardingState;
  signedIn: boolean;
  direction: Direction;
  send: (command: AppCommand) => void;
}

export interface StepFrameProps {
  flow: FrameFlow;
  title: string;
  subtitle?: ReactNode;
  /** The welcome step's title is the page's headline. */
  titleStyle?: "headline";
  action?: FrameAction | null;
  hint?: string | null;
  footer?: ReactNode;
  children?: ReactNode;
}

// Enter in these belongs to them; in a text field outside the step's own forms it submits the step.
const OWN_ENTER = "button, a, textarea, select, [role='radio'], [role='option']";

function submitsStep(event: KeyboardEvent<HTMLElement>): boolean {
  if (event.key !== "Enter" || event.shiftKey || event.nativeEvent.isComposing) return false;
  const target = event.target as HTMLElement;
  if (target.closest(OWN_ENTER)) return false;
  return !(target instanceof HTMLInputElement && target.form);
}

export function StepFrame({ flow, title, subtitle, titleStyle, action, hint, footer, children }: StepFrameProps) {
  const { view, signedIn, direction, send } = flow;
  const drawing = stepFrameView({ view, signedIn, action, hint });
  const frame = useRef<HTMLDivElement>(null);
  const heading = useRef<HTMLHeadingElement>(null);
  const run = action ? action.run : () => send({ type: "onboarding_next" });
  const primary = drawing.primary;

  // A new step takes the focus unless one of its fields already did, so
  // Enter and the keyboard start on the step and not on the page.
  useEffect(() => {
    if (!frame.current?.contains(document.activeElement)) heading.current?.focus({ preventScroll: true });
  }, [view.step]);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (!submitsStep(event)) return;
    event.preventDefault();
    if (primary && !primary.disabled) run();
  };

  return (
    <div ref={frame} className="step-frame" data-step={view.step} onKeyDown={onKeyDown}>
      <div className="step-frame-top">
        {drawing.back && (
          <Button variant="quiet" size="sm" disabled={view.busy} onClick={() => send({ type: "onboarding_back" })}>
            {FRAME_TEXTS.back}
          </Button>
        )}
      </div>
      <div className="step-frame-scroll">
        <div key={view.step} className="step-frame-body" data-direction={direction > 0 ? "forward" : "back"}>
          <h1
            ref={heading}
            tabIndex={-1}
            className={titleStyle === "headline" ? "step-frame-title step-frame-title--headline" : "step-frame-title"}
          >
            {title}
          </h1>
          {subtitle && <p className="step-frame-subtitle">{subtitle}</p>}
          <div className="step-frame-form">{children}</div>
        </div>
      </div>
      {(drawing.error || primary || drawing.hint || footer || drawing.startOver) && (
        <div className="step-frame-foot">
          {drawing.error && <InlineError>{drawing.error}</InlineError>}
          {primary && (
            <Button variant="primary" block busy={primary.busy} disabled={primary.disabled} onClick={run}>
              {primary.label}
            </Button>
          )}
          {drawing.hint && <p className="step-frame-hint">{drawing.hint}</p>}
          {(footer || drawing.startOver) && (
            <div className="step-frame-footer">
              {footer}
              {drawing.startOver && (
                <Button variant="quiet" size="sm" onClick={() => send({ type: "onboarding_start_over" })}>
                  {FRAME_TEXTS.startOver}
                </Button>
              )}
            </div>
          )}
        </div>
      )}
    </div>
  );
}
