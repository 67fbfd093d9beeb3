// The @-mention picker of one text box: it follows the caret, offers the
// people whose names start with what follows the "@", and sees each key
// before the text box does, so Enter and Tab pick a name rather than send or
// move on. Escape or a press elsewhere dismisses it for that "@".

import {
  useLayoutEffect,
  useRef,
  useState,
  type ChangeEvent,
  type KeyboardEvent,
  type RefObject,
  type SyntheticEvent,
} from "react";
import { useDismiss } from "../../shared/dismissStack";
import {
  applyMention,
  findActiveMention,
  mentionCandidates,
  type MentionCandidate,
  type MentionPerson,
} from "./mentions";

type TextBox = HTMLTextAreaElement | HTMLInputElement;

export interface MentionPicker {
  /** The names to show; empty while the picker is closed. */
  candidates: MentionCandidate[];
  selected: number;
  listRef: RefObject<HTMLDivElement | null>;
  setIndex(index: number): void;
  pick(index: number): void;
  onChange(event: ChangeEvent<TextBox>): void;
  onSelect(event: SyntheticEvent<TextBox>): void;
  /** True when the picker used the key: the text box must not act on it. */
  onKeyDown(event: KeyboardEvent<TextBox>): boolean;
}

export function useMentionPicker({
  text,
  setText,
  box,
  people,
  myId,
}: {
  text: string;
  setText: (text: string) => void;
  box: RefObject<TextBox | null>;
  people: readonly MentionPerson[];
  myId: string | null;
}): MentionPicker {
  const [caret, setCaret] = useState(text.length);
  const [selected, setSelected] = useState(0);
  const [dismissed, setDismissed] = useState<number | null>(null);
  const listRef = useRef<HTMLDivElement | null>(null);
  const placeCaret = useRef<number | null>(null);

  // A text changed from outside (a prefill, a cleared draft) leaves the caret at its end.
  const boundedCaret = Math.min(caret, text.length);
  const active = findActiveMention(text, boundedCaret);
  const all = active ? mentionCandidates(people, myId, active.query) : [];
  const open = active !== null && all.length > 0 && active.start !== dismissed;
  const candidates = open ? all : [];
  const index = Math.max(0, Math.min(selected, candidates.length - 1));

  useDismiss(open, () => setDismissed(active?.start ?? null), { within: [box, listRef] });

  // The caret goes after the inserted name once the new text is in the box.
  useLayoutEffect(() => {
    const at = placeCaret.current;
    const el = box.current;
    if (at === null || !el) return;
    placeCaret.current = null;
    el.focus();
    el.setSelectionRange(at, at);
  });

  const pick = (i: number) => {
    const candidate = candidates[i];
    if (!active || !candidate) return;
    const next = applyMention(text, active, candidate, boundedCaret);
    setText(next.text);
    setCaret(next.caret);
    setDismissed(null);
    placeCaret.current = next.caret;
  };

  return {
    candidates,
    selected: index,
    listRef,
    setIndex: setSelected,
    pick,
    onChange(event) {
      setCaret(event.target.selectionStart ?? event.target.value.length);
      setSelected(0);
    },
    onSelect(event) {
      const el = event.currentTarget;
      setCaret(el.selectionStart ?? el.value.length);
    },
    onKeyDown(event) {
      if (!open || event.nativeEvent.isComposing) return false;
      const n = candidates.length;
      if (event.key === "ArrowDown") setSelected((index + 1) % n);
      else if (event.key === "ArrowUp") setSelected((index - 1 + n) % n);
      else if ((event.key === "Enter" && !event.shiftKey) || event.key === "Tab") pick(index);
      else return false;
      event.preventDefault();
      return true;
    },
  };
}
