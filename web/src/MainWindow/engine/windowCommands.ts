// Commands that bring the main window forward on a given screen. The engine
// shows the window; the screen listening for the in-page event does the rest.

import type { AppCommand, AppCommandType } from "../../shared/snapshot";

export type WindowCommandType =
  | "open_person" | "open_chat" | "open_status" | "open_stand_confirm" | "open_sit_card" | "open_people" | "open_feedback";

export const WINDOW_COMMANDS: { readonly [T in WindowCommandType]: { event: string; detail: (command: Extract<AppCommand, { type: T }>) => unknown } } = {
  open_person: { event: "qm:open-person", detail: (c) => ({ userId: c.userId, view: c.view }) },
  open_chat: { event: "qm:open-chat", detail: () => undefined },
  open_status: { event: "qm:open-status", detail: (c) => ({ pose: c.pose }) },
  open_stand_confirm: { event: "qm:open-stand-confirm", detail: () => undefined },
  open_sit_card: { event: "qm:sit-card-show", detail: () => undefined },
  open_people: { event: "qm:open-people", detail: () => undefined },
  open_feedback: { event: "qm:open-feedback", detail: () => undefined },
};

export function isWindowCommand(type: AppCommandType): type is WindowCommandType {
  return Object.hasOwn(WINDOW_COMMANDS, type);
}

/** The in-page event a window command raises. */
export function windowEvent(command: AppCommand): { event: string; detail: unknown } | null {
  if (!isWindowCommand(command.type)) return null;
  const entry = WINDOW_COMMANDS[command.type] as { event: string; detail: (c: AppCommand) => unknown };
  return { event: entry.event, detail: entry.detail(command) };
}

/** Raises an in-page event on this page, with a detail only when there is one. */
export function raisePageEvent(event: string, detail: unknown): void {
  try {
    const init = detail === undefined ? undefined : { detail };
    globalThis.dispatchEvent?.(new CustomEvent(event, init));
  } catch {
    // A page without events has no screens to tell.
  }
}
