import { describe, expect, it, vi } from "vitest";
import { LOOP_CACHE, loopLoader, type LoopSources } from "./loopBytes";

const URL_OF = (theme: string) => `http://127.0.0.1:54321/storage/v1/object/public/music/v3/loops/${theme}.m4a`;

/** A Cache Storage of one cache, as a map from address to body text. */
function fakeCaches(stored: Map<string, string>, { putFails = false } = {}) {
  const opened: string[] = [];
  const cache = {
    match: async (url: string) => (stored.has(url) ? new Response(stored.get(url)) : undefined),
    put: async (url: string, response: Response) => {
      if (putFails) throw new Error("quota");
      stored.set(url, await response.text());
    },
  };
  return { opened, caches: { open: async (name: string) => (opened.push(name), cache) } as unknown as CacheStorage };
}

function sources(patch: Partial<LoopSources> = {}): LoopSources {
  return {
    backendUrl: "http://127.0.0.1:54321/",
    fetch: vi.fn(async () => new Response("loop-bytes")),
    caches: null,
    ownFile: async () => null,
    ...patch,
  };
}

const text = (bytes: ArrayBuffer) => new TextDecoder().decode(bytes);

describe("loading a track's bytes", () => {
  it("shares one load per key and fetches a library loop once into the cache", async () => {
    const stored = new Map<string, string>();
    const { caches, opened } = fakeCaches(stored);
    const s = sources({ caches });
    const loader = loopLoader(s);
    const [a, b] = await Promise.all([loader.load("tatami"), loader.load("tatami")]);
    expect([text(a), text(b)]).toEqual(["loop-bytes", "loop-bytes"]);
    expect(s.fetch).toHaveBeenCalledTimes(1);
    expect(s.fetch).toHaveBeenCalledWith(URL_OF("tatami"));
    expect(opened).toEqual([LOOP_CACHE]);
    expect(stored.get(URL_OF("tatami"))).toBe("loop-bytes");

    // A new page (a new loader) reads the cache and asks the network nothing.
    const again = sources({ caches });
    expect(text(await loopLoader(again).load("tatami"))).toBe("loop-bytes");
    expect(again.fetch).not.toHaveBeenCalled();
  });

  it("forgets a failed load so the next one tries again, and names the status", async () => {
    const fetch = vi
      .fn<LoopSources["fetch"]>()
      .mockResolvedValueOnce(new Response("", { status: 503 }))
      .mockResolvedValueOnce(new Response("loop-bytes"));
    const loader = loopLoader(sources({ fetch }));
    await expect(loader.load("greenhouse")).rejects.toThrow("music loop greenhouse: 503");
    expect(text(await loader.load("greenhouse"))).toBe("loop-bytes");
    expect(fetch).toHaveBeenCalledTimes(2);
  });

  it("plays on when the cache refuses to keep a copy", async () => {
    const { caches } = fakeCaches(new Map(), { putFails: true });
    expect(text(await loopLoader(sources({ caches })).load("sky_cafe"))).toBe("loop-bytes");
  });

  it("reads own files from the store, and a missing one fails", async () => {
    const bytes = new TextEncoder().encode("mine").buffer;
    const ownFile = vi.fn(async (id: string) => (id === "f1" ? bytes : null));
    const loader = loopLoader(sources({ ownFile }));
    expect(text(await loader.load("own:f1"))).toBe("mine");
    await expect(loader.load("own:gone")).rejects.toThrow("own file missing");
    loader.forget("own:f1");
    await loader.load("own:f1");
    expect(ownFile).toHaveBeenCalledTimes(3);
  });
});
