// The page's only route to the native shell. Everything here degrades to a
// fallback when the page runs in a plain browser (development, end-to-end
// tests), and nothing here throws: a failed native call becomes its fallback
// plus a console warning that names the command.

import { shellInternals, type NativeEventMessage } from "../platform/internals";
import {
  invokeNative,
  NATIVE_EVENTS,
  type CommandArgs,
  type CommandResult,
  type EventName,
  type NativeCommand,
  type NativeEventName,
} from "../platform/ipc";

export type WindowKind = "main" | "overlay" | "panel";

export type SystemEventKind = "online" | "away" | "back" | "quit" | "window_hidden" | "window_shown";

export interface SystemEvent {
  kind: SystemEventKind;
  /** Only with "away" and "back": what the operating system reported. */
  reason?: string;
}

export type PlatformTag = "desktop-mac" | "desktop-windows" | "desktop-linux";

/** True when the shell's internals object is on the page. */
export function isNative(): boolean {
  return shellInternals() !== undefined;
}

/** "overlay" and "panel" name themselves; any other label is the main window. */
export function kindOfLabel(label: unknown): WindowKind {
  return label === "overlay" || label === "panel" ? label : "main";
}

/** The window this page runs in: the shell's label, else the "window" query parameter. */
export function windowKind(): WindowKind {
  try {
    const internals = shellInternals();
    if (internals) return kindOfLabel(internals.label);
    return kindOfLabel(new URLSearchParams(globalThis.location?.search ?? "").get("window"));
  } catch {
    return "main";
  }
}

/**
 * The platform tag on reports and analytics. The shell is the Linux desktop
 * program, and its web view's user agent claims to be a Mac for site
 * compatibility, so inside the shell the tag is fixed. A plain browser (only
 * during development) is classified by its user agent.
 */
export function platformTag(): PlatformTag {
  if (isNative()) return "desktop-linux";
  let agent: string;
  try {
    agent = globalThis.navigator?.userAgent ?? "";
  } catch {
    return "desktop-linux";
  }
  if (/Macintosh|Mac OS X|MacIntel/i.test(agent)) return "desktop-mac";
  if (/Windows/i.test(agent)) return "desktop-windows";
  return "desktop-linux";
}

/**
 * Calls a native command. Outside the shell the fallback comes back without
 * trying; a rejected call logs "native {command} failed" (or the caller's own
 * warning) and also yields the fallback.
 */
export async function safeInvoke<K extends NativeCommand, F>(
  command: K,
  args: CommandArgs<K>,
  fallback: F,
  warning: string = `native ${command} failed`,
): Promise<CommandResult<K> | F> {
  const internals = shellInternals();
  if (!internals) return fallback;
  try {
    return await invokeNative(internals, command, args);
  } catch (error) {
    console.warn(warning, error);
    return fallback;
  }
}

/** Sets the main window's inner size in logical points; other windows may not resize. */
export async function setMainSize(width: number, height: number): Promise<void> {
  const internals = shellInternals();
  if (!internals || windowKind() !== "main") return;
  try {
    await invokeNative(internals, "plugin:window|set_size", { width, height });
  } catch (error) {
    console.warn("setSize failed", error);
  }
}

/** Lets the overlay take or give back keyboard focus (for its text fields). */
export async function setOverlayKeyFocus(on: boolean): Promise<void> {
  if (windowKind() !== "overlay") return;
  await safeInvoke("overlay_set_key_focus", { on }, undefined);
}

/** Hands a link to the default browser; the native allow-list decides. Never waits. */
export function openExternal(url: string): void {
  const internals = shellInternals();
  if (!internals) return;
  try {
    invokeNative(internals, "open_external", { url }).catch((error: unknown) => {
      console.warn("open_external failed", error);
    });
  } catch (error) {
    console.warn("open_external failed", error);
  }
}

export type Unlisten = () => void;

/**
 * Listens for an app or native event. Resolves with the stop function, or
 * with null outside the shell and when registering failed (logged as
 * "listen {event} failed", or as the caller's own warning).
 */
export async function listenEvent(
  event: EventName,
  handler: (payload: unknown) => void,
  warning: string = `listen ${event} failed`,
): Promise<Unlisten | null> {
  const internals = shellInternals();
  if (!internals) return null;
  try {
    return await internals.listen(event, (message: NativeEventMessage) => handler(message.payload));
  } catch (error) {
    console.warn(warning, error);
    return null;
  }
}

/** Sends an event to every window, this one included. Outside the shell it does nothing. */
export async function emitEvent(event: EventName, payload?: unknown): Promise<void> {
  const internals = shellInternals();
  if (!internals) return;
  try {
    await internals.emit(event, payload);
  } catch (error) {
    console.warn(`emit ${event} failed`, error);
  }
}

/** Sends an event to one window. Outside the shell it does nothing. */
export async function emitEventTo(label: WindowKind, event: EventName, payload?: unknown): Promise<void> {
  const internals = shellInternals();
  if (!internals) return;
  try {
    await internals.emitTo(label, event, payload);
  } catch (error) {
    console.warn(`emit ${event} failed`, error);
  }
}

function reasonOf(payload: unknown): string | undefined {
  if (payload && typeof payload === "object") {
    const reason = (payload as { reason?: unknown }).reason;
    if (typeof reason === "string") return reason;
  }
  return undefined;
}

const NATIVE_SYSTEM_EVENTS: ReadonlyArray<[NativeEventName, SystemEventKind]> = [
  [NATIVE_EVENTS.away, "away"],
  [NATIVE_EVENTS.back, "back"],
  [NATIVE_EVENTS.quit, "quit"],
  [NATIVE_EVENTS.main_hidden, "window_hidden"],
  [NATIVE_EVENTS.main_shown, "window_shown"],
];

/**
 * Delivers the browser's "online" event and, inside the shell, the sleep,
 * lock, quit and main-window events as one stream. The returned function
 * stops all of them, including listeners whose registration is still on its
 * way.
 */
export function onSystemEvent(callback: (event: SystemEvent) => void): Unlisten {
  const onOnline = () => callback({ kind: "online" });
  globalThis.addEventListener?.("online", onOnline);

  let stopped = false;
  const unlisteners: Unlisten[] = [];
  if (isNative()) {
    for (const [event, kind] of NATIVE_SYSTEM_EVENTS) {
      void listenEvent(event, (payload) => {
        if (stopped) return;
        const reason = kind === "away" || kind === "back" ? reasonOf(payload) : undefined;
        callback(reason === undefined ? { kind } : { kind, reason });
      }).then((unlisten) => {
        if (!unlisten) return;
        if (stopped) unlisten();
        else unlisteners.push(unlisten);
      });
    }
  }

  return () => {
    if (stopped) return;
    stopped = true;
    globalThis.removeEventListener?.("online", onOnline);
    for (const unlisten of unlisteners.splice(0)) unlisten();
  };
}
