// The native commands the pages call, one typed function each, built on the
// bridge's safeInvoke from the command table (config/ipc.json). Every call
// falls back quietly outside the shell; nothing here throws. Views call
// `shell.*`, never a command by its name.

import { shellInternals } from "../platform/internals";
import { invokeNative, type CommandArgs } from "../platform/ipc";
import {
  onSystemEvent,
  openExternal,
  safeInvoke,
  setMainSize,
  setOverlayKeyFocus,
  type SystemEvent,
  type Unlisten,
} from "./bridge";

const FAILED = Symbol("failed");

/** A command whose answer nobody reads. */
const run = async <K extends Parameters<typeof safeInvoke>[0]>(command: K, args: CommandArgs<K>): Promise<void> => {
  await safeInvoke(command, args, undefined);
};

export const shell = {
  showMain: () => run("show_main", {}),
  quitApp: () => run("quit_app", {}),
  restartApp: () => run("restart_app", {}),
  quitReady: () => run("quit_ready", {}),
  idleSeconds: () => safeInvoke("idle_seconds", {}, 0),
  setUpdateMenu: (ready: boolean) => run("set_update_menu", { ready }),
  setTrayTitle: (title: string) => run("set_tray_title", { title }),
  traySignedOut: () => run("tray_signed_out", {}),
  hidePanel: () => run("hide_panel", {}),

  /** Answers the overlay's corner, or null without one. */
  overlayLayout: (layout: CommandArgs<"overlay_layout">) => safeInvoke("overlay_layout", layout, null),
  resetOverlayPosition: () => safeInvoke("overlay_reset_position", {}, null),
  /** The size the user gave the overlay's window, or null. */
  overlayUserSize: () => safeInvoke("overlay_user_size", {}, null),
  clearOverlayUserSize: () => run("overlay_clear_user_size", {}),
  setOverlayKeyFocus,

  /** Answers {port}, or null when the loopback listener could not start. */
  oauthListen: (state: string) => safeInvoke("oauth_listen", { state }, null),
  oauthCancel: () => run("oauth_cancel", {}),
  oauthFinish: (ok: boolean, message: string) => run("oauth_finish", { ok, message }),
  /**
   * Opens a link in the browser and says whether the shell took it, for a
   * caller that must know (the sign-in hand-off); `openExternal` never waits.
   */
  openLink: async (url: string) => (await safeInvoke("open_external", { url }, FAILED)) !== FAILED,

  openExternal,
  setMainSize,
  startDragging: () => run("plugin:window|start_dragging", {}),
  /** Whether this window has the keyboard focus; null outside the shell or when it cannot tell. */
  isFocused: async () => {
    const focused = await safeInvoke("plugin:window|is_focused", {}, null);
    return typeof focused === "boolean" ? focused : null;
  },
  toggleMaximize: () => run("plugin:window|internal_toggle_maximize", {}),
  appVersion: () => safeInvoke("plugin:app|version", {}, null),
  /** The links the program was launched with (a list of texts), or null without any or on failure. */
  launchLinks: () => safeInvoke("plugin:deep-link|get_current", {}, null, "deep link launch URL"),

  notificationPermitted: async () =>
    (await safeInvoke("plugin:notification|is_permission_granted", {}, false)) === true,
  requestNotificationPermission: async () =>
    (await safeInvoke("plugin:notification|request_permission", {}, "denied")) === "granted",
  /** True when the notification was handed to the system. */
  notify: async (title: string, body: string) =>
    (await safeInvoke("plugin:notification|notify", { title, body }, FAILED)) !== FAILED,

  /** Debug lines are best effort: a failure is not worth a warning. */
  debugLog(message: string): void {
    const internals = shellInternals();
    if (!internals) return;
    try {
      invokeNative(internals, "debug_log", { message }).catch(() => {});
    } catch {
      // Debug lines are best effort.
    }
  },
};

export type Shell = typeof shell;

/** The platform object the app engine receives as its `shell`. */
export interface NativeShell {
  debugLog?: (message: string) => void;
  onSystemEvent: (callback: (event: SystemEvent) => void) => Unlisten;
  quitReady: () => Promise<void>;
  idleSeconds: () => Promise<number>;
  clearOverlayUserSize: () => Promise<void>;
  setTrayTitle: (title: string) => Promise<void>;
  signedOut: () => Promise<void>;
  showMain: () => Promise<void>;
}

// Read once: debug lines are wanted only when the page was started with the
// flag already set.
const debugLogging = (globalThis as { __QM_DEBUG__?: unknown }).__QM_DEBUG__ === true;

export function createNativeShell(debug: boolean = debugLogging): NativeShell {
  const native: NativeShell = {
    onSystemEvent,
    quitReady: shell.quitReady,
    idleSeconds: shell.idleSeconds,
    clearOverlayUserSize: shell.clearOverlayUserSize,
    setTrayTitle: shell.setTrayTitle,
    signedOut: shell.traySignedOut,
    showMain: shell.showMain,
  };
  if (debug) native.debugLog = shell.debugLog;
  return native;
}
