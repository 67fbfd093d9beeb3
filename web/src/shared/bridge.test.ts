import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  kindOfLabel,
  onSystemEvent,
  openExternal,
  platformTag,
  safeInvoke,
  setMainSize,
  setOverlayKeyFocus,
  windowKind,
  type SystemEvent,
} from "./bridge";
import { createNativeShell } from "./shell";
import { installShell, removeShell, settle } from "../testing/fakeShell";

let warn: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  warn = vi.spyOn(console, "warn").mockImplementation(() => {});
});

afterEach(() => {
  removeShell();
  history.replaceState(null, "", "/");
  vi.restoreAllMocks();
});

describe("outside the shell", () => {
  it("answers every native call with its fallback and warns about nothing", async () => {
    const shell = createNativeShell();
    expect(await shell.idleSeconds()).toBe(0);
    expect(await shell.showMain()).toBeUndefined();
    expect(await safeInvoke("secure_get", { key: "k" }, "fallback")).toBe("fallback");
    expect(() => openExternal("https://example.com")).not.toThrow();
    await setMainSize(420, 640);
    await setOverlayKeyFocus(true);
    expect(warn).not.toHaveBeenCalled();
  });

  it("still reports the browser going online, until unsubscribed", () => {
    const events: SystemEvent[] = [];
    const stop = onSystemEvent((event) => events.push(event));
    window.dispatchEvent(new Event("online"));
    stop();
    window.dispatchEvent(new Event("online"));
    expect(events).toEqual([{ kind: "online" }]);
  });

  it.each([
    ["?window=overlay", "overlay"],
    ["?window=panel", "panel"],
    ["?window=main", "main"],
    ["?window=settings", "main"],
    ["?window=Overlay", "main"],
    ["", "main"],
  ])("takes the window kind from the address %j", (search, kind) => {
    history.replaceState(null, "", `/index.html${search}`);
    expect(windowKind()).toBe(kind);
  });
});

describe("inside the shell", () => {
  it.each([
    ["main", "main"],
    ["overlay", "overlay"],
    ["panel", "panel"],
    ["tray", "main"],
    ["", "main"],
    ["PANEL", "main"],
  ])("takes the window kind from the label %j", (label, kind) => {
    installShell(label);
    history.replaceState(null, "", "/index.html?window=overlay");
    expect(windowKind()).toBe(kind);
  });

  it("falls back to main when reading the label throws", () => {
    window.__RDZ_INTERNALS__ = {
      get label(): string {
        throw new Error("gone");
      },
    } as never;
    expect(windowKind()).toBe("main");
  });

  it("normalises labels that are not text", () => {
    expect(kindOfLabel(undefined)).toBe("main");
    expect(kindOfLabel(7)).toBe("main");
  });

  it("tags reports as the Linux desktop program whatever the user agent claims", () => {
    vi.spyOn(navigator, "userAgent", "get").mockReturnValue("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)");
    expect(platformTag()).toBe("desktop-mac");
    installShell("main");
    expect(platformTag()).toBe("desktop-linux");
  });

  it("passes commands and their arguments through", async () => {
    const shell = installShell("main");
    shell.invoke.mockResolvedValueOnce(42.5);
    expect(await createNativeShell().idleSeconds()).toBe(42.5);
    await createNativeShell().setTrayTitle("3 here");
    expect(shell.invoke.mock.calls).toEqual([
      ["idle_seconds", {}],
      ["set_tray_title", { title: "3 here" }],
    ]);
  });

  it("turns a rejected command into its fallback and a warning naming it", async () => {
    const shell = installShell("main");
    const failure = new Error("tray icon is missing");
    shell.invoke.mockRejectedValue(failure);
    await expect(createNativeShell().setTrayTitle("x")).resolves.toBeUndefined();
    expect(await safeInvoke("idle_seconds", {}, 0)).toBe(0);
    expect(warn.mock.calls).toEqual([
      ["native set_tray_title failed", failure],
      ["native idle_seconds failed", failure],
    ]);
  });

  it("resizes only the main window, and warns when resizing fails", async () => {
    for (const label of ["overlay", "panel"]) {
      const shell = installShell(label);
      await setMainSize(880, 600);
      expect(shell.invoke).not.toHaveBeenCalled();
    }
    const shell = installShell("main");
    await setMainSize(880, 600);
    expect(shell.invoke).toHaveBeenCalledWith("plugin:window|set_size", { width: 880, height: 600 });
    const failure = new Error("denied");
    shell.invoke.mockRejectedValueOnce(failure);
    await setMainSize(1120, 720);
    expect(warn).toHaveBeenCalledWith("setSize failed", failure);
  });

  it("switches key focus only from the overlay", async () => {
    const main = installShell("main");
    await setOverlayKeyFocus(true);
    expect(main.invoke).not.toHaveBeenCalled();
    const overlay = installShell("overlay");
    await setOverlayKeyFocus(true);
    expect(overlay.invoke).toHaveBeenCalledWith("overlay_set_key_focus", { on: true });
  });

  it("opens links without waiting and only warns when the opener refuses", async () => {
    const shell = installShell("main");
    const refusal = new Error("That link cannot be opened.");
    shell.invoke.mockRejectedValueOnce(refusal);
    expect(openExternal("https://evil.example")).toBeUndefined();
    await settle();
    expect(shell.invoke).toHaveBeenCalledWith("open_external", { url: "https://evil.example" });
    expect(warn).toHaveBeenCalledWith("open_external failed", refusal);
  });

  it("offers debug lines only when asked for at load", async () => {
    const shell = installShell("main");
    expect(createNativeShell().debugLog).toBeUndefined();
    const debugLog = createNativeShell(true).debugLog!;
    shell.invoke.mockRejectedValueOnce(new Error("no"));
    expect(() => debugLog("tray title")).not.toThrow();
    await settle();
    expect(shell.invoke).toHaveBeenCalledWith("debug_log", { message: "tray title" });
    expect(warn).not.toHaveBeenCalled();
  });
});

