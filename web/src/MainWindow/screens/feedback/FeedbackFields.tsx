// The fields the feedback page and dialog share: the kind, the message with
// its counter, and the error. Everything is disabled while sending.

import { Chip } from "../../../ui/Pill";
import { TextArea } from "../../../ui/Field";
import { InlineError } from "../../../ui/States";
import { FEEDBACK_LIMIT } from "./feedbackRules";
import { FEEDBACK_KINDS, FEEDBACK_TEXTS } from "./feedbackTexts";
import type { FeedbackForm } from "./useFeedbackForm";

export function FeedbackFields({ form }: { form: FeedbackForm }) {
  const sending = form.phase === "sending";
  return (
    <div className="feedback-fields">
      <div className="feedback-kinds" role="group" aria-label={FEEDBACK_TEXTS.kindGroup}>
        <span className="feedback-kinds-label" aria-hidden="true">
          {FEEDBACK_TEXTS.kindGroup}
        </span>
        <div className="feedback-kinds-row">
          {FEEDBACK_KINDS.map(({ key, label }) => (
            <Chip key={key} selected={form.kind === key} disabled={sending} onClick={() => form.setKind(key)}>
              {label}
            </Chip>
          ))}
        </div>
      </div>
      <TextArea
        label={FEEDBACK_TEXTS.message}
        rows={6}
        value={form.text}
        disabled={sending}
        hint={FEEDBACK_TEXTS.counter(form.text.length, FEEDBACK_LIMIT)}
        onChange={(event) => form.setText(event.target.value)}
      />
      {form.error && <InlineError size="sm">{form.error}</InlineError>}
    </div>
  );
}
