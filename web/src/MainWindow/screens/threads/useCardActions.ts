// One action at a time on a card: each sets busy, clears the error and
// shows the failure's text; a second one while busy is ignored. Sends keep
// their client id while the text stays the same.

import { useRef, useState } from "react";
import { threadsErrorText } from "../../../shared/threads/roomThreads";
import { pendingFor, type PendingSend } from "./threadCard";

export interface CardActions {
  busy: boolean;
  error: string | null;
  setError: (text: string | null) => void;
  run: (action: () => Promise<void>) => Promise<boolean>;
  /** Sends a body with the pending id; the pending send clears only on success. */
  send: (body: string, post: (body: string, clientId: string) => Promise<unknown>) => Promise<boolean>;
}

export function useCardActions(newId: () => string = () => crypto.randomUUID()): CardActions {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const running = useRef(false);
  const pending = useRef<PendingSend | null>(null);

  const run = async (action: () => Promise<void>): Promise<boolean> => {
    if (running.current) return false;
    running.current = true;
    setBusy(true);
    setError(null);
    try {
      await action();
      return true;
    } catch (failure) {
      setError(threadsErrorText(failure));
      return false;
    } finally {
      running.current = false;
      setBusy(false);
    }
  };

  const send = (body: string, post: (body: string, clientId: string) => Promise<unknown>) =>
    run(async () => {
      const next = pendingFor(pending.current, body, newId);
      pending.current = next;
      await post(next.body, next.clientId);
      pending.current = null;
    });

  return { busy, error, setError, run, send };
}
