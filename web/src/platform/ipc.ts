// The native commands and events, from the one table both sides read
// (config/ipc.json). The names come from the table; what each command takes
// and answers is written here, and the compiler holds the two together: a
// command or an argument that one side lists and the other does not fails
// the type check. ipc.test.ts checks what the table alone can say (which
// arguments may be left out, their JSON types).

import table from "../../../config/ipc.json";
import type { ShellInternals } from "./internals";

export type ProgramCommand = keyof typeof table.commands;
export type FrameworkCommand = keyof typeof table.framework;
/** Framework facilities are called as "plugin:<facility>|<command>". */
export type NativeCommand = ProgramCommand | `plugin:${FrameworkCommand}`;

export const NATIVE_EVENTS = table.events.native;
export const PAGE_EVENTS = table.events.pages;
// The table's event names are typed by their keys; JSON gives their values
// as plain text, so code names an event by looking it up here.
export type NativeEventName = (typeof NATIVE_EVENTS)[keyof typeof NATIVE_EVENTS];
export type PageEventName = (typeof PAGE_EVENTS)[keyof typeof PAGE_EVENTS];
export type EventName = NativeEventName | PageEventName;

export interface HitRect {
  x: number;
  y: number;
  w: number;
  h: number;
}

type Call<Args, Result> = { args: Args; result: Result };
type Empty = Record<never, never>;

/**
 * What each command takes and answers. Answers the pages read structurally
 * (a corner, a size, a port) stay `unknown` until their readers check them.
 */
export interface NativeCommands {
  show_main: Call<Empty, null>;
  quit_app: Call<Empty, null>;
  restart_app: Call<Empty, null>;
  quit_ready: Call<Empty, null>;
  idle_seconds: Call<Empty, number>;
  set_update_menu: Call<{ ready: boolean }, null>;
  secure_get: Call<{ key: string }, string | null>;
  secure_set: Call<{ key: string; value: string }, null>;
  secure_remove: Call<{ key: string }, null>;
  debug_log: Call<{ message: string }, null>;
  overlay_layout: Call<
    { width: number; height: number; rects: readonly HitRect[]; visible: boolean; style?: string },
    unknown
  >;
  overlay_reset_position: Call<Empty, unknown>;
  overlay_user_resize: Call<{ width: number; height: number }, unknown>;
  overlay_user_size: Call<Empty, unknown>;
  overlay_clear_user_size: Call<Empty, null>;
  overlay_set_key_focus: Call<{ on: boolean }, null>;
  oauth_listen: Call<{ state: string }, unknown>;
  oauth_cancel: Call<Empty, null>;
  oauth_finish: Call<{ ok: boolean; message: string }, null>;
  open_external: Call<{ url: string }, null>;
  hide_panel: Call<Empty, null>;
  set_tray_title: Call<{ title: string }, null>;
  tray_signed_out: Call<Empty, null>;
  "plugin:window|set_size": Call<{ width: number; height: number }, null>;
  "plugin:window|start_dragging": Call<Empty, null>;
  "plugin:window|is_focused": Call<Empty, unknown>;
  "plugin:window|internal_toggle_maximize": Call<Empty, null>;
  "plugin:app|version": Call<Empty, unknown>;
  /** The links the program was launched with, or null without any. */
  "plugin:deep-link|get_current": Call<Empty, unknown>;
  "plugin:notification|is_permission_granted": Call<Empty, unknown>;
  "plugin:notification|request_permission": Call<Empty, unknown>;
  "plugin:notification|notify": Call<{ title: string; body: string }, null>;
  "plugin:updater|check": Call<Empty, unknown>;
  "plugin:updater|download_and_install": Call<{ onEvent: number }, null>;
  "plugin:global-shortcut|register": Call<{ shortcuts: string[]; handler: number }, null>;
  "plugin:global-shortcut|unregister": Call<{ shortcuts: string[] }, null>;
  "plugin:global-shortcut|is_registered": Call<{ shortcut: string }, boolean>;
}

export type CommandArgs<K extends NativeCommand> = NativeCommands[K]["args"];
export type CommandResult<K extends NativeCommand> = NativeCommands[K]["result"];

// ---- agreement with the table, checked by the compiler ----------------------

type Same<A, B> = [A] extends [B] ? ([B] extends [A] ? true : false) : false;
type TableArgs<K extends NativeCommand> = K extends `plugin:${infer F extends FrameworkCommand}`
  ? (typeof table.framework)[F]
  : K extends ProgramCommand
    ? (typeof table.commands)[K]
    : never;
type ArgsAgree = { [K in NativeCommand]: Same<keyof CommandArgs<K>, keyof TableArgs<K>> };

const commandsAgree: Same<keyof NativeCommands, NativeCommand> = true;
const argumentsAgree: { [K in NativeCommand]: true } = {} as ArgsAgree;
void commandsAgree;
void argumentsAgree;

/** The table as data, for the checks the compiler cannot make. */
export const IPC_TABLE = table;

/** Calls a native command with its typed arguments; rejects with the command's error. */
export function invokeNative<K extends NativeCommand>(
  internals: ShellInternals,
  command: K,
  args: CommandArgs<K>,
): Promise<CommandResult<K>> {
  return internals.invoke(command, args as Record<string, unknown>) as Promise<CommandResult<K>>;
}
