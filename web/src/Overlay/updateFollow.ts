// The overlay's side of the self-update state: a window store that mirrors
// the main window's once started. Loaded by updateFlag after the first paint.

import type { UpdateStore } from "../shared/update/updateStore";
import { startUpdateFollower } from "../shared/update/updateSync";
import type { UpdateSource } from "./updateFlag";

export { updateStore } from "../shared/update/updateStore";

export function followUpdates(store: UpdateStore): UpdateSource {
  return {
    // Once restarting the restart has been asked for: offering it again would do nothing.
    ready: () => store.getState().phase === "ready",
    subscribe: store.subscribe,
    restart: () => void store.restart(),
    start: () => startUpdateFollower(store),
  };
}
