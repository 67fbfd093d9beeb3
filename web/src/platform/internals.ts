// The native shell injects this object into every page before any page script
// runs. It is the only door to native code; pages never touch it directly but
// go through the bridge (safeInvoke and friends), which falls back when it is
// absent (a plain browser).

/** An event as native code or another window delivers it. */
export interface NativeEventMessage {
  event: string;
  payload: unknown;
}

export type EventHandler = (message: NativeEventMessage) => void;

export interface ShellInternals {
  /** The label of the window this page runs in: "main", "overlay" or "panel". */
  readonly label: string;
  /**
   * Calls a native command. The program's own commands use their plain
   * snake_case name ("show_main"); framework facilities use
   * "plugin:<facility>|<command>" ("plugin:window|set_size").
   * Resolves with the command's JSON result, rejects with its error text.
   */
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  /**
   * Registers a callback that native code can call repeatedly (progress of a
   * download, a pressed shortcut). Pass the returned id as a command argument.
   */
  channel(onMessage: (message: unknown) => void): number;
  /** Forgets a channel made with `channel`. */
  dropChannel(id: number): void;
  /** Listens for an event; resolves with a function that stops listening. */
  listen(event: string, handler: EventHandler): Promise<() => void>;
  /** Sends an event to every window, this one included. */
  emit(event: string, payload?: unknown): Promise<void>;
  /** Sends an event to one window. */
  emitTo(label: string, event: string, payload?: unknown): Promise<void>;
}

declare global {
  interface Window {
    __RDZ_INTERNALS__?: ShellInternals;
  }
}

/** The injected internals, or undefined outside the native shell. */
export function shellInternals(): ShellInternals | undefined {
  return typeof window === "undefined" ? undefined : window.__RDZ_INTERNALS__;
}
