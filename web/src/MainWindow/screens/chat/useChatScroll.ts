// The chat list's scroll bookkeeping: it follows new lines while the reader
// is at the bottom, keeps the reader's line in place when older lines are put
// in front, and counts others' new lines that arrive while scrolled up.

import { useLayoutEffect, useRef, useState, type RefObject } from "react";

/** Within this distance of the end the list counts as at the bottom. */
export const BOTTOM_SLACK_PX = 48;

export interface ChatScroll {
  listRef: RefObject<HTMLDivElement | null>;
  newCount: number;
  onScroll(): void;
  /** Before asking for older lines: remember the height to keep the reader's place by. */
  anchorBeforeOlder(): void;
  /** The pill: back to the newest line. */
  toBottom(): void;
  /** The user sends: follow their line down. */
  followOwnLine(): void;
}

export function useChatScroll({
  items,
  firstId,
  lastId,
  lastMine,
}: {
  /** Any value that changes with the drawn items. */
  items: unknown;
  firstId: string | null;
  lastId: string | null;
  lastMine: boolean;
}): ChatScroll {
  const listRef = useRef<HTMLDivElement | null>(null);
  const atBottom = useRef(true);
  const anchor = useRef<number | null>(null);
  const seen = useRef<{ first: string | null; last: string | null }>({ first: null, last: null });
  const [newCount, setNewCount] = useState(0);

  useLayoutEffect(() => {
    const el = listRef.current;
    if (!el) {
      seen.current = { first: null, last: null };
      atBottom.current = true;
      return;
    }
    const before = seen.current;
    if (anchor.current !== null && firstId !== before.first && lastId === before.last) {
      el.scrollTop += el.scrollHeight - anchor.current;
      anchor.current = null;
    } else if (atBottom.current) {
      el.scrollTop = el.scrollHeight;
    } else if (lastId !== null && lastId !== before.last && !lastMine) {
      setNewCount((n) => n + 1);
    }
    seen.current = { first: firstId, last: lastId };
  }, [items, firstId, lastId, lastMine]);

  return {
    listRef,
    newCount,
    onScroll() {
      const el = listRef.current;
      if (!el) return;
      atBottom.current = el.scrollHeight - el.scrollTop - el.clientHeight <= BOTTOM_SLACK_PX;
      if (atBottom.current) setNewCount(0);
    },
    anchorBeforeOlder() {
      anchor.current = listRef.current?.scrollHeight ?? null;
    },
    toBottom() {
      atBottom.current = true;
      setNewCount(0);
      const el = listRef.current;
      if (el) el.scrollTop = el.scrollHeight;
    },
    followOwnLine() {
      atBottom.current = true;
      setNewCount(0);
    },
  };
}