describe("system events inside the shell", () => {
  it.each<[string, unknown, SystemEvent]>([
    ["system-away", { reason: "locked" }, { kind: "away", reason: "locked" }],
    ["system-away", { reason: "sleep" }, { kind: "away", reason: "sleep" }],
    ["system-away", null, { kind: "away" }],
    ["system-back", { reason: "unlocked" }, { kind: "back", reason: "unlocked" }],
    ["system-quit", null, { kind: "quit" }],
    ["system-quit", { reason: "menu" }, { kind: "quit" }],
    ["main-hidden", null, { kind: "window_hidden" }],
    ["main-shown", { reason: "focus" }, { kind: "window_shown" }],
  ])("maps %s %j", async (event, payload, expected) => {
    const shell = installShell("main");
    const events: SystemEvent[] = [];
    onSystemEvent((e) => events.push(e));
    await settle();
    shell.hub.deliver(event, payload);
    expect(events).toEqual([expected]);
  });

  it("skips a listener that cannot be registered and keeps the others", async () => {
    const shell = installShell("main");
    shell.failingListens.add("system-away");
    const events: SystemEvent[] = [];
    onSystemEvent((e) => events.push(e));
    await settle();
    shell.hub.deliver("system-back", { reason: "wake" });
    window.dispatchEvent(new Event("online"));
    expect(events).toEqual([{ kind: "back", reason: "wake" }, { kind: "online" }]);
    expect(warn).toHaveBeenCalledWith("listen system-away failed", expect.any(Error));
  });

  it("removes listeners whose registration completes after unsubscribing", async () => {
    const shell = installShell("main");
    let open!: () => void;
    shell.listenGate = new Promise((resolve) => (open = resolve));
    const events: SystemEvent[] = [];
    const stop = onSystemEvent((e) => events.push(e));
    stop();
    open();
    await settle();
    for (const event of ["system-away", "system-back", "system-quit", "main-hidden", "main-shown"]) {
      expect(shell.hub.count(event)).toBe(0);
      shell.hub.deliver(event, { reason: "x" });
    }
    window.dispatchEvent(new Event("online"));
    expect(events).toEqual([]);
  });

  it("removes every registered listener on unsubscribe", async () => {
    const shell = installShell("main");
    const stop = onSystemEvent(() => {});
    await settle();
    expect(shell.hub.count("main-hidden")).toBe(1);
    stop();
    expect(shell.hub.count("main-hidden")).toBe(0);
    expect(shell.hub.count("system-quit")).toBe(0);
  });
});
