// The one reply field of the overlay's pop-ups (the quick reply and the mini
// chat): a line of text and its send button. The field takes the keyboard
// while the reply is being written, and only becomes the reply machine's once
// the user goes to write, so hovering past never grabs or holds the keyboard.

import { useEffect, useRef } from "react";
import { replyText } from "../../shared/quickActions/quickActions";
import { QUICK_ACTION } from "../../shared/statusWords";
import { Button } from "../../ui/Button";
import { TextField } from "../../ui/Field";

export interface ReplyFieldProps {
  className: string;
  text: string;
  placeholder: string;
  /** The reply is being written (or failed and may be sent again). */
  writing: boolean;
  sending: boolean;
  sendLabel: string;
  /** The user pointed at, focused or typed into the field. */
  onStartWriting: () => void;
  onType: (text: string) => void;
  onSend: () => void;
  onEscape: () => void;
}

export function ReplyField({
  className,
  text,
  placeholder,
  writing,
  sending,
  sendLabel,
  onStartWriting,
  onType,
  onSend,
  onEscape,
}: ReplyFieldProps) {
  const field = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (writing) field.current?.focus();
  }, [writing]);

  return (
    <div className={className}>
      <TextField
        ref={field}
        label={placeholder}
        hideLabel
        className="overlay-field"
        value={text}
        maxLength={QUICK_ACTION.replyMax}
        placeholder={placeholder}
        disabled={sending}
        onPointerDown={onStartWriting}
        onFocus={onStartWriting}
        onChange={(e) => {
          onStartWriting();
          onType(e.target.value);
        }}
        onKeyDown={(e) => {
          if (e.key === "Enter") onSend();
          if (e.key === "Escape") onEscape();
        }}
      />
      <Button size="sm" variant="primary" disabled={sending || replyText(text) === null} onClick={onSend}>
        {sendLabel}
      </Button>
    </div>
  );
}
