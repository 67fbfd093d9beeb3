import { renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { DEFAULT_SNAPSHOT, type Buddy, type ViewSnapshot } from "../../shared/snapshot";
import { useDeviceRegister, useTodayFollow } from "./rootDuties";

const buddy = (userId: string, isMe = false) => ({ userId, isMe }) as Buddy;
const room = (id: string) => ({ id, name: "Den" }) as ViewSnapshot["room"];
const signedIn = (userId: string, extra: Partial<ViewSnapshot> = {}): ViewSnapshot => ({
  ...DEFAULT_SNAPSHOT,
  auth: "signed_in",
  me: { userId, name: "Me", avatarId: null, look: null },
  ...extra,
});

describe("the main window's today lists follow the room", () => {
  it("follows the room with the other buddies sorted, again only when the room or that set changes", () => {
    const stops: string[] = [];
    const followRoom = vi.fn(
      (roomId: string | null, others: readonly string[]) => () => void stops.push(`${roomId}:${others.join(",")}`),
    );
    const today = { followRoom };
    const { rerender, unmount } = renderHook(({ snapshot }) => useTodayFollow(today, snapshot), {
      initialProps: { snapshot: { ...DEFAULT_SNAPSHOT } as ViewSnapshot },
    });
    expect(followRoom).not.toHaveBeenCalled();

    rerender({
      snapshot: signedIn("me", { room: room("r1"), buddies: [buddy("zoe"), buddy("me", true), buddy("adam")] }),
    });
    expect(followRoom.mock.calls).toEqual([["r1", ["adam", "zoe"]]]);
    // A new snapshot with the same people in another order changes nothing.
    rerender({
      snapshot: signedIn("me", { room: room("r1"), buddies: [buddy("adam"), buddy("zoe"), buddy("me", true)] }),
    });
    expect(followRoom).toHaveBeenCalledTimes(1);

    rerender({ snapshot: signedIn("me", { room: room("r1"), buddies: [buddy("zoe"), buddy("adam"), buddy("kai")] }) });
    expect(followRoom.mock.calls[1]).toEqual(["r1", ["adam", "kai", "zoe"]]);
    rerender({ snapshot: signedIn("me", { room: room("r2"), buddies: [buddy("kai")] }) });
    rerender({ snapshot: signedIn("me", { room: null, buddies: [] }) });
    expect(followRoom.mock.calls.slice(2)).toEqual([
      ["r2", ["kai"]],
      [null, []],
    ]);
    expect(stops).toEqual(["r1:adam,zoe", "r1:adam,kai,zoe", "r2:kai"]);

    rerender({ snapshot: { ...DEFAULT_SNAPSHOT, auth: "signed_out" } as ViewSnapshot });
    expect(stops).toEqual(["r1:adam,zoe", "r1:adam,kai,zoe", "r2:kai", "null:"]);
    expect(followRoom).toHaveBeenCalledTimes(4);
    unmount();
    expect(stops).toHaveLength(4);
  });
});

describe("the device register", () => {
  it("registers once per signed-in user, not before sign-in and not on later snapshots", () => {
    const register = vi.fn(async () => {});
    const { rerender } = renderHook(({ snapshot }) => useDeviceRegister(snapshot, register), {
      initialProps: { snapshot: { ...DEFAULT_SNAPSHOT, auth: "loading" } as ViewSnapshot },
    });
    rerender({
      snapshot: {
        ...DEFAULT_SNAPSHOT,
        auth: "onboarding",
        me: { userId: "u1", name: "", avatarId: null, look: null },
      } as ViewSnapshot,
    });
    expect(register).not.toHaveBeenCalled();
    rerender({ snapshot: signedIn("u1") });
    rerender({ snapshot: signedIn("u1", { room: room("r1") }) });
    expect(register).toHaveBeenCalledTimes(1);
    rerender({ snapshot: { ...DEFAULT_SNAPSHOT, auth: "signed_out" } as ViewSnapshot });
    rerender({ snapshot: signedIn("u1") });
    expect(register).toHaveBeenCalledTimes(1);
    rerender({ snapshot: signedIn("u2") });
    expect(register).toHaveBeenCalledTimes(2);
  });
});
