// The card's reply list: the newest page on each change of post, thread or
// reload counter, earlier pages on request, the room channel's news that
// bumps the counter, and the read mark once per newest reply.

import { useCallback, useEffect, useRef, useState } from "react";
import { subscribe as onStuckChat, type StuckChatEvent } from "../../../shared/stuckChatBus";
import { threadsErrorText } from "../../../shared/threads/roomThreads";
import type { ThreadMessage } from "../../../shared/threads/threadsApi";
import { EMPTY_REPLIES, readMarkKey, withFailure, withPage, type ReplyList } from "./threadCard";

export interface Replies {
  list: ReplyList;
  error: string | null;
  setError: (text: string | null) => void;
  reload: () => void;
  /** The page before the oldest line, merged in. */
  loadEarlier: () => Promise<void>;
}

export function useReplies({
  ownerKey,
  load,
  bumpOn,
  showErrors,
}: {
  ownerKey: string | null;
  load: (before?: Pick<ThreadMessage, "id" | "createdAt">) => Promise<ThreadMessage[]>;
  /** Which room news reloads the list. */
  bumpOn: (event: StuckChatEvent) => boolean;
  showErrors: boolean;
}): Replies {
  const [list, setList] = useState<ReplyList>(EMPTY_REPLIES);
  const [error, setError] = useState<string | null>(null);
  const [counter, setCounter] = useState(0);
  const loadRef = useRef(load);
  loadRef.current = load;
  const bumpRef = useRef(bumpOn);
  bumpRef.current = bumpOn;
  const held = useRef(list);
  held.current = list;

  useEffect(() => onStuckChat((event) => bumpRef.current(event) && setCounter((n) => n + 1)), []);

  useEffect(() => {
    if (ownerKey === null) return;
    let live = true;
    loadRef.current().then(
      (page) => live && setList((l) => withPage(l, ownerKey, page)),
      (failure: unknown) => {
        if (!live) return;
        setList((l) => withFailure(l, ownerKey));
        if (showErrors) setError(threadsErrorText(failure));
      },
    );
    return () => {
      live = false;
    };
  }, [ownerKey, counter, showErrors]);

  const loadEarlier = useCallback(async () => {
    const oldest = held.current.lines[0];
    if (ownerKey === null || !oldest) return;
    try {
      const page = await loadRef.current({ id: oldest.id, createdAt: oldest.createdAt });
      setList((l) => withPage(l, ownerKey, page));
    } catch (failure) {
      setList((l) => withFailure(l, ownerKey));
      if (showErrors) setError(threadsErrorText(failure));
    }
  }, [ownerKey, showErrors]);

  return { list, error, setError, reload: () => setCounter((n) => n + 1), loadEarlier };
}

/** Marks the replies read once per (post, newest time), then lets the caller refresh. */
export function useReadMark(
  postId: string | null,
  lines: readonly ThreadMessage[],
  mark: (postId: string, seenAt: string) => Promise<void>,
  after: () => void,
): void {
  const sent = useRef<string | null>(null);
  const key = readMarkKey(postId, lines);
  const newest = lines[lines.length - 1]?.createdAt ?? null;
  const markRef = useRef(mark);
  markRef.current = mark;
  const afterRef = useRef(after);
  afterRef.current = after;
  useEffect(() => {
    if (key === null || postId === null || newest === null || sent.current === key) return;
    sent.current = key;
    markRef.current(postId, newest).then(
      () => afterRef.current(),
      () => {},
    );
  }, [key, postId, newest]);
}
