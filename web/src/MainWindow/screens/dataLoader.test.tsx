import { act, cleanup, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { PollScheduler } from "../../shared/pollScheduler";
import { renderScreen } from "../../testing/renderScreen";
import { DataLoader, LOAD_TIMEOUT_MS, useDataLoader, type LoaderSnapshot } from "./dataLoader";

/** A load whose every call the test answers, in any order. */
function controlledLoad<T>() {
  const calls: { resolve(value: T): void; reject(failure: unknown): void }[] = [];
  const load = vi.fn(
    () =>
      new Promise<T>((resolve, reject) => {
        calls.push({ resolve, reject });
      }),
  );
  return { load, calls };
}

const settle = () => act(async () => {});

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("the data loader", () => {
  const seen = <T,>(loader: DataLoader<T>): LoaderSnapshot<T> => loader.current();

  it("turns to error after 12 s, then shows a late answer with its data", async () => {
    const { load, calls } = controlledLoad<string>();
    const loader = new DataLoader(load);
    loader.follow(["room-1"]);
    expect(seen(loader)).toEqual({ data: undefined, state: "loading" });
    await vi.advanceTimersByTimeAsync(LOAD_TIMEOUT_MS - 1);
    expect(seen(loader).state).toBe("loading");
    await vi.advanceTimersByTimeAsync(1);
    expect(seen(loader)).toEqual({ data: undefined, state: "error" });
    calls[0]!.resolve("plans");
    await settle();
    expect(seen(loader)).toEqual({ data: "plans", state: "ready" });
  });

  it("keeps the data and the state through a reload, and its failure keeps the data", async () => {
    const { load, calls } = controlledLoad<string>();
    const loader = new DataLoader(load);
    loader.follow(["room-1"]);
    calls[0]!.resolve("first");
    await settle();
    loader.reload();
    expect(seen(loader)).toEqual({ data: "first", state: "ready" });
    calls[1]!.reject(new Error("offline"));
    await settle();
    expect(seen(loader)).toEqual({ data: "first", state: "error" });
    loader.reload();
    calls[2]!.resolve("second");
    await settle();
    expect(seen(loader)).toEqual({ data: "second", state: "ready" });
  });

  it("drops a superseded load's answer, and its timer does not touch the newer one", async () => {
    const { load, calls } = controlledLoad<string>();
    const loader = new DataLoader(load);
    loader.follow(["room-1"]);
    await vi.advanceTimersByTimeAsync(LOAD_TIMEOUT_MS - 1000);
    loader.reload();
    // The first load's 12 s pass while the second has had only 1 s.
    await vi.advanceTimersByTimeAsync(1000);
    expect(seen(loader).state).toBe("loading");
    calls[1]!.resolve("newer");
    await settle();
    calls[0]!.resolve("older");
    await settle();
    expect(seen(loader)).toEqual({ data: "newer", state: "ready" });
    await vi.advanceTimersByTimeAsync(LOAD_TIMEOUT_MS);
    expect(seen(loader).state).toBe("ready");
  });

  it("starts again from no data and loading when what it depends on changes", async () => {
    const { load, calls } = controlledLoad<string>();
    const loader = new DataLoader(load);
    loader.follow(["room-1", "user-1"]);
    calls[0]!.resolve("room 1");
    await settle();
    loader.follow(["room-1", "user-1"]);
    expect(load).toHaveBeenCalledTimes(1);
    loader.follow(["room-2", "user-1"]);
    expect(seen(loader)).toEqual({ data: undefined, state: "loading" });
    loader.follow(["room-3", "user-1"]);
    calls[1]!.resolve("room 2");
    await settle();
    expect(seen(loader)).toEqual({ data: undefined, state: "loading" });
    calls[2]!.resolve("room 3");
    await settle();
    expect(seen(loader)).toEqual({ data: "room 3", state: "ready" });
  });

  it("lands nothing once stopped, and changes its data in place", async () => {
    const { load, calls } = controlledLoad<number[]>();
    const loader = new DataLoader(load);
    loader.follow([]);
    calls[0]!.resolve([1]);
    await settle();
    loader.update((data) => [...(data ?? []), 2]);
    expect(seen(loader)).toEqual({ data: [1, 2], state: "ready" });
    loader.reload();
    loader.stop();
    calls[1]!.resolve([9]);
    await vi.advanceTimersByTimeAsync(LOAD_TIMEOUT_MS);
    expect(seen(loader)).toEqual({ data: [1, 2], state: "ready" });
    loader.reload();
    expect(load).toHaveBeenCalledTimes(2);
  });

  it("polls through the window's scheduler while followed, and stops with the screen", async () => {
    const { load, calls } = controlledLoad<string>();
    const scheduler = new PollScheduler({ isVisible: () => true, onWake: () => () => {} });
    const loader = new DataLoader(load, { pollMs: 60_000, scheduler });
    loader.follow(["room-1"]);
    calls[0]!.resolve("first");
    await settle();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(load).toHaveBeenCalledTimes(2);
    expect(seen(loader)).toEqual({ data: "first", state: "ready" });
    loader.follow(["room-2"]);
    expect(scheduler.size).toBe(1);
    loader.stop();
    expect(scheduler.size).toBe(0);
  });
});

describe("useDataLoader", () => {
  function Shows({ load }: { load: (room: string) => Promise<string> }) {
    const [room, setRoom] = useState("r1");
    const loaded = useDataLoader(() => load(room), [room]);
    return (
      <button type="button" data-state={loaded.state} onClick={() => setRoom("r2")}>
        {loaded.data ?? "none"}
      </button>
    );
  }

  it("loads for the room shown, and starts over for another", async () => {
    const load = vi.fn(async (room: string) => `plans of ${room}`);
    renderScreen(<Shows load={load} />, { services: { scheduler: new PollScheduler() } });
    await settle();
    expect(screen.getByRole("button").textContent).toBe("plans of r1");
    act(() => screen.getByRole("button").click());
    expect(screen.getByRole("button").textContent).toBe("none");
    await settle();
    expect(screen.getByRole("button").textContent).toBe("plans of r2");
    expect(load.mock.calls).toEqual([["r1"], ["r2"]]);
  });
});
