// The bytes of a room-music track: a library loop from the loop cache or the
// backend's public storage, or an own file from this computer's store. One
// load per key is shared while it runs and after it ends well; a failed one
// is forgotten so that the next play tries again.

import { LOOP_VERSION, isLoopTheme, loopAddress } from "./musicLibrary";

export const LOOP_CACHE = `rarederuza-music-${LOOP_VERSION}`;

export interface LoopSources {
  backendUrl: string;
  fetch: (url: string) => Promise<Response>;
  /** Cache Storage, when the page has it. */
  caches: CacheStorage | null;
  /** An own file's bytes by its id, or null when it is gone. */
  ownFile: (id: string) => Promise<ArrayBuffer | null>;
}

export interface LoopLoader {
  load(key: string): Promise<ArrayBuffer>;
  /** Drops what was loaded for a key (an own file the user removed). */
  forget(key: string): void;
}

export function loopLoader(sources: LoopSources): LoopLoader {
  const loads = new Map<string, Promise<ArrayBuffer>>();
  const load = async (key: string): Promise<ArrayBuffer> => {
    if (key.startsWith("own:")) {
      const bytes = await sources.ownFile(key.slice(4));
      if (!bytes) throw new Error("own file missing");
      return bytes;
    }
    if (!isLoopTheme(key)) throw new Error(`music loop ${key}: unknown`);
    const url = loopAddress(sources.backendUrl, key);
    const cache = await sources.caches?.open(LOOP_CACHE).catch(() => null);
    const cached = await cache?.match(url).catch(() => undefined);
    if (cached) return cached.arrayBuffer();
    const response = await sources.fetch(url);
    if (!response.ok) throw new Error(`music loop ${key}: ${response.status}`);
    await cache?.put(url, response.clone()).catch(() => undefined);
    return response.arrayBuffer();
  };
  return {
    load(key) {
      const known = loads.get(key);
      if (known) return known;
      const started = load(key);
      loads.set(key, started);
      started.catch(() => {
        if (loads.get(key) === started) loads.delete(key);
      });
      return started;
    },
    forget: (key) => void loads.delete(key),
  };
}
