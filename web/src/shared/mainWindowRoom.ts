// The main window's half of room sync: it tells the other windows whether it
// is on screen and which room page it shows, so the overlay can step aside
// instead of duplicating what the user already looks at.

import { isNative, listenEvent, type Unlisten } from "./bridge";
import { shellInternals } from "../platform/internals";
import { NATIVE_EVENTS, PAGE_EVENTS } from "../platform/ipc";

export interface MainWindowRoomState {
  visible: boolean;
  roomId: string | null;
  showsRoom: boolean;
}

export const DEFAULT_MAIN_WINDOW_ROOM: Readonly<MainWindowRoomState> = Object.freeze({
  visible: false,
  roomId: null,
  showsRoom: false,
});

export const MAIN_WINDOW_ROOM_EVENT = PAGE_EVENTS.main_window_room;
export const MAIN_WINDOW_ROOM_GET_EVENT = PAGE_EVENTS.main_window_room_get;

let current: { roomId: string | null; showsRoom: boolean } = { roomId: null, showsRoom: false };
let markedHidden = false;
let installed = false;
let unlisteners: Unlisten[] = [];

function pageHidden(): boolean {
  return typeof document !== "undefined" && document.visibilityState === "hidden";
}

export function mainRoomState(): MainWindowRoomState {
  return { visible: !markedHidden && !pageHidden(), roomId: current.roomId, showsRoom: current.showsRoom };
}

function publish(): void {
  const internals = shellInternals();
  if (!internals) return;
  const warn = (error: unknown) => console.warn("main room publish failed", error);
  try {
    internals.emit(MAIN_WINDOW_ROOM_EVENT, mainRoomState()).catch(warn);
  } catch (error) {
    warn(error);
  }
}

function install(): void {
  if (installed || !isNative()) return;
  installed = true;
  document.addEventListener("visibilitychange", publish);
  const hooks: Array<[string, () => void]> = [
    [
      NATIVE_EVENTS.main_hidden,
      () => {
        markedHidden = true;
        publish();
      },
    ],
    [
      NATIVE_EVENTS.main_shown,
      () => {
        markedHidden = false;
        publish();
      },
    ],
    [MAIN_WINDOW_ROOM_GET_EVENT, publish],
  ];
  for (const [event, handler] of hooks) {
    void listenEvent(event, handler).then((stop) => {
      if (stop) unlisteners.push(stop);
    });
  }
}

/**
 * Records what the main window shows and tells every window. Call it on each
 * change of room or page; call the returned function when the caller goes
 * away, which announces that no room page shows any more.
 */
export function publishMainRoom(roomId: string | null, showsRoom: boolean): () => void {
  install();
  current = { roomId, showsRoom };
  publish();
  let released = false;
  return () => {
    if (released) return;
    released = true;
    current = { ...current, showsRoom: false };
    publish();
  };
}

/** For tests: forget listeners and state, as a fresh page would. */
export function resetMainRoomForTests(): void {
  for (const stop of unlisteners) stop();
  unlisteners = [];
  current = { roomId: null, showsRoom: false };
  markedHidden = false;
  installed = false;
  document.removeEventListener("visibilitychange", publish);
}
