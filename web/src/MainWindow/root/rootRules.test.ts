import { describe, expect, it } from "vitest";
import { DEFAULT_SNAPSHOT, type AppSnapshot } from "../../shared/snapshot";
import { createOverlayPrefsStore } from "./overlayPrefsStore";
import { createPendingLinks } from "./pendingLinks";
import { chooseScreen } from "./screenSelector";
import { compareVersions, gateButton, gateDecision } from "./updateGate";

const onboarding = { step: "welcome" } as unknown as AppSnapshot["onboarding"];

describe("screen selector", () => {
  it.each([
    ["loading", null, null, null, "boot"],
    ["loading", { busy: false, error: null }, "offline", null, "consent"],
    ["loading", null, "Could not check your account.", null, "startup_error"],
    ["signed_out", null, null, null, "sign_in"],
    ["signed_out", null, null, onboarding, "onboarding_signed_out"],
    ["onboarding", null, null, null, "boot"],
    ["onboarding", null, null, onboarding, "onboarding"],
    ["signed_in", null, "an error", null, "app"],
    ["weird", null, null, null, "none"],
  ] as const)("auth %s, consent %j, error %j, onboarding %j → %s", (auth, consent, error, ob, screen) => {
    const snapshot = { ...DEFAULT_SNAPSHOT, auth, consent, error, onboarding: ob } as unknown as AppSnapshot;
    expect(chooseScreen(snapshot)).toBe(screen);
  });
});

describe("update-required gate", () => {
  it.each([
    ["0.1.7", "0.1.7", 0],
    ["0.1.7", "0.1.10", -1],
    ["0.1.10", "0.1.9", 1],
    ["1.0", "1.0.0", 0],
    ["1.x.2", "1.0.2", 0],
    ["2", "10", -1],
  ])("compares %s with %s", (a, b, sign) => {
    expect(compareVersions(a, b)).toBe(sign);
  });

  it.each([
    [{ update_required: true, min_version: "0.1.7", store_url: null }, false, "https://dl.example/"],
    [
      { update_required: true, min_version: "0.1.10", store_url: "https://store.example/app" },
      true,
      "https://store.example/app",
    ],
    [{ update_required: true, min_version: null, store_url: "http://store.example/app" }, true, "https://dl.example/"],
    [{ update_required: false, min_version: "9.0.0", store_url: "not a url" }, false, "https://dl.example/"],
  ])("decides %j", (requirement, blocked, downloadUrl) => {
    expect(gateDecision(requirement, "0.1.7", "https://dl.example/")).toEqual({ blocked, downloadUrl });
  });

  it.each([
    ["idle", null, false, "Install and restart", true],
    ["error", null, false, "Install and restart", true],
    ["checking", null, false, "Checking…", false],
    ["downloading", null, false, "Downloading…", false],
    ["downloading", 42.4, false, "Downloading 42%", false],
    ["restarting", null, false, "Restarting…", false],
    ["checking", null, true, "Open the download page", true],
  ] as const)("button in %s (%s%%, failed %s)", (phase, percent, failed, label, enabled) => {
    expect(gateButton(phase, percent, failed)).toMatchObject({ label, enabled });
  });
});

describe("overlay preferences", () => {
  it("reads defaults for odd values and round-trips what it saves", () => {
    const data = new Map<string, string>([
      ["rarederuza.overlayHidden", "true"],
      ["rarederuza.overlayStyle", "bubbles"],
      ["rarederuza.overlayShowMe", "false"],
      ["rarederuza.overlayLayout", "QUIET"],
    ]);
    const storage = {
      getItem: (k: string) => data.get(k) ?? null,
      setItem: (k: string, v: string) => void data.set(k, v),
    } as unknown as Storage;
    const store = createOverlayPrefsStore(() => storage);
    expect(store.load()).toEqual({
      size: "small",
      layout: "auto",
      hidden: false,
      background: "none",
      showMe: true,
      style: "desk",
    });
    const chosen = {
      size: "large",
      layout: "quiet",
      hidden: true,
      background: "room",
      showMe: false,
      style: "stack",
    } as const;
    store.save(chosen);
    expect(data.get("rarederuza.overlayHidden")).toBe("1");
    expect(store.load()).toEqual(chosen);
  });

  it("never throws when storage does", () => {
    const storage = {
      getItem: () => {
        throw new Error("denied");
      },
      setItem: () => {
        throw new Error("full");
      },
    } as unknown as Storage;
    const store = createOverlayPrefsStore(() => storage);
    expect(() => store.setStyle("bar")).not.toThrow();
    expect(store.getStyle()).toBe("desk");
  });
});

describe("pending links", () => {
  it("keeps links in order and hands over the next one when the current is done", () => {
    const links = createPendingLinks<string>();
    let told = 0;
    links.subscribe(() => told++);
    links.push("a");
    links.push("b");
    links.push("c");
    expect([links.current(), told]).toEqual(["a", 1]);
    links.done();
    expect([links.current(), told]).toEqual(["b", 2]);
    links.done();
    links.done();
    links.done();
    expect([links.current(), told]).toEqual([null, 4]);
  });
});
