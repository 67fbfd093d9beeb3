// The pages' side of the command table (config/ipc.json): every `shell.*`
// call reaches a command the table lists, with the argument names it lists,
// the types it declares, and every argument it does not mark as optional.
// The compiler already holds names and argument names together
// (platform/ipc.ts); this holds what the table alone says.

import { afterEach, describe, expect, it } from "vitest";
import { IPC_TABLE } from "../platform/ipc";
import { shell, type Shell } from "./shell";
import { installShell, removeShell, settle } from "../testing/fakeShell";

afterEach(removeShell);

/** One call of every member, and the window it must come from. */
const CALLS: { readonly [K in keyof Shell]: [label: string, call: (s: Shell) => unknown] } = {
  showMain: ["main", (s) => s.showMain()],
  quitApp: ["main", (s) => s.quitApp()],
  restartApp: ["main", (s) => s.restartApp()],
  quitReady: ["main", (s) => s.quitReady()],
  idleSeconds: ["main", (s) => s.idleSeconds()],
  setUpdateMenu: ["main", (s) => s.setUpdateMenu(true)],
  setTrayTitle: ["main", (s) => s.setTrayTitle("2 here")],
  traySignedOut: ["main", (s) => s.traySignedOut()],
  hidePanel: ["panel", (s) => s.hidePanel()],
  overlayLayout: [
    "overlay",
    (s) => s.overlayLayout({ width: 10, height: 20, rects: [{ x: 0, y: 0, w: 1, h: 1 }], visible: true, style: "bar" }),
  ],
  resetOverlayPosition: ["overlay", (s) => s.resetOverlayPosition()],
  overlayUserSize: ["overlay", (s) => s.overlayUserSize()],
  clearOverlayUserSize: ["overlay", (s) => s.clearOverlayUserSize()],
  setOverlayKeyFocus: ["overlay", (s) => s.setOverlayKeyFocus(true)],
  oauthListen: ["main", (s) => s.oauthListen("f".repeat(64))],
  oauthCancel: ["main", (s) => s.oauthCancel()],
  oauthFinish: ["main", (s) => s.oauthFinish(true, "Signed in")],
  openLink: ["main", (s) => s.openLink("https://example.test/")],
  openExternal: ["main", (s) => s.openExternal("https://example.test/")],
  setMainSize: ["main", (s) => s.setMainSize(420, 640)],
  startDragging: ["main", (s) => s.startDragging()],
  isFocused: ["main", (s) => s.isFocused()],
  toggleMaximize: ["main", (s) => s.toggleMaximize()],
  appVersion: ["main", (s) => s.appVersion()],
  launchLinks: ["main", (s) => s.launchLinks()],
  notificationPermitted: ["main", (s) => s.notificationPermitted()],
  requestNotificationPermission: ["main", (s) => s.requestNotificationPermission()],
  notify: ["main", (s) => s.notify("Ada", "hello")],
  debugLog: ["main", (s) => s.debugLog("line")],
};

type Declared = Record<string, string>;

function declaredArgs(command: string): Declared | undefined {
  const framework = command.startsWith("plugin:") ? command.slice("plugin:".length) : null;
  const lists: Record<string, Declared> = framework === null ? IPC_TABLE.commands : IPC_TABLE.framework;
  return Object.hasOwn(lists, framework ?? command) ? lists[framework ?? command] : undefined;
}

function jsonType(value: unknown): string {
  return Array.isArray(value) ? "array" : typeof value;
}

describe("shell commands against the table", () => {
  it.each(Object.entries(CALLS))("%s", async (_member, [label, call]) => {
    const fake = installShell(label);
    await call(shell);
    await settle();
    expect(fake.invoke).toHaveBeenCalledTimes(1);
    const [command, args = {}] = fake.invoke.mock.calls[0]!;
    const declared = declaredArgs(command);
    expect(declared, `${command} is in config/ipc.json`).toBeDefined();
    const given = args as Record<string, unknown>;
    for (const [name, type] of Object.entries(declared!)) {
      const optional = type.endsWith("?");
      if (!(name in given)) {
        expect(optional, `${command} leaves out ${name}`).toBe(true);
        continue;
      }
      expect(jsonType(given[name]), `${command} ${name}`).toBe(type.replace("?", ""));
    }
    expect(Object.keys(given).filter((name) => !(name in declared!))).toEqual([]);
  });

  it("lists events under names of their own", () => {
    const names = [...Object.values(IPC_TABLE.events.native), ...Object.values(IPC_TABLE.events.pages)];
    expect(new Set(names).size).toBe(names.length);
  });
});
