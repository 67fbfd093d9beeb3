import { describe, expect, it, vi } from "vitest";
import {
  CONSENT_KEY,
  createAnalytics,
  deferredClient,
  regionalDefault,
  type AnalyticsClient,
  type AnalyticsConfig,
} from "./analytics";

function fakeClient() {
  return {
    init: vi.fn(),
    register: vi.fn(),
    opt_in_capturing: vi.fn(),
    opt_out_capturing: vi.fn(),
    identify: vi.fn(),
    reset: vi.fn(),
    capture: vi.fn(),
  } satisfies AnalyticsClient;
}

interface Setup {
  stored?: string | null;
  storageFails?: boolean;
  timeZone?: string;
  language?: string;
  config?: Partial<AnalyticsConfig>;
}

function setup({
  stored = null,
  storageFails = false,
  timeZone = "America/New_York",
  language = "en-US",
  config = {},
}: Setup = {}) {
  const client = fakeClient();
  const store = new Map<string, string>();
  if (stored !== null) store.set(CONSENT_KEY, stored);
  const crashUser = vi.fn<(id: string | null) => void>();
  const analytics = createAnalytics({
    client,
    config: {
      key: "phc_test",
      host: "https://ingest.example",
      demo: false,
      developmentBuild: false,
      allowInDevelopment: false,
      ...config,
    },
    storage: () => {
      if (storageFails) throw new Error("storage is off");
      return { getItem: (k) => store.get(k) ?? null, setItem: (k, v) => void store.set(k, v) };
    },
    timeZone: () => timeZone,
    language: () => language,
    setCrashUser: crashUser,
    platform: "desktop-linux",
    appVersion: "0.1.7",
  });
  return { analytics, client, store, crashUser };
}

describe("regional default", () => {
  it.each([
    ["Europe/Berlin", "en-US", false],
    ["America/New_York", "de-CH", false],
    ["America/New_York", "en-GB", false],
    ["America/New_York", "en-US", true],
    ["Asia/Tokyo", "ja", true],
    ["America/Chicago", "x-no", false],
    ["America/Chicago", "en", true],
    ["America/Chicago", "zz-fr-latn", false],
  ])("zone %s with language %s gives %s", (zone, language, on) => {
    expect(
      regionalDefault(
        () => zone,
        () => language,
      ),
    ).toBe(on);
  });

  it("is off when the zone cannot be read", () => {
    expect(
      regionalDefault(
        () => {
          throw new Error("no Intl");
        },
        () => "en-US",
      ),
    ).toBe(false);
  });
});

