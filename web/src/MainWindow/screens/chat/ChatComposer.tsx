// The room chat's text box: it grows with its text up to 108 px, shows the
// characters left near the limit, and sends on Enter (a new line on
// Shift+Enter).

import { useLayoutEffect, type FormEvent, type RefObject } from "react";
import { Button } from "../../../ui/Button";
import { checkMessage } from "../../chat/messageCheck";
import type { MentionPerson } from "../../chat/mentions";
import { MentionField } from "./MentionField";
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
  const onSubmit = (event: FormEvent) => {
    event.preventDefault();
    send();
  };

  return (
    <form className="hm-composer" onSubmit={onSubmit}>
      <MentionField
        label={label}
        draft={draft}
        setDraft={setDraft}
        box={box}
        people={people}
        myId={myId}
        onEnter={send}
        // The frame's "write in the chat" shortcut finds the box by this mark.
        boxProps={{ placeholder: label, "data-chat-composer": "" }}
      >
        {check.showCounter && (
          <span className={check.remaining < 0 ? "hm-composer-counter is-over" : "hm-composer-counter"}>
            {check.remaining}
          </span>
        )}
      </MentionField>
      <Button type="submit" size="sm" variant="primary" disabled={!check.ok}>
        {CHAT_TEXTS.send}
      </Button>
    </form>
  );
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
