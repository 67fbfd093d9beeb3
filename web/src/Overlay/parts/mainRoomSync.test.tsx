import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { publishMainRoom, resetMainRoomForTests } from "../../shared/mainWindowRoom";
import { EventHub, installShell, removeShell, settle } from "../../testing/fakeShell";
import { mainShowsSameRoom, parseMainRoomState, useMainRoom } from "./mainRoomSync";

afterEach(() => {
  resetMainRoomForTests();
  removeShell();
  vi.restoreAllMocks();
});

describe("mainShowsSameRoom", () => {
  const shown = { visible: true, roomId: "r1", showsRoom: true };
  it.each([
    ["same room, visible, room page", shown, "r1", true],
    ["another room", shown, "r2", false],
    ["main hidden", { ...shown, visible: false }, "r1", false],
    ["another page", { ...shown, showsRoom: false }, "r1", false],
    ["overlay room unknown", shown, null, false],
    ["main room unknown", { ...shown, roomId: null }, null, false],
  ])("%s", (_n, state, overlayRoom, hides) => {
    expect(mainShowsSameRoom(state, overlayRoom)).toBe(hides);
  });
  it("reads a foreign payload defensively", () => {
    expect(parseMainRoomState({ visible: "yes", roomId: 4, showsRoom: true })).toEqual({
      visible: false,
      roomId: null,
      showsRoom: true,
    });
    expect(parseMainRoomState(null)).toEqual({ visible: false, roomId: null, showsRoom: false });
  });
});

describe("overlay follows main-window-room", () => {
  it("asks once listening, and keeps the last payload", async () => {
    const shell = installShell("overlay");
    const { result } = renderHook(() => useMainRoom());
    await act(settle);
    expect(shell.emitted.map((e) => e.event)).toContain("main-window-room-get");
    act(() => shell.hub.deliver("main-window-room", { visible: true, roomId: "r1", showsRoom: true }));
    expect(mainShowsSameRoom(result.current, "r1")).toBe(true);
    act(() => shell.hub.deliver("main-window-room", { visible: true, roomId: "r1", showsRoom: false }));
    expect(mainShowsSameRoom(result.current, "r1")).toBe(false);
  });
});

describe("main window publishes", () => {
  it("publishes on every call, on request, on hide and show, and once more when the caller goes away", async () => {
    const hub = new EventHub();
    const main = installShell("main", hub);
    const payloads = () => main.emitted.filter((e) => e.event === "main-window-room").map((e) => e.payload);

    const release = publishMainRoom("r1", true);
    await settle();
    expect(payloads().at(-1)).toEqual({ visible: true, roomId: "r1", showsRoom: true });

    hub.deliver("main-window-room-get", undefined);
    expect(payloads()).toHaveLength(2);

    // Minimising the main window while it shows the room brings the overlay back.
    hub.deliver("main-hidden", undefined);
    expect(payloads().at(-1)).toEqual({ visible: false, roomId: "r1", showsRoom: true });
    hub.deliver("main-shown", undefined);
    expect(payloads().at(-1)).toMatchObject({ visible: true });

    release();
    expect(payloads().at(-1)).toEqual({ visible: true, roomId: "r1", showsRoom: false });
  });

  it("warns when the emit fails", async () => {
    const main = installShell("main");
    main.emit = () => Promise.reject(new Error("gone"));
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    publishMainRoom("r1", true);
    await settle();
    expect(warn).toHaveBeenCalledWith("main room publish failed", expect.any(Error));
  });
});
