// The pieces that show a desk command still on its way: a spinner on the
// button that sent it and, when it takes long, a "Still trying..." line.

import { Button, type ButtonProps } from "../ui/Button";
import { Spinner } from "../ui/Spinner";
import type { AppCommandType, ViewSnapshot } from "./snapshot";
import "./pending.css";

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
  ...button
}: { command: AppCommandType; pending: PendingState } & Omit<ButtonProps, "busy">) {
  const busy = pending.command === command;
  return <Button {...button} busy={busy} data-pending={busy || undefined} />;
}

export function StillTrying({ pending }: { pending: PendingState }) {
  if (pending.command === null || !pending.slow) return null;
  return (
    <p role="status" className="still-trying">
      <Spinner size="sm" />
      {STILL_TRYING_TEXT}
    </p>
  );
}
