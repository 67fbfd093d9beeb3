// The facade the engine starts on while the backend client is still loading.
// The client and the facade's domains are a fifth of the main window's
// script; the engine publishes its first snapshot without waiting for them
// to be evaluated, and takes the real facade when it arrives. Calls made
// before then wait for it and are made on it in the order they came;
// listeners and channels opened before then are opened on it when it
// arrives, unless they were closed first.

import type { AuthChangeListener, BackendFacade } from "./backendFacade";

type SyncKeys = {
  [K in keyof BackendFacade]: BackendFacade[K] extends (...args: never[]) => Promise<unknown> ? never : K;
}[keyof BackendFacade];

/**
 * A handle of the real facade's, made once it arrives; calls on it before
 * then are made on it then, in order. Closed before it arrives, it never
 * opens.
 */
function lateHandle<H extends { close(): void }>(
  arriving: Promise<BackendFacade>,
  open: (facade: BackendFacade) => H,
  calls: ReadonlyArray<Exclude<keyof H, "close">>,
): H {
  let handle: H | null = null;
  let closed = false;
  const queued: Array<(handle: H) => void> = [];
  arriving.then(
    (facade) => {
      if (closed) return;
      const opened = open(facade);
      handle = opened;
      for (const call of queued.splice(0)) call(opened);
    },
    // Without a backend nothing opens; the calls that wait for it say why.
    () => {},
  );
  const late: Record<PropertyKey, unknown> = {
    close() {
      if (closed) return;
      closed = true;
      queued.length = 0;
      handle?.close();
    },
  };
  for (const name of calls) {
    late[name] = (...args: unknown[]) => {
      if (closed) return;
      const call = (h: H) => (h[name] as (...a: unknown[]) => unknown)(...args);
      if (handle) call(handle);
      else queued.push(call);
    };
  }
  return late as H;
}

export function lateFacade(arriving: Promise<BackendFacade>): BackendFacade {
  // A backend that never arrives is reported by each call that waited for it.
  arriving.catch(() => {});
  const now: Pick<BackendFacade, SyncKeys> = {
    mock: false,
    onAuthChange(listener: AuthChangeListener) {
      return lateHandle(arriving, (facade) => ({ close: facade.onAuthChange(listener) }), []).close;
    },
    openRoomChannel: (roomId, userId, handlers) =>
      lateHandle(arriving, (facade) => facade.openRoomChannel(roomId, userId, handlers), ["track", "untrack"]),
    openNotificationsChannel: (userId, handler) =>
      lateHandle(arriving, (facade) => facade.openNotificationsChannel(userId, handler), []),
    openDecorFeed: (roomId, onChange) => lateHandle(arriving, (facade) => facade.openDecorFeed(roomId, onChange), []),
  };
  // Every other operation answers with a promise, so it can simply wait.
  const waiting = new Map<string, (...args: unknown[]) => Promise<unknown>>();
  return new Proxy(now, {
    get(target, name, receiver) {
      if (typeof name !== "string" || name in target) return Reflect.get(target, name, receiver);
      // Not a promise itself: awaiting the facade must not wait for it.
      if (name === "then") return undefined;
      let operation = waiting.get(name);
      if (!operation) {
        operation = (...args) =>
          arriving.then((facade) =>
            (facade[name as keyof BackendFacade] as (...a: unknown[]) => Promise<unknown>)(...args),
          );
        waiting.set(name, operation);
      }
      return operation;
    },
  }) as BackendFacade;
}
