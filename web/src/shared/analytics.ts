// Product analytics for the main window, only with the user's consent. The
// consent also decides whether crash reports carry the user id.

import { platformTag } from "./bridge";
import { setCrashUser } from "./crashReporting";
import { APP_VERSION, settings } from "../platform/settings";

export const CONSENT_KEY = "rarederuza.analyticsEnabled";

/** Regions whose users start with analytics off until they turn it on. */
export const CONSENT_OFF_REGIONS: ReadonlySet<string> = new Set([
  "AT",
  "BE",
  "BG",
  "HR",
  "CY",
  "CZ",
  "DK",
  "EE",
  "FI",
  "FR",
  "DE",
  "GR",
  "HU",
  "IE",
  "IT",
  "LV",
  "LT",
  "LU",
  "MT",
  "NL",
  "PL",
  "PT",
  "RO",
  "SK",
  "SI",
  "ES",
  "SE",
  "IS",
  "LI",
  "NO",
  "GB",
  "CH",
]);

export type ConsentState = "unknown" | "on" | "off";

/** The part of the analytics client this module uses. */
export interface AnalyticsClient {
  init(key: string, config: Record<string, unknown>): unknown;
  register(properties: Record<string, unknown>): void;
  opt_in_capturing(): void;
  opt_out_capturing(): void;
  identify(userId: string): void;
  reset(): void;
  capture(event: string, properties?: Record<string, unknown>): unknown;
}

export interface AnalyticsConfig {
  key: string;
  host: string;
  demo: boolean;
  developmentBuild: boolean;
  allowInDevelopment: boolean;
}

export interface AnalyticsDeps {
  client: AnalyticsClient;
  config: AnalyticsConfig;
  /** Browser storage; may throw or be missing. */
  storage: () => Pick<Storage, "getItem" | "setItem">;
  timeZone: () => string;
  language: () => string;
  setCrashUser: (userId: string | null) => void;
  platform: string;
  appVersion: string;
}

export type AnalyticsProperties = Record<string, unknown>;

export interface Analytics {
  start(): void;
  isEnabled(): boolean;
  setEnabled(on: boolean, userId?: string | null): void;
  capture(event: string, properties?: AnalyticsProperties): void;
  identify(userId: string): void;
  reset(): void;
  consent(): ConsentState;
}

function regionOf(language: string): string | null {
  try {
    const region = new Intl.Locale(language).region;
    if (region) return region.toUpperCase();
  } catch {
    // Not a well-formed tag; look for a region part by hand.
  }
  const part = /-([A-Za-z]{2})(?=-|$)/.exec(language);
  return part?.[1] ? part[1].toUpperCase() : null;
}

/** Whether a device starts with consent on: off in Europe and in the listed regions. */
export function regionalDefault(timeZone: () => string, language: () => string): boolean {
  try {
    if (timeZone().startsWith("Europe/")) return false;
    const region = regionOf(language());
    return !(region && CONSENT_OFF_REGIONS.has(region));
  } catch {
    return false;
  }
}

/** Keeps text, number and true/false values; the registered platform always wins. */
export function captureProperties(properties: AnalyticsProperties): Record<string, string | number | boolean> {
  const kept: Record<string, string | number | boolean> = {};
  for (const [name, value] of Object.entries(properties)) {
    if (name === "platform") continue;
    if (typeof value === "string" || typeof value === "number" || typeof value === "boolean") kept[name] = value;
  }
  return kept;
}

interface OutgoingEvent {
  properties?: Record<string, unknown>;
}

// Page addresses say nothing useful about a desktop program and can carry
// query strings, so they never leave.
function dropAddresses<T extends OutgoingEvent | null>(event: T): T {
  if (event?.properties) {
    delete event.properties.url;
    delete event.properties.$current_url;
  }
  return event;
}

