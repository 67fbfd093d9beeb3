// Decorate mode as the room page holds it: on for one room at a time. The
// room actions menu, the desk toolbar and a place request turn it on; Done,
// Escape and the toolbar turn it off, and so do a change of room and losing
// the right to decorate.

import { useEffect, useSyncExternalStore } from "react";

export class DecorateMode {
  private roomId: string | null = null;
  private readonly listeners = new Set<() => void>();
  private readonly closing = new Set<() => void>();

  /** The room being decorated, or null. */
  room(): string | null {
    return this.roomId;
  }

  open(roomId: string): void {
    this.set(roomId);
  }

  close(): void {
    // What is still waiting to be saved (a resize the wheel just made) is saved first.
    if (this.roomId !== null) for (const listener of [...this.closing]) listener();
    this.set(null);
  }

  /** Calls `listener` just before the mode ends, however it ends. */
  beforeClose(listener: () => void): () => void {
    this.closing.add(listener);
    return () => void this.closing.delete(listener);
  }

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };

  private set(roomId: string | null): void {
    if (this.roomId === roomId) return;
    this.roomId = roomId;
    for (const listener of [...this.listeners]) listener();
  }
}

/** The page's one decorate flag. */
export const decorateMode = new DecorateMode();

export const openDecorate = (roomId: string) => decorateMode.open(roomId);
export const closeDecorate = () => decorateMode.close();

/** The room being decorated, for the desk toolbar's "Decorate" / "Done decorating". */
export function useDecoratedRoom(mode: DecorateMode = decorateMode): string | null {
  return useSyncExternalStore(mode.subscribe, () => mode.room());
}

/**
 * Whether the room on screen is being decorated, and its switch. Another
 * room, or the right to decorate going away, turns it off; so does leaving
 * the room page.
 */
export function useDecorating(
  roomId: string | null,
  mayDecorate: boolean,
  mode: DecorateMode = decorateMode,
): { decorating: boolean; setDecorating: (flag: boolean) => void } {
  const room = useDecoratedRoom(mode);
  useEffect(() => {
    if (!mayDecorate || roomId === null) mode.close();
  }, [mode, roomId, mayDecorate]);
  useEffect(() => {
    // A room decorated before this one was shown is no longer.
    if (mode.room() !== null && mode.room() !== roomId) mode.close();
    return () => {
      if (mode.room() === roomId) mode.close();
    };
  }, [mode, roomId]);
  const decorating = roomId !== null && mayDecorate && room === roomId;
  return {
    decorating,
    setDecorating: (flag) => {
      if (flag && roomId !== null && mayDecorate) mode.open(roomId);
      else if (!flag) mode.close();
    },
  };
}
