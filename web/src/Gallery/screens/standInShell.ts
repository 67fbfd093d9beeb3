// A stand-in for the native shell in a gallery frame, for the screens that
// open only on a native event (the menu's update toast): it answers every
// command with nothing, reports a version, and delivers the given events to
// their listeners as soon as they listen.

import type { ShellInternals } from "../../platform/internals";

export function installStandInShell(label: string, events: Readonly<Record<string, unknown>>): void {
  if (window.__RDZ_INTERNALS__) return;
  const internals: ShellInternals = {
    label,
    invoke: async (command) => (command === "plugin:app|version" ? "0.1.7" : null),
    channel: () => 0,
    dropChannel: () => {},
    listen: async (event, handler) => {
      if (event in events) setTimeout(() => handler({ event, payload: events[event] } as never));
      return () => {};
    },
    emit: async () => {},
    emitTo: async () => {},
  };
  window.__RDZ_INTERNALS__ = internals;
}
