import type { AuthState } from "./auth/users.js";
import type { Clock } from "./clock.js";
import type { Catalog } from "./db/catalog.js";
import type { Database } from "./db/database.js";
import type { Runner } from "./db/session.js";
import type { Keys } from "./keys.js";
import type { RealtimeHub } from "./realtime/hub.js";
import type { Settings } from "./settings.js";

export type Fault = { error?: { message: string; code?: string; details?: string | null; hint?: string | null; status?: number }; delayMs?: number; times?: number };

export type IdpAnswer = { email: string } | { error: string; description?: string };

/** Everything a request handler may need, created once per running server. */
export type Backend = {
  settings: Settings;
  clock: Clock;
  db: Database;
  /** Runs SQL as a caller or as the database's owner. */
  sql: Runner;
  catalog: Catalog;
  keys: Keys;
  auth: AuthState;
  realtime: RealtimeHub;
  testMode: boolean;
  log: (line: string) => void;
  /** The address clients reach this server at, known once it listens. */
  baseUrl: string;
  /** Test-only: procedures made to fail or wait. */
  faults: Map<string, Fault>;
  /** Test-only: what the identity provider answers next, per provider. */
  idpAnswers: Map<string, IdpAnswer[]>;
  /** The bytes of uploaded objects ("bucket/path"); their rows are in storage.objects. */
  objects: Map<string, { body: Buffer; type: string }>;
};
