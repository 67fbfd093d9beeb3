import { describe, expect, it } from "vitest";
import type { RoomChannel } from "../../shared/roomChannel";
import type { AuthChangeListener, BackendFacade } from "./backendFacade";
import { lateFacade } from "./lateFacade";

/** A facade that records, in one list, every call made on it and on what it opened. */
function recordingFacade() {
  const log: string[] = [];
  const listeners: AuthChangeListener[] = [];
  const facade = {
    mock: false,
    getSession: async () => {
      log.push("getSession");
      return { userId: "u-1" };
    },
    checkIn: async (text: string) => {
      log.push(`checkIn ${text}`);
    },
    getMe: async () => {
      log.push("getMe");
      throw new Error("Sign in first.");
    },
    onAuthChange(listener: AuthChangeListener) {
      log.push("onAuthChange");
      listeners.push(listener);
      return () => log.push("auth listener removed");
    },
    openRoomChannel(roomId: string): RoomChannel {
      log.push(`open ${roomId}`);
      return {
        track: (entry) => log.push(`track ${JSON.stringify(entry)}`),
        untrack: () => log.push("untrack"),
        close: () => log.push(`close ${roomId}`),
      };
    },
    openNotificationsChannel(userId: string) {
      log.push(`notifications ${userId}`);
      return { close: () => log.push(`notifications closed`) };
    },
  };
  return { facade: facade as unknown as BackendFacade, log, listeners };
}

function arrival() {
  let arrive!: (facade: BackendFacade) => void;
  let fail!: (error: unknown) => void;
  const arriving = new Promise<BackendFacade>((resolve, reject) => {
    arrive = resolve;
    fail = reject;
  });
  return { arriving, arrive, fail };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
const handlers = {} as Parameters<BackendFacade["openRoomChannel"]>[2];
const entry = { pose: "working" } as unknown as Parameters<RoomChannel["track"]>[0];

describe("lateFacade", () => {
  it("makes the calls that came before the facade on it, in their order, with their answers and failures", async () => {
    const { arriving, arrive } = arrival();
    const { facade, log } = recordingFacade();
    const late = lateFacade(arriving);
    const stop = late.onAuthChange(() => {});
    const session = late.getSession();
    const checked = late.checkIn("first");
    const me = late.getMe();
    await settle();
    expect(log).toEqual([]);

    arrive(facade);
    await expect(session).resolves.toEqual({ userId: "u-1" });
    await expect(checked).resolves.toBeUndefined();
    await expect(me).rejects.toThrow("Sign in first.");
    // The listener is in place before the stored session is read, as when the facade is there from the start.
    expect(log).toEqual(["onAuthChange", "getSession", "checkIn first", "getMe"]);

    await late.checkIn("second");
    stop();
    expect(log.slice(4)).toEqual(["checkIn second", "auth listener removed"]);
  });

  it("opens a channel when the facade arrives and replays what was done to it; one closed first never opens", async () => {
    const { arriving, arrive } = arrival();
    const { facade, log } = recordingFacade();
    const late = lateFacade(arriving);
    const kept = late.openRoomChannel("room-1", "u-1", handlers);
    kept.track(entry);
    kept.untrack();
    kept.track(entry);
    const dropped = late.openRoomChannel("room-2", "u-1", handlers);
    dropped.track(entry);
    dropped.close();
    const stopBefore = late.onAuthChange(() => {});
    stopBefore();
    const inbox = late.openNotificationsChannel("u-1", () => {});

    arrive(facade);
    await settle();
    const tracked = `track ${JSON.stringify(entry)}`;
    expect(log).toEqual(["open room-1", tracked, "untrack", tracked, "notifications u-1"]);

    kept.untrack();
    kept.close();
    kept.track(entry);
    kept.close();
    inbox.close();
    dropped.close();
    expect(log.slice(5)).toEqual(["untrack", "close room-1", "notifications closed"]);
  });

  it("fails every waiting call with the load's error and opens nothing when the facade cannot be loaded", async () => {
    const { arriving, fail } = arrival();
    const late = lateFacade(arriving);
    const session = late.getSession();
    const channel = late.openRoomChannel("room-1", "u-1", handlers);
    const stop = late.onAuthChange(() => {});
    fail(new Error("chunk missing"));
    await expect(session).rejects.toThrow("chunk missing");
    await expect(late.checkIn("first")).rejects.toThrow("chunk missing");
    expect(() => {
      channel.track(entry);
      channel.close();
      stop();
    }).not.toThrow();
  });

  it("is not taken for a promise, and says it is no demo facade before it arrives", async () => {
    const late = lateFacade(new Promise<BackendFacade>(() => {}));
    expect(late.mock).toBe(false);
    // An async function returning the facade would otherwise wait for it forever.
    await expect(Promise.resolve(late)).resolves.toBe(late);
    expect(late.getSession).toBe(late.getSession);
  });
});
