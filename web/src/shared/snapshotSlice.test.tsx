import { act, cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { testSnapshots } from "../testing/renderScreen";
import { DEFAULT_SNAPSHOT, type ViewSnapshot } from "./snapshot";
import { sameJson, SnapshotProvider, useSend, useSnapshotSlice } from "./snapshotSlice";

afterEach(cleanup);

const withRoom = (name: string, error: string | null = null): ViewSnapshot => ({
  ...DEFAULT_SNAPSHOT,
  room: { id: "r1", name, seatCount: 4, theme: "greenhouse" },
  error,
});

describe("snapshot slices", () => {
  it("re-render a component only when its slice changes by content, keeping the value's identity", () => {
    const source = testSnapshots(withRoom("Studio"));
    const seen: unknown[] = [];
    function RoomName() {
      const room = useSnapshotSlice((s) => s.room);
      seen.push(room);
      return <p>{room?.name}</p>;
    }
    const { container } = render(
      <SnapshotProvider value={source}>
        <RoomName />
      </SnapshotProvider>,
    );
    act(() => source.set(withRoom("Studio", "Something went wrong. Try again.")));
    act(() => source.set(withRoom("Studio")));
    expect(seen).toHaveLength(1);
    act(() => source.set(withRoom("Loft")));
    expect(container.textContent).toBe("Loft");
    expect(seen).toHaveLength(2);
  });

  it("send commands to the source they read from", () => {
    const source = testSnapshots();
    function SitButton() {
      const send = useSend();
      return <button type="button" onClick={() => send({ type: "sit_down" })} />;
    }
    const { container } = render(
      <SnapshotProvider value={source}>
        <SitButton />
      </SnapshotProvider>,
    );
    act(() => container.querySelector("button")!.click());
    expect(source.send).toHaveBeenCalledWith({ type: "sit_down" });
  });

  it.each([
    [{ a: [1, { b: null }] }, { a: [1, { b: null }] }, true],
    [{ a: [1, 2] }, { a: [1] }, false],
    [{ a: 1 }, { a: 1, b: undefined }, false],
    [[], {}, false],
    [null, {}, false],
  ])("compare %j and %j by content: %s", (a, b, same) => expect(sameJson(a, b)).toBe(same));
});
