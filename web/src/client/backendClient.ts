// The hosted-backend client of this view. Every window builds its own from
// this module, all on the one stored session.

import { createClient, type SupabaseClient } from "@supabase/supabase-js";
import { settings } from "../platform/settings";
import { backendConfig, storageKeyFor, verifierKeyFor, type BackendConfig } from "./backendConfig";
import { clearSessionKeys, SecureSessionStorage } from "./secureSessionStorage";

function createBackendClient(config: BackendConfig): SupabaseClient {
  return createClient(config.url, config.key, {
    auth: {
      storage: SecureSessionStorage,
      storageKey: storageKeyFor(config.url),
      autoRefreshToken: true,
      persistSession: true,
      // Sign-in redirects arrive through the shell's loopback listener, never
      // in this page's address.
      detectSessionInUrl: false,
      flowType: "pkce",
    },
  });
}

const config = backendConfig(settings);

export const BACKEND_URL = config.url;
export const STORAGE_KEY = storageKeyFor(config.url);
export const CODE_VERIFIER_KEY = verifierKeyFor(STORAGE_KEY);

export const backendClient: SupabaseClient = createBackendClient(config);

/**
 * Forgets this device's session: the session and the verifier through the
 * adapter, and in a plain browser any other backend session left in local
 * storage. Fails with the first removal error after trying both keys.
 */
export function clearStoredSession(): Promise<void> {
  return clearSessionKeys(SecureSessionStorage, [STORAGE_KEY, CODE_VERIFIER_KEY]);
}
