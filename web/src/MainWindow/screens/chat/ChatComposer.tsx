// The room chat's text box: it grows with its text up to 108 px, shows the
// characters left near the limit, and sends on Enter (a new line on
// Shift+Enter). The mention picker sees every key first.

import { useId, useLayoutEffect, type FormEvent, type KeyboardEvent, type RefObject } from "react";
import { Button } from "../../../ui/Button";
import { checkMessage } from "../../chat/messageCheck";
import { MentionList } from "../../chat/MentionList";
import type { MentionPerson } from "../../chat/mentions";
import { useMentionPicker, type MentionPicker } from "../../chat/useMentionPicker";
import { CHAT_TEXTS } from "./chatTexts";

export const COMPOSER_MAX_PX = 108;

export function ChatComposer({
  label,
  draft,
  setDraft,
  box,
  people,
  myId,
  onSend,
}: {
  label: string;
  draft: string;
  setDraft: (text: string) => void;
  box: RefObject<HTMLTextAreaElement | null>;
  people: readonly MentionPerson[];
  myId: string | null;
  /** Called with the trimmed draft, only when it is valid. */
  onSend: (body: string) => void;
}) {
  const id = useId();
  const picker = useMentionPicker({ text: draft, setText: setDraft, box, people, myId });
  const check = checkMessage(draft);

  useLayoutEffect(() => {
    const el = box.current;
    if (!el) return;
    el.style.height = "auto";
    const full = el.scrollHeight;
    el.style.height = `${Math.min(full, COMPOSER_MAX_PX)}px`;
    el.style.overflowY = full > COMPOSER_MAX_PX ? "auto" : "hidden";
  }, [draft, box]);

  const send = () => {
    if (check.ok) onSend(check.body);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => submitOnEnter(event, picker, send);
  const onSubmit = (event: FormEvent) => {
    event.preventDefault();
    send();
  };
  const listId = `${id}-mentions`;
  const showing = picker.candidates.length > 0;

  return (
    <form className="hm-composer" onSubmit={onSubmit}>
      <MentionList picker={picker} id={listId} />
      <label className="ui-visually-hidden" htmlFor={`${id}-box`}>
        {label}
      </label>
      <div className="hm-composer-field">
        <textarea
          ref={box}
          id={`${id}-box`}
          className="hm-composer-box"
          // The frame's "write in the chat" shortcut finds the box by this mark.
          data-chat-composer=""
          rows={1}
          placeholder={label}
          value={draft}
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
        {check.showCounter && (
          <span className={check.remaining < 0 ? "hm-composer-counter is-over" : "hm-composer-counter"}>
            {check.remaining}
          </span>
        )}
      </div>
      <Button type="submit" size="sm" variant="primary" disabled={!check.ok}>
        {CHAT_TEXTS.send}
      </Button>
    </form>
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

/** Focuses the box with the caret after its text, once the new text is drawn. */
export function focusAtEnd(box: RefObject<HTMLTextAreaElement | null>): void {
  requestAnimationFrame(() => {
    const el = box.current;
    if (!el) return;
    el.focus();
    el.setSelectionRange(el.value.length, el.value.length);
  });
}
