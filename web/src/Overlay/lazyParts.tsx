// The overlay's stage and pop-ups as one chunk loaded beside its first
// paint: the request goes out as soon as this module runs, so the chunk is
// in long before the overlay first shows (or a first hover or click), and
// the first paint does not wait for it. Until it is in, a part shows nothing.

import { createElement, lazy, Suspense, type ComponentType } from "react";

type Parts = typeof import("./deferredParts");

const parts: Promise<Parts> = import("./deferredParts");
let loaded: Parts | null = null;
/** Resolves once the chunk is in; from then on every part renders at once. */
export const partsLoaded: Promise<void> = parts.then((m) => {
  loaded = m;
});
// A chunk that cannot load (a broken build: it is stored in the program)
// surfaces through the part that needs it, inside the view's crash boundary.
partsLoaded.catch(() => {});

function deferred<P extends object>(name: string, pick: (m: Parts) => ComponentType<P>): ComponentType<P> {
  const Part = lazy(() => parts.then((m) => ({ default: pick(m) })));
  const Deferred = (props: P) =>
    loaded ? createElement(pick(loaded), props) : <Suspense fallback={null}>{createElement(Part, props)}</Suspense>;
  Deferred.displayName = name;
  return Deferred;
}

export const Stage = deferred("Stage", (m) => m.Stage);
export const OverlayWidget = deferred("OverlayWidget", (m) => m.OverlayWidget);
export const BuddyCard = deferred("BuddyCard", (m) => m.BuddyCard);
export const ListCard = deferred("ListCard", (m) => m.ListCard);
export const MiniChat = deferred("MiniChat", (m) => m.MiniChat);
export const QuickReply = deferred("QuickReply", (m) => m.QuickReply);
export const OverlayMenu = deferred("OverlayMenu", (m) => m.OverlayMenu);
export const OverlayTooltip = deferred("OverlayTooltip", (m) => m.OverlayTooltip);
