// Whether the overlay shows at all, and whom it shows.

import type { Buddy } from "../shared/snapshot";
import type { ViewSnapshot } from "../shared/snapshot";

/** The snapshot's buddies, without the user unless they asked to see themselves. */
export function visibleBuddies(snapshot: Pick<ViewSnapshot, "buddies" | "overlayShowMe">): Buddy[] {
  const all = snapshot.buddies ?? [];
  return snapshot.overlayShowMe === false ? all.filter((b) => !b.isMe) : [...all];
}

export function overlayVisible(
  snapshot: Pick<ViewSnapshot, "auth" | "mySeat" | "overlayHidden">,
  shown: readonly Buddy[],
  mainShowsSameRoom: boolean,
): boolean {
  return (
    snapshot.auth === "signed_in" &&
    snapshot.mySeat !== "out" &&
    shown.length > 0 &&
    snapshot.overlayHidden !== true &&
    !mainShowsSameRoom
  );
}
