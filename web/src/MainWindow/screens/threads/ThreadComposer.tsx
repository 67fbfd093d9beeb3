// The text box at the foot of a conversation card: mentions, a character
// limit, Enter to submit (Shift+Enter for a new line), and a Send button
// only where the card wants one.

import { useId, useRef, type FormEvent, type KeyboardEvent } from "react";
import { Button } from "../../../ui/Button";
import { MentionList } from "../../chat/MentionList";
import type { MentionPerson } from "../../chat/mentions";
import { useMentionPicker } from "../../chat/useMentionPicker";
import { submitOnEnter } from "../chat/ChatComposer";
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
  const id = useId();
  const box = useRef<HTMLTextAreaElement | null>(null);
  const picker = useMentionPicker({ text: draft, setText: setDraft, box, people, myId });
  const listId = `${id}-mentions`;
  const showing = picker.candidates.length > 0;

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => submitOnEnter(event, picker, onSubmit);
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSubmit();
  };

  return (
    <form className="hm-composer hm-thread-composer" onSubmit={submit}>
      <MentionList picker={picker} id={listId} />
      <label className="ui-visually-hidden" htmlFor={`${id}-box`}>
        {label}
      </label>
      <div className="hm-composer-field">
        <textarea
          ref={box}
          id={`${id}-box`}
          className="hm-composer-box"
          rows={1}
          placeholder={placeholder}
          maxLength={max}
          value={draft}
          disabled={locked}
          aria-autocomplete="list"
          aria-controls={showing ? listId : undefined}
          aria-activedescendant={showing ? `${listId}-${picker.selected}` : undefined}
          onChange={(event) => {
            setDraft(event.target.value);
            picker.onChange(event);
          }}
          onSelect={picker.onSelect}
          onKeyDown={onKeyDown}
        />
      </div>
      {showSend && (
        <Button type="submit" size="sm" variant="primary" disabled={busy || draft.trim() === ""}>
          {THREAD_TEXTS.send}
        </Button>
      )}
    </form>
  );
}
