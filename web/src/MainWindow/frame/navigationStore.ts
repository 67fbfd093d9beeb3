// Which place the signed-in frame shows. Rail clicks, shortcuts and links go
// through `go`; the in-page events other views raise ("qm:open-people",
// "qm:sit-card-show", …) move it too, once the frame follows them.

import { useSyncExternalStore } from "react";
import { openSitCard } from "../../shared/deskActions";
import { onPageEvent } from "../../shared/pageEvents";
import { ROOM_ROUTE, sameRoute, START_ROUTE, type MainRoute } from "./mainRoute";

export interface NavigationDeps {
  /** Whether the user holds a desk now (seated or away), from the latest snapshot. */
  holdsDesk: () => boolean;
  /** Runs after the current event has been handled (the page's next tick by default). */
  nextTick?: (run: () => void) => void;
}

export class NavigationStore {
  private current: MainRoute = START_ROUTE;
  private readonly listeners = new Set<() => void>();
  private readonly nextTick: (run: () => void) => void;

  constructor(private readonly deps: NavigationDeps) {
    this.nextTick = deps.nextTick ?? ((run) => void setTimeout(run, 0));
  }

  get route(): MainRoute {
    return this.current;
  }

  readonly getRoute = (): MainRoute => this.current;

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  go(route: MainRoute): void {
    if (sameRoute(route, this.current)) return;
    this.current = route;
    for (const listener of [...this.listeners]) listener();
  }

  /** Follows the in-page events that move the frame; returns the stop function. */
  follow(): () => void {
    const stops = [
      onPageEvent("qm:open-people", () => this.go({ tab: "people" })),
      onPageEvent("qm:open-stand-confirm", () => this.go(ROOM_ROUTE)),
      // The sit card opens on the room page, so the page must be there first.
      onPageEvent("qm:sit-card-show", () => {
        this.go(ROOM_ROUTE);
        this.nextTick(openSitCard);
      }),
      // Out of a desk there is no status to pick: sitting down comes first.
      onPageEvent("qm:open-status", () => {
        if (this.deps.holdsDesk()) this.go(ROOM_ROUTE);
        else openSitCard();
      }),
    ];
    return () => {
      for (const stop of stops) stop();
    };
  }
}

/** The frame's current place; re-renders when it changes. */
export function useMainRoute(store: NavigationStore): MainRoute {
  return useSyncExternalStore(store.subscribe, store.getRoute, store.getRoute);
}
