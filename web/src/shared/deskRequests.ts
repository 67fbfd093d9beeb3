// Two page-wide requests the shortcuts, the frame and the room scene make of
// whichever page shows the desk: open the status editor (with a pose), and
// ask whether to stand up. The page may not be mounted yet when the request
// is made (the frame has only just gone to the room place), so a request
// nobody hears is kept, the last one only, and handed to the next listener.

import type { Pose } from "./snapshot";

interface RequestChannel<T> {
  request(value: T): void;
  listen(listener: (value: T) => void): () => void;
}

function requestChannel<T>(): RequestChannel<T> {
  const listeners = new Set<(value: T) => void>();
  let kept: { value: T } | null = null;
  return {
    request(value) {
      if (listeners.size === 0) {
        kept = { value };
        return;
      }
      for (const listener of [...listeners]) listener(value);
    },
    listen(listener) {
      listeners.add(listener);
      if (kept) {
        const { value } = kept;
        kept = null;
        listener(value);
      }
      return () => void listeners.delete(listener);
    },
  };
}

const statusEditor = requestChannel<Pose | undefined>();
const standConfirm = requestChannel<undefined>();

/** Asks the open status editor to show, preset to `pose` when given. */
export function requestStatusEditor(pose?: Pose): void {
  statusEditor.request(pose);
}

export function onStatusEditorRequest(listener: (pose: Pose | undefined) => void): () => void {
  return statusEditor.listen(listener);
}

/** Asks for the stand-up confirmation. */
export function requestStandConfirm(): void {
  standConfirm.request(undefined);
}

export function onStandConfirmRequest(listener: () => void): () => void {
  return standConfirm.listen(() => listener());
}
