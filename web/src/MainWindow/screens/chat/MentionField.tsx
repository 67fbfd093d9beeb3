// The text box every composer shares: a hidden label, the @-mention list
// above it, and Enter to submit (Shift+Enter for a new line). The mention
// picker sees every key first.

import { useId, type KeyboardEvent, type ReactNode, type RefObject, type TextareaHTMLAttributes } from "react";
import { MentionList } from "../../chat/MentionList";
import type { MentionPerson } from "../../chat/mentions";
import { useMentionPicker, type MentionPicker } from "../../chat/useMentionPicker";

type BoxProps = TextareaHTMLAttributes<HTMLTextAreaElement> & { [data: `data-${string}`]: string };

export function MentionField({
  label,
  draft,
  setDraft,
  box,
  people,
  myId,
  onEnter,
  boxProps,
  children,
}: {
  label: string;
  draft: string;
  setDraft: (text: string) => void;
  box: RefObject<HTMLTextAreaElement | null>;
  people: readonly MentionPerson[];
  myId: string | null;
  /** Enter without Shift, unless the mention list took the key. */
  onEnter: () => void;
  /** What the box itself carries beyond the shared wiring (placeholder, limit, marks). */
  boxProps?: BoxProps;
  /** Drawn inside the field after the box (a counter). */
  children?: ReactNode;
}) {
  const id = useId();
  const picker = useMentionPicker({ text: draft, setText: setDraft, box, people, myId });
  const listId = `${id}-mentions`;
  const showing = picker.candidates.length > 0;

  return (
    <>
      <MentionList picker={picker} id={listId} />
      <label className="ui-visually-hidden" htmlFor={`${id}-box`}>
        {label}
      </label>
      <div className="hm-composer-field">
        <textarea
          {...boxProps}
          ref={box}
          id={`${id}-box`}
          className="hm-composer-box"
          rows={1}
          value={draft}
          aria-autocomplete="list"
          aria-controls={showing ? listId : undefined}
          aria-activedescendant={showing ? `${listId}-${picker.selected}` : undefined}
          onChange={(event) => {
            setDraft(event.target.value);
            picker.onChange(event);
          }}
          onSelect={picker.onSelect}
          onKeyDown={(event) => submitOnEnter(event, picker, onEnter)}
        />
        {children}
      </div>
    </>
  );
}

/** Enter without Shift, outside a composition, submits, unless the mention picker took the key. */
export function submitOnEnter(
  event: KeyboardEvent<HTMLTextAreaElement>,
  picker: Pick<MentionPicker, "onKeyDown">,
  submit: () => void,
): void {
  if (picker.onKeyDown(event)) return;
  if (event.key === "Enter" && !event.shiftKey && !event.nativeEvent.isComposing) {
    event.preventDefault();
    submit();
  }
}
