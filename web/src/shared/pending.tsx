// The pieces that show a desk command still on its way: a spinner on the
// button that sent it and, when it takes long, a "Still trying..." line.

import type { ButtonHTMLAttributes, ReactNode } from "react";
import type { AppCommandType, ViewSnapshot } from "./snapshot";

export const STILL_TRYING_TEXT = "Still trying...";

export interface PendingState {
  command: AppCommandType | null;
  slow: boolean;
}

export function pendingOf(snapshot: Pick<ViewSnapshot, "pending" | "stillTrying">): PendingState {
  return { command: snapshot.pending ?? null, slow: snapshot.stillTrying === true };
}

export function PendingButton({
  command,
  pending,
  children,
  ...button
}: { command: AppCommandType; pending: PendingState; children: ReactNode } & ButtonHTMLAttributes<HTMLButtonElement>) {
  const busy = pending.command === command;
  return (
    <button type="button" {...button} aria-busy={busy || undefined} data-pending={busy || undefined}>
      {busy && <span className="spinner" aria-hidden="true" />}
      {children}
    </button>
  );
}

export function StillTrying({ pending }: { pending: PendingState }) {
  if (pending.command === null || !pending.slow) return null;
  return (
    <p role="status" className="still-trying">
      {STILL_TRYING_TEXT}
    </p>
  );
}
