import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installShell, removeShell, type FakeShell } from "../../testing/fakeShell";
import { HOTKEY_SETTING, applyHotkey, hotkeyEnabled, setHotkeyAction, setHotkeyEnabled } from "./handHotkey";

/** A shell whose facility keeps grabs like the native one: a second grab of a held key fails. */
function shellWithGrabs(): { shell: FakeShell; press: (state: string) => void; calls: () => string[] } {
  const shell = installShell("main");
  const grabbed = new Set<string>();
  const channels = new Map<number, (message: unknown) => void>();
  let nextChannel = 1;
  shell.channel = (onMessage) => {
    channels.set(nextChannel, onMessage);
    return nextChannel++;
  };
  shell.dropChannel = (id) => void channels.delete(id);
  let handler = 0;
  shell.invoke.mockImplementation(async (command, args = {}) => {
    const keys = (args.shortcuts as string[] | undefined) ?? [];
    switch (command) {
      case "plugin:global-shortcut|is_registered":
        return grabbed.has(args.shortcut as string);
      case "plugin:global-shortcut|register":
        if (keys.some((k) => grabbed.has(k))) throw new Error("Ctrl+Alt+H is already registered");
        keys.forEach((k) => grabbed.add(k));
        handler = args.handler as number;
        return null;
      case "plugin:global-shortcut|unregister":
        keys.forEach((k) => grabbed.delete(k));
        return null;
    }
    return null;
  });
  return {
    shell,
    press: (state) => channels.get(handler)?.({ shortcut: "Ctrl+Alt+H", id: 1, state }),
    calls: () => shell.invoke.mock.calls.map(([command]) => command.replace("plugin:global-shortcut|", "")),
  };
}

beforeEach(() => {
  localStorage.clear();
  setHotkeyAction(null);
});
afterEach(() => {
  removeShell();
  vi.restoreAllMocks();
});

describe("applyHotkey", () => {
  it("grabs nothing outside the shell", async () => {
    expect(await applyHotkey(true)).toBe(false);
  });

  it("registers with a channel that runs the current action on each press only", async () => {
    const { press, calls } = shellWithGrabs();
    expect(await applyHotkey(true)).toBe(true);
    expect(calls()).toEqual(["is_registered", "register"]);
    const first = vi.fn();
    const second = vi.fn();
    setHotkeyAction(first);
    press("Pressed");
    press("Released");
    setHotkeyAction(second);
    press("Pressed");
    expect([first.mock.calls.length, second.mock.calls.length]).toEqual([1, 1]);
  });

  it("registering twice lets go of the first grab; switching off leaves nothing registered", async () => {
    const { shell, press, calls } = shellWithGrabs();
    const action = vi.fn();
    setHotkeyAction(action);
    await applyHotkey(true);
    expect(await applyHotkey(true)).toBe(true);
    expect(calls()).toEqual(["is_registered", "register", "is_registered", "unregister", "register"]);
    press("Pressed");
    expect(action).toHaveBeenCalledTimes(1);
    expect(await applyHotkey(false)).toBe(true);
    expect(await shell.invoke("plugin:global-shortcut|is_registered", { shortcut: "Ctrl+Alt+H" })).toBe(false);
    press("Pressed");
    expect(action).toHaveBeenCalledTimes(1);
  });

  it('answers false with a "global hotkey" warning when the grab fails', async () => {
    const { shell } = shellWithGrabs();
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    shell.invoke.mockRejectedValueOnce(new Error("not found"));
    expect(await applyHotkey(true)).toBe(false);
    expect(warn).toHaveBeenCalledWith("global hotkey", expect.any(Error));
  });
});

describe("the hotkey setting", () => {
  it.each([
    [null, true],
    ["1", true],
    ["0", false],
    ["yes", true],
  ])("stored %j reads as %s", (stored, on) => {
    if (stored !== null) localStorage.setItem(HOTKEY_SETTING, stored);
    expect(hotkeyEnabled()).toBe(on);
  });

  it("writes 1 or 0, and unreadable storage counts as on without throwing", () => {
    setHotkeyEnabled(false);
    expect(localStorage.getItem(HOTKEY_SETTING)).toBe("0");
    setHotkeyEnabled(true);
    expect(localStorage.getItem(HOTKEY_SETTING)).toBe("1");
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("denied");
    });
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("denied");
    });
    expect(hotkeyEnabled()).toBe(true);
    expect(() => setHotkeyEnabled(false)).not.toThrow();
  });
});
