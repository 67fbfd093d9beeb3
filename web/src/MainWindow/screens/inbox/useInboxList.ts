// The pop-over's list: loaded on open and on every new version of the
// live inbox, marked read in place at once (a failed mark reloads the list
// so it shows the truth), and the answers given to quillmoor requests.

import { useCallback, useEffect, useRef, useState } from "react";
import type { InboxApi } from "../../../shared/inbox/inboxApi";
import type { InboxNotification } from "../../../shared/inbox/inboxRows";

export type ListState = { phase: "loading" } | { phase: "failed" } | { phase: "ready"; rows: InboxNotification[] };

type Reads = Pick<InboxApi, "getNotifications" | "markNotificationsRead">;

export interface InboxList {
  state: ListState;
  /** Request id -> accepted, shown in place of the buttons. */
  answers: Readonly<Record<string, boolean>>;
  reload: () => void;
  /** Marks rows read at once and on the backend; false when the backend refused (the list reloads). */
  markRead: (ids: readonly string[]) => Promise<boolean>;
  answer: (notificationId: string, accepted: boolean) => void;
}

export function useInboxList(
  inbox: Reads,
  version: number,
  onLoaded: (rows: InboxNotification[]) => void,
  now: () => number,
): InboxList {
  const [state, setState] = useState<ListState>({ phase: "loading" });
  const [answers, setAnswers] = useState<Record<string, boolean>>({});
  const generation = useRef(0);
  const latest = useRef({ onLoaded, now });
  latest.current = { onLoaded, now };

  const reload = useCallback(() => {
    const mine = ++generation.current;
    // A reload over a shown list keeps it until the new one is in.
    setState((s) => (s.phase === "ready" ? s : { phase: "loading" }));
    inbox.getNotifications().then(
      (rows) => {
        if (mine !== generation.current) return;
        setState({ phase: "ready", rows });
        latest.current.onLoaded(rows);
      },
      () => {
        if (mine !== generation.current) return;
        setState((s) => (s.phase === "ready" ? s : { phase: "failed" }));
      },
    );
  }, [inbox]);

  useEffect(reload, [reload, version]);

  const markRead = useCallback(
    async (ids: readonly string[]) => {
      if (ids.length === 0) return true;
      const at = new Date(latest.current.now()).toISOString();
      const marked = new Set(ids);
      setState((s) =>
        s.phase === "ready"
          ? { phase: "ready", rows: s.rows.map((r) => (marked.has(r.id) && !r.readAt ? { ...r, readAt: at } : r)) }
          : s,
      );
      try {
        await inbox.markNotificationsRead(ids);
        return true;
      } catch {
        reload();
        return false;
      }
    },
    [inbox, reload],
  );

  const answer = useCallback(
    (notificationId: string, accepted: boolean) => setAnswers((a) => ({ ...a, [notificationId]: accepted })),
    [],
  );

  return { state, answers, reload, markRead, answer };
}
