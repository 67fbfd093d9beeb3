// The in-page window events, by name and detail, in one table. Views ask
// each other for things ("open the chat", "the inbox changed") with events on
// the page's window; their names stay exactly as they are on the wire ("qm:"
// for requests to a view, "rarederuza:" for data changes and routing). Raising
// and listening go through here only, so a wrong name or a wrong detail
// fails the type check instead of silently reaching nobody.

import { useEffect, useRef } from "react";
import type { Pose } from "./snapshot";

/** A clicked desktop notification, handed to the room page or the frame. */
export interface NotifyOpenDetail {
  kind: string;
  roomId?: string | null;
  [key: string]: unknown;
}

/** What the schedule opens on: a room, a day, the room switcher, one plan's occurrence. */
export interface ScheduleRequest {
  roomId?: string;
  /** A local date, YYYY-MM-DD. */
  date?: string;
  switcher?: boolean;
  occurrence?: { planId: string; forDate: string };
}

export interface PageEvents {
  "qm:open-person": { userId: string; view: "stuck" | "status" };
  "qm:open-chat": undefined;
  "qm:open-status": { pose: Pose | undefined };
  "qm:open-stand-confirm": undefined;
  "qm:open-people": undefined;
  "qm:open-feedback": undefined;
  /** "now" opens the room invite, "plan" the friend invite, nothing the chooser. */
  "qm:open-invite-chooser": "now" | "plan" | undefined;
  /** The frame goes to the room place and then asks for the sit card. */
  "qm:sit-card-show": undefined;
  "qm:sit-card-open": undefined;
  /** The room settings card of the current room, opened at its "room" or "requests" tab. */
  "qm:open-room-settings": "room" | "requests";
  /** The room settings card closed: the room page reads its join requests again. */
  "rarederuza:room-settings-closed": undefined;
  /** Replaces the room chat's draft and focuses its text box; a detail without text is ignored. */
  "qm:chat-prefill": { text: string };
  "rarederuza:inbox-changed": undefined;
  /** A quillmoor request was answered: lists of rarederuza load again. */
  "rarederuza:rarederuza-changed": undefined;
  "rarederuza:notify-open": NotifyOpenDetail;
  /** Plan data changed: every list of plans loads again. */
  "rarederuza:plans-changed": undefined;
  /** A short result of a plan action, for the composer host to show. */
  "rarederuza:plans-toast": string;
  /** Opens the schedule; nothing happens while no screen offers it. */
  "rarederuza:open-schedule": ScheduleRequest;
  /** Opens the profile panel's pet picker (the settings page shows the panel). */
  "rarederuza:open-pet-picker": undefined;
  /** A link's text, opened as if the program had been launched with it. */
  "qm:deeplink": string;
  /** The overlay's own: a resize drag began at this screen point. */
  "qm-overlay-resize-start": { x: number; y: number };
}

export type PageEventName = keyof PageEvents;

/** The detail argument, left out for events that may go without one. */
type DetailArgs<K extends PageEventName> = undefined extends PageEvents[K]
  ? [detail?: PageEvents[K]]
  : [detail: PageEvents[K]];

/** Raises an in-page event on this page, with a detail only when there is one. */
export function raisePageEvent<K extends PageEventName>(name: K, ...[detail]: DetailArgs<K>): void {
  try {
    const init = detail === undefined ? undefined : { detail };
    globalThis.dispatchEvent?.(new CustomEvent(name, init));
  } catch {
    // A page without events has no views to tell.
  }
}

/** Listens for an in-page event until the returned function is called. */
export function onPageEvent<K extends PageEventName>(name: K, handler: (detail: PageEvents[K]) => void): () => void {
  if (typeof globalThis.addEventListener !== "function") return () => {};
  const listener = (event: Event) =>
    handler((event as CustomEvent<PageEvents[K]>).detail ?? (undefined as PageEvents[K]));
  globalThis.addEventListener(name, listener);
  return () => globalThis.removeEventListener(name, listener);
}

/** Listens while the component is mounted; the newest handler always runs. */
export function usePageEvent<K extends PageEventName>(name: K, handler: (detail: PageEvents[K]) => void): void {
  const latest = useRef(handler);
  useEffect(() => {
    latest.current = handler;
  });
  useEffect(() => onPageEvent(name, (detail) => latest.current(detail)), [name]);
}
