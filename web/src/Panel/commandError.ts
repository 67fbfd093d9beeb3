// The last command error, shown until the panel sends its next command.
//
// Sending marks the snapshot it was sent from as seen, not the error text:
// the engine clears the error when a command arrives, but the publish
// throttle can fold that clear into the next failure, so a retry failing with
// the same text arrives as one snapshot with an unchanged error. Every
// snapshot after a send is the engine's answer to it, so its error shows.

import { useCallback, useRef, useState } from "react";
import type { ViewSnapshot } from "../shared/snapshot";

export function shownError(snapshot: ViewSnapshot, seen: ViewSnapshot | null): string | null {
  if (snapshot.error === null || snapshot.error === "") return null;
  return snapshot === seen ? null : snapshot.error;
}

export function useCommandError(snapshot: ViewSnapshot): { error: string | null; markSeen: () => void } {
  const [seen, setSeen] = useState<ViewSnapshot | null>(null);
  const latest = useRef(snapshot);
  latest.current = snapshot;
  const markSeen = useCallback(() => setSeen(latest.current), []);
  return { error: shownError(snapshot, seen), markSeen };
}
