// The overlay's half of room sync: follow what the main window shows and
// step aside while it shows the very room the overlay would show.

import { useEffect, useState } from "react";
import { emitEvent, isNative, listenEvent } from "../../shared/bridge";
import {
  DEFAULT_MAIN_WINDOW_ROOM,
  MAIN_WINDOW_ROOM_EVENT,
  MAIN_WINDOW_ROOM_GET_EVENT,
  type MainWindowRoomState,
} from "../../shared/mainWindowRoom";

export type { MainWindowRoomState };

/** A payload from another window, read defensively. */
export function parseMainRoomState(payload: unknown): MainWindowRoomState {
  if (typeof payload !== "object" || payload === null) return { ...DEFAULT_MAIN_WINDOW_ROOM };
  const p = payload as Record<string, unknown>;
  return {
    visible: p.visible === true,
    roomId: typeof p.roomId === "string" && p.roomId !== "" ? p.roomId : null,
    showsRoom: p.showsRoom === true,
  };
}

export function mainShowsSameRoom(state: MainWindowRoomState, overlayRoomId: string | null | undefined): boolean {
  return (
    state.visible &&
    state.showsRoom &&
    state.roomId !== null &&
    typeof overlayRoomId === "string" &&
    overlayRoomId !== "" &&
    state.roomId === overlayRoomId
  );
}

/**
 * Listens to the main window's room state; once listening, asks for it so
 * the answer comes at once. Returns the stop function.
 */
export function followMainRoom(onState: (state: MainWindowRoomState) => void): () => void {
  if (!isNative()) return () => {};
  let stopped = false;
  let stop: (() => void) | null = null;
  void listenEvent(MAIN_WINDOW_ROOM_EVENT, (payload) => {
    if (!stopped) onState(parseMainRoomState(payload));
  }).then((unlisten) => {
    if (stopped) {
      unlisten?.();
      return;
    }
    stop = unlisten;
    if (unlisten) void emitEvent(MAIN_WINDOW_ROOM_GET_EVENT);
  });
  return () => {
    stopped = true;
    stop?.();
    stop = null;
  };
}

/** The latest main-window room state, for the view root. */
export function useMainRoom(): MainWindowRoomState {
  const [state, setState] = useState<MainWindowRoomState>(DEFAULT_MAIN_WINDOW_ROOM);
  useEffect(() => followMainRoom(setState), []);
  return state;
}
