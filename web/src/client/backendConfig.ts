// The backend's address, public key and session keys of a build, kept apart
// from the client so they can be read without building one.

import type { Settings } from "../platform/settings";

/** The local development backend, used when a development or test build names none. */
export const LOCAL_BACKEND_URL = "http://127.0.0.1:54321";
const UNCONFIGURED_KEY = "not-configured";

export interface BackendConfig {
  url: string;
  key: string;
}

/**
 * The backend address and public key of a build. Only development and test
 * builds may talk plain http or fall back to the local backend: a release
 * build sends the session's tokens, so it must name an https address.
 */
export function backendConfig(from: Pick<Settings, "backendUrl" | "backendKey" | "buildEnv">): BackendConfig {
  const release = from.buildEnv === "production";
  const url = from.backendUrl || (release ? "" : LOCAL_BACKEND_URL);
  if (release && !isHttps(url)) {
    throw new Error("A release build needs an https backend address (VITE_BACKEND_URL).");
  }
  return { url, key: from.backendKey || UNCONFIGURED_KEY };
}

/** "sb-" + the first label of the backend's host name + "-auth-token". */
export function storageKeyFor(url: string): string {
  const host = new URL(url).hostname;
  return `sb-${host.split(".")[0] ?? host}-auth-token`;
}

/** The key under which the client keeps the sign-in code verifier. */
export function verifierKeyFor(storageKey: string): string {
  return `${storageKey}-code-verifier`;
}

function isHttps(url: string): boolean {
  try {
    return new URL(url).protocol === "https:";
  } catch {
    return false;
  }
}