export function createAnalytics(deps: AnalyticsDeps): Analytics {
  const { client, config } = deps;
  const configured = config.key !== "" && !config.demo && (!config.developmentBuild || config.allowInDevelopment);

  let initialised = false;
  let started = false;
  let consent: ConsentState = "unknown";
  let userId: string | null = null;

  const commonProperties = () => ({
    platform: deps.platform,
    $app_version: deps.appVersion,
    app_version: deps.appVersion,
    build: deps.appVersion,
    app_env: "production",
  });

  const initialise = (enabled: boolean) => {
    if (initialised || !configured) return;
    client.init(config.key, {
      api_host: config.host,
      autocapture: false,
      capture_pageview: false,
      capture_pageleave: false,
      disable_session_recording: true,
      persistence: "localStorage",
      opt_out_capturing_by_default: !enabled,
      before_send: dropAddresses,
    });
    client.register(commonProperties());
    initialised = true;
  };

  const optByConsent = () => {
    if (consent === "on") client.opt_in_capturing();
    else client.opt_out_capturing();
  };

  const apply = (on: boolean) => {
    consent = on ? "on" : "off";
    if (initialised) optByConsent();
    if (on && userId) {
      if (initialised) client.identify(userId);
      deps.setCrashUser(userId);
    } else {
      deps.setCrashUser(null);
    }
  };

  const regional = () => regionalDefault(deps.timeZone, deps.language);

  return {
    start() {
      if (started) return;
      started = true;
      if (!configured) return;
      let stored: string | null;
      try {
        stored = deps.storage().getItem(CONSENT_KEY);
      } catch {
        return;
      }
      if (consent !== "unknown") return;
      const enabled = stored === null ? regional() : stored !== "0";
      initialise(enabled);
      apply(enabled);
    },

    isEnabled() {
      try {
        const stored = deps.storage().getItem(CONSENT_KEY);
        return stored === null ? regional() : stored !== "0";
      } catch {
        return false;
      }
    },

    setEnabled(on, id) {
      if (id) userId = id;
      try {
        deps.storage().setItem(CONSENT_KEY, on ? "1" : "0");
      } catch {
        // The choice still holds for this run.
      }
      initialise(on);
      apply(on);
    },

    capture(event, properties = {}) {
      if (!initialised || consent !== "on") return;
      try {
        client.capture(event, captureProperties(properties));
      } catch {
        // Usage events are best effort.
      }
    },

    identify(id) {
      userId = id;
      if (consent === "on") {
        if (initialised) client.identify(id);
        deps.setCrashUser(id);
      } else if (consent === "off") {
        deps.setCrashUser(null);
      }
    },

    reset() {
      userId = null;
      deps.setCrashUser(null);
      if (!initialised) return;
      client.reset();
      client.register(commonProperties());
      optByConsent();
    },

    consent: () => consent,
  };
}

/**
 * A client whose code loads on its first call. Calls made meanwhile wait and
 * run in order once it is in; when it cannot be loaded they are dropped, as
 * usage events may be. A build without an analytics key, or a device that
 * never consents, never loads the client at all.
 */
export function deferredClient(load: () => Promise<AnalyticsClient>): AnalyticsClient {
  let client: AnalyticsClient | null = null;
  let waiting: ((c: AnalyticsClient) => void)[] | null = null;
  let failed = false;
  const call = (run: (c: AnalyticsClient) => void) => {
    if (client) return run(client);
    if (failed) return;
    if (!waiting) {
      waiting = [];
      load().then(
        (loaded) => {
          client = loaded;
          for (const queued of waiting ?? []) {
            try {
              queued(loaded);
            } catch {
              // Best effort, as when the client is called directly.
            }
          }
          waiting = null;
        },
        () => {
          failed = true;
          waiting = null;
        },
      );
    }
    waiting.push(run);
  };
  return {
    init: (key, config) => call((c) => c.init(key, config)),
    register: (properties) => call((c) => c.register(properties)),
    opt_in_capturing: () => call((c) => c.opt_in_capturing()),
    opt_out_capturing: () => call((c) => c.opt_out_capturing()),
    identify: (userId) => call((c) => c.identify(userId)),
    reset: () => call((c) => c.reset()),
    capture: (event, properties) => call((c) => c.capture(event, properties)),
  };
}

/** The main window's analytics, on the real client and this build's settings. */
export const analytics: Analytics = createAnalytics({
  // The client is a large script the first screen does not need.
  client: deferredClient(() => import("posthog-js").then((m) => m.default as unknown as AnalyticsClient)),
  config: {
    key: settings.analyticsKey,
    host: settings.analyticsHost,
    demo: false,
    developmentBuild: settings.buildEnv === "development",
    allowInDevelopment: false,
  },
  storage: () => globalThis.localStorage,
  timeZone: () => Intl.DateTimeFormat().resolvedOptions().timeZone ?? "",
  language: () => globalThis.navigator?.language ?? "",
  setCrashUser,
  platform: platformTag(),
  appVersion: APP_VERSION,
});
