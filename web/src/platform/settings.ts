// Build-time settings. Vite bakes these in when the front-end is built; the
// program reads no environment at run time. Every other module takes its
// settings from here, so a key left empty switches its service off in one
// place.

/** Where Sign in with Apple's hidden addresses live, unless the build names another domain. */
export const DEFAULT_PRIVATE_RELAY_DOMAIN = "privaterelay.appleid.com";

export type BuildEnv = "development" | "test" | "production";

export interface Settings {
  /** The hosted backend's address. */
  readonly backendUrl: string;
  /** The backend's public (anonymous) key. */
  readonly backendKey: string;
  /** The analytics project key; empty turns analytics off. */
  readonly analyticsKey: string;
  /** The analytics ingest address. */
  readonly analyticsHost: string;
  /** The crash-reporting address (DSN); empty turns crash reporting off. */
  readonly crashDsn: string;
  /** The maker's legal pages (terms and privacy). */
  readonly legalUrl: string;
  /** The address people write to for help. */
  readonly supportEmail: string;
  /** The mail domain that hides a Sign in with Apple user's own address. */
  readonly privateRelayDomain: string;
  /** Where the user downloads a new version by hand. */
  readonly downloadUrl: string;
  /** The self-update manifest's address. */
  readonly updateEndpoint: string;
  /** The application version, "unknown" when the build did not say. */
  readonly appVersion: string;
  readonly buildEnv: BuildEnv;
}

type Env = Record<string, string | boolean | undefined>;

function text(env: Env, name: string): string {
  const value = env[name];
  return typeof value === "string" ? value.trim() : "";
}

// The native build names its release builds "release".
function buildEnvOf(value: string): BuildEnv {
  return value === "development" || value === "test" ? value : "production";
}

/** Reads the settings out of a Vite env record. */
export function readSettings(env: Env): Settings {
  return {
    backendUrl: text(env, "VITE_BACKEND_URL"),
    backendKey: text(env, "VITE_BACKEND_KEY"),
    analyticsKey: text(env, "VITE_ANALYTICS_KEY"),
    analyticsHost: text(env, "VITE_ANALYTICS_HOST"),
    crashDsn: text(env, "VITE_CRASH_DSN"),
    legalUrl: text(env, "VITE_LEGAL_URL"),
    supportEmail: text(env, "VITE_SUPPORT_EMAIL"),
    privateRelayDomain: text(env, "VITE_PRIVATE_RELAY_DOMAIN") || DEFAULT_PRIVATE_RELAY_DOMAIN,
    downloadUrl: text(env, "VITE_DOWNLOAD_URL"),
    updateEndpoint: text(env, "VITE_UPDATE_ENDPOINT"),
    appVersion: text(env, "VITE_APP_VERSION") || "unknown",
    buildEnv: buildEnvOf(text(env, "VITE_BUILD_ENV")),
  };
}

export const settings: Settings = readSettings(import.meta.env);

/**
 * The application version every window reports. The overlay and the panel
 * may not ask the framework for it, so all three read this build constant.
 */
export const APP_VERSION = settings.appVersion;
