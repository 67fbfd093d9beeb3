// Requests from elsewhere in the window (an item just made) to open decorate
// mode and place a made item. Open decor layers take them at once; with none
// open a request waits a little for the room to open and take it.

import { pageTimers } from "../engine/engineTimers";
import type { FeedTimers } from "./decorFeed";

export interface PlaceRequest {
  itemId: string | null;
  place: boolean;
  /** Set once a layer placed its item, so a second layer does not place it again. */
  placed: boolean;
}

export type RequestListener = (request: PlaceRequest) => void;

/** How long a request waits for a layer to take it. */
export const REQUEST_KEPT_MS = 3000;

export class PlaceRequests {
  private readonly layers = new Set<RequestListener>();
  private kept: PlaceRequest | null = null;
  private dropTimer: unknown = null;

  constructor(private readonly timers: FeedTimers = pageTimers) {}

  request(itemId: string | null, { place }: { place: boolean }): void {
    const request: PlaceRequest = { itemId, place, placed: false };
    if (this.layers.size > 0) {
      for (const layer of [...this.layers]) layer(request);
      return;
    }
    if (this.dropTimer !== null) this.timers.clearTimeout(this.dropTimer);
    this.kept = request;
    this.dropTimer = this.timers.setTimeout(() => {
      this.dropTimer = null;
      if (this.kept === request) this.kept = null;
    }, REQUEST_KEPT_MS);
  }

  /** The request waiting for a layer, if any. */
  waiting(): PlaceRequest | null {
    return this.kept;
  }

  hasLayer(): boolean {
    return this.layers.size > 0;
  }

  register(layer: RequestListener): () => void {
    this.layers.add(layer);
    return () => {
      this.layers.delete(layer);
    };
  }
}

/** The window's one set of requests. */
export const placeRequests = new PlaceRequests();

export function requestDecorPlacement(itemId: string | null, options: { place: boolean }): void {
  placeRequests.request(itemId, options);
}

export function hasDecorLayer(): boolean {
  return placeRequests.hasLayer();
}
