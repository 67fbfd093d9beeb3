// The feedback page, a place of the signed-in frame: the form, then the
// thanks, and back where the user came from 1.5 s later.

import { Button } from "../../../ui/Button";
import { Card } from "../../../ui/Card";
import { FeedbackFields } from "./FeedbackFields";
import { PAGE_CLOSE_MS } from "./feedbackRules";
import { FEEDBACK_TEXTS, type FeedbackKind } from "./feedbackTexts";
import { useFeedbackForm } from "./useFeedbackForm";
import "./feedback.css";

export interface FeedbackPageProps {
  /** The kind chosen when the page opens ("bug" when none). */
  startKind?: FeedbackKind | null;
  /** Where the user came from; sent as the screen. */
  from: string;
  onClose: () => void;
}

export function FeedbackPage({ startKind, from, onClose }: FeedbackPageProps) {
  const form = useFeedbackForm({ startKind, screen: from, closeMs: PAGE_CLOSE_MS, onDone: onClose });
  const sending = form.phase === "sending";
  return (
    <section className="feedback-page" aria-labelledby="feedback-page-title">
      <h1 id="feedback-page-title" className="feedback-heading">
        {FEEDBACK_TEXTS.heading}
      </h1>
      <Card padding="lg">
        {form.phase === "thanks" ? (
          <p className="feedback-thanks" role="status">
            {FEEDBACK_TEXTS.thanks}
          </p>
        ) : (
          <form
            onSubmit={(event) => {
              event.preventDefault();
              form.send();
            }}
          >
            <FeedbackFields form={form} />
            <div className="feedback-actions">
              <Button variant="quiet" disabled={sending} onClick={onClose}>
                {FEEDBACK_TEXTS.back}
              </Button>
              <Button type="submit" variant="primary" busy={sending} disabled={!form.canSend && !sending}>
                {FEEDBACK_TEXTS.send}
              </Button>
            </div>
          </form>
        )}
      </Card>
    </section>
  );
}
