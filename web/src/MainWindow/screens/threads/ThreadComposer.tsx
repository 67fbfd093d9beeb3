// The text box at the foot of a conversation card: mentions, a character
// limit, Enter to submit (Shift+Enter for a new line), and a Send button
// only where the card wants one.

import { useRef, type FormEvent } from "react";
import { Button } from "../../../ui/Button";
import type { MentionPerson } from "../../chat/mentions";
import { MentionField } from "../chat/MentionField";
import { THREAD_TEXTS } from "./threadTexts";

export interface ThreadComposerProps {
  label: string;
  placeholder: string;
  max: number;
  draft: string;
  setDraft: (text: string) => void;
  people: readonly MentionPerson[];
  myId: string | null;
  /** The box itself is locked (a congrats already sent). */
  locked?: boolean;
  busy: boolean;
  showSend: boolean;
  onSubmit: () => void;
}

export function ThreadComposer({
  label,
  placeholder,
  max,
  draft,
  setDraft,
  people,
  myId,
  locked = false,
  busy,
  showSend,
  onSubmit,
}: ThreadComposerProps) {
  const box = useRef<HTMLTextAreaElement | null>(null);
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSubmit();
  };

  return (
    <form className="hm-composer hm-thread-composer" onSubmit={submit}>
      <MentionField
        label={label}
        draft={draft}
        setDraft={setDraft}
        box={box}
        people={people}
        myId={myId}
        onEnter={onSubmit}
        boxProps={{ placeholder, maxLength: max, disabled: locked }}
      />
      {showSend && (
        <Button type="submit" size="sm" variant="primary" disabled={busy || draft.trim() === ""}>
          {THREAD_TEXTS.send}
        </Button>
      )}
    </form>
  );
}