describe("consent", () => {
  it("starts opted out in Europe, sends nothing and keeps crash reports anonymous when signed in", () => {
    const { analytics, client, crashUser } = setup({ timeZone: "Europe/Paris" });
    analytics.start();
    expect(client.init).toHaveBeenCalledWith(
      "phc_test",
      expect.objectContaining({ opt_out_capturing_by_default: true }),
    );
    expect(client.opt_out_capturing).toHaveBeenCalled();
    analytics.identify("u-1");
    analytics.capture("signed_in", { method: "email" });
    expect(client.identify).not.toHaveBeenCalled();
    expect(client.capture).not.toHaveBeenCalled();
    expect(crashUser).not.toHaveBeenCalledWith("u-1");
    expect(analytics.consent()).toBe("off");
  });

  it("starts the client with capture, page events and recording off, and the common properties", () => {
    const { analytics, client } = setup();
    analytics.start();
    analytics.start();
    expect(client.init).toHaveBeenCalledTimes(1);
    const [, options] = client.init.mock.calls[0]!;
    expect(options).toMatchObject({
      api_host: "https://ingest.example",
      autocapture: false,
      capture_pageview: false,
      capture_pageleave: false,
      disable_session_recording: true,
      persistence: "localStorage",
      opt_out_capturing_by_default: false,
    });
    const event = { event: "x", properties: { url: "app://x?y", $current_url: "app://x", kept: 1 } };
    expect(options.before_send(event)).toEqual({ event: "x", properties: { kept: 1 } });
    expect(client.register).toHaveBeenCalledWith({
      platform: "desktop-linux",
      $app_version: "0.1.7",
      app_version: "0.1.7",
      build: "0.1.7",
      app_env: "production",
    });
    expect(client.opt_in_capturing).toHaveBeenCalled();
  });

  it("follows a stored choice over the region", () => {
    const on = setup({ stored: "1", timeZone: "Europe/Rome" });
    on.analytics.start();
    expect(on.analytics.consent()).toBe("on");
    const off = setup({ stored: "0" });
    off.analytics.start();
    expect(off.analytics.consent()).toBe("off");
    expect(off.analytics.isEnabled()).toBe(false);
  });

  it("turning consent on starts the client at once and identifies the signed-in user", () => {
    const { analytics, client, store, crashUser } = setup({ timeZone: "Europe/Oslo" });
    analytics.setEnabled(true, "u-7");
    expect(store.get(CONSENT_KEY)).toBe("1");
    expect(client.init).toHaveBeenCalledTimes(1);
    expect(client.opt_in_capturing).toHaveBeenCalled();
    expect(client.identify).toHaveBeenCalledWith("u-7");
    expect(crashUser).toHaveBeenLastCalledWith("u-7");
    analytics.capture("status_updated", { type: "working" });
    expect(client.capture).toHaveBeenCalledWith("status_updated", { type: "working" });
  });

  it("turning consent off opts out, clears the crash user and keeps the client", () => {
    const { analytics, client, store, crashUser } = setup();
    analytics.start();
    analytics.identify("u-2");
    analytics.setEnabled(false);
    expect(store.get(CONSENT_KEY)).toBe("0");
    expect(client.opt_out_capturing).toHaveBeenCalled();
    expect(crashUser).toHaveBeenLastCalledWith(null);
    expect(client.init).toHaveBeenCalledTimes(1);
    analytics.capture("left_room");
    expect(client.capture).not.toHaveBeenCalled();
  });

  it("sends only plain property values and never overrides the platform", () => {
    const { analytics, client } = setup();
    analytics.start();
    analytics.capture("sat_down", {
      crew_size: 4,
      first: true,
      room_style: "tatami",
      platform: "web",
      look: { hair: "bob" },
      gone: null,
    });
    expect(client.capture).toHaveBeenCalledWith("sat_down", { crew_size: 4, first: true, room_style: "tatami" });
  });

  it("reset forgets the user and opts in again by the consent", () => {
    const { analytics, client, crashUser } = setup();
    analytics.start();
    analytics.identify("u-3");
    client.opt_in_capturing.mockClear();
    analytics.reset();
    expect(client.reset).toHaveBeenCalled();
    expect(client.register).toHaveBeenCalledTimes(2);
    expect(client.opt_in_capturing).toHaveBeenCalledTimes(1);
    expect(crashUser).toHaveBeenLastCalledWith(null);
  });

  it.each<[string, Setup]>([
    ["without a key", { config: { key: "" } }],
    ["in demo mode", { config: { demo: true } }],
    ["in a development build", { config: { developmentBuild: true } }],
  ])("stays off %s", (_name, options) => {
    const { analytics, client } = setup(options);
    analytics.start();
    analytics.setEnabled(true, "u-1");
    analytics.capture("signed_in", { method: "email" });
    expect(client.init).not.toHaveBeenCalled();
    expect(client.capture).not.toHaveBeenCalled();
  });

  it("runs in a development build that allows it", () => {
    const { analytics, client } = setup({ config: { developmentBuild: true, allowInDevelopment: true } });
    analytics.start();
    expect(client.init).toHaveBeenCalled();
  });

  it("does not start when browser storage fails, and counts consent as off", () => {
    const { analytics, client } = setup({ storageFails: true });
    analytics.start();
    expect(client.init).not.toHaveBeenCalled();
    expect(analytics.isEnabled()).toBe(false);
    expect(analytics.consent()).toBe("unknown");
  });
});

describe("deferred client", () => {
  function recorder() {
    const calls: string[] = [];
    const client = {
      init: (key: string) => void calls.push(`init ${key}`),
      register: () => void calls.push("register"),
      opt_in_capturing: () => void calls.push("opt_in"),
      opt_out_capturing: () => void calls.push("opt_out"),
      identify: (id: string) => void calls.push(`identify ${id}`),
      reset: () => void calls.push("reset"),
      capture: (event: string) => void calls.push(`capture ${event}`),
    };
    return { calls, client };
  }

  it("loads nothing until the first call, then runs the calls made meanwhile in order", async () => {
    const { calls, client } = recorder();
    let release: () => void = () => {};
    const load = vi.fn(() => new Promise<typeof client>((resolve) => (release = () => resolve(client))));
    const deferred = deferredClient(load);
    expect(load).not.toHaveBeenCalled();
    deferred.init("key", {});
    deferred.opt_in_capturing();
    deferred.capture("app_opened");
    expect(calls).toEqual([]);
    release();
    await vi.waitFor(() => expect(calls).toEqual(["init key", "opt_in", "capture app_opened"]));
    deferred.identify("u-1");
    expect(calls.at(-1)).toBe("identify u-1");
    expect(load).toHaveBeenCalledTimes(1);
  });

  it("drops the calls when the client cannot be loaded, and does not try again", async () => {
    const load = vi.fn(() => Promise.reject(new Error("Importing a module script failed.")));
    const deferred = deferredClient(load);
    deferred.init("key", {});
    await Promise.resolve();
    await Promise.resolve();
    expect(() => deferred.capture("app_opened")).not.toThrow();
    expect(load).toHaveBeenCalledTimes(1);
  });
});
