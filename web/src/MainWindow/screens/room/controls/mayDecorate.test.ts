import { describe, expect, it, vi } from "vitest";
import { MayDecorateCache, mayDecorate, presentKey } from "./mayDecorate";

function deferred<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => ((resolve = res), (reject = rej)));
  return { promise, resolve, reject };
}

describe("may-decorate cache", () => {
  it("keys by room and the sorted people present", () => {
    expect(presentKey("r", ["b", "a", "c"])).toBe("r|a,b,c");
    expect(presentKey("r", [])).toBe("r|");
  });

  it("joins a running request for the same room and people, and asks again for new people", async () => {
    const call = vi.fn(async () => true);
    const cache = new MayDecorateCache(call, () => {});
    await Promise.all([cache.request("r", ["a", "b"]), cache.request("r", ["b", "a"])]);
    expect(call).toHaveBeenCalledTimes(1);
    await cache.request("r", ["a", "b"]);
    expect(call).toHaveBeenCalledTimes(1);
    await cache.request("r", ["a"]);
    expect(call).toHaveBeenCalledTimes(2);
  });

  it("an older answer arriving late never replaces a newer one", async () => {
    const answers = [deferred<boolean>(), deferred<boolean>()];
    let n = 0;
    const cache = new MayDecorateCache(
      () => answers[n++]!.promise,
      () => {},
    );
    const older = cache.request("r", ["a"]);
    const newer = cache.request("r", ["a", "b"]);
    answers[1]!.resolve(false);
    await newer;
    answers[0]!.resolve(true);
    await older;
    expect(cache.value("r")).toBe(false);
  });

  it("a failure gives no value and a debug line; the starter flag stands in", async () => {
    const lines: string[] = [];
    const cache = new MayDecorateCache(
      async () => Promise.reject(new Error("boom")),
      (l) => lines.push(l),
    );
    expect(await cache.request("r9", ["a"])).toBeNull();
    expect(cache.value("r9")).toBeNull();
    expect(lines).toEqual(["can_decorate failed for r9: boom"]);
    expect(mayDecorate(cache.value("r9"), true)).toBe(true);
    expect(mayDecorate(false, true)).toBe(false);
  });
});
