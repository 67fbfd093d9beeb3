// The decor catalogue of the page: fetched once, and the built-in one until
// (and unless) the published one answers. Every decor layer reads it here.

import { builtInCatalogue, type Catalogue } from "./builtInCatalogue";
import { fetchCatalogue } from "./catalogue";

export class DecorCatalogueSource {
  private catalogue: Catalogue = builtInCatalogue();
  private fetched: Promise<void> | null = null;
  private readonly listeners = new Set<() => void>();

  constructor(private readonly fetchOne: () => Promise<Catalogue> = () => fetchCatalogue()) {}

  current = (): Catalogue => this.catalogue;

  /** Starts the one fetch of the page, if it has not started yet. */
  load(): Promise<void> {
    this.fetched ??= this.fetchOne()
      .then((catalogue) => {
        this.catalogue = catalogue;
        for (const listener of [...this.listeners]) listener();
      })
      .catch(() => {});
    return this.fetched;
  }

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };
}
