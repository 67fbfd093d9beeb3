import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { verifyJwt } from "./jwt.js";

// Keys and lifetimes live in settings.json (committed, development values);
// each can be replaced by an environment variable so that nothing secret has
// to be baked into code.

export type Settings = {
  jwtSecret: string;
  anonKey: string;
  serviceKey: string;
  host: string;
  port: number;
  accessTokenSeconds: number;
  refreshTokenReuseSeconds: number;
  emailCodeSeconds: number;
  emailCodeResendSeconds: number;
  siteUrl: string;
};

export const PACKAGE_ROOT = join(dirname(fileURLToPath(import.meta.url)), "..");

const ENV_NAMES: Record<keyof Settings, string> = {
  jwtSecret: "LOCAL_BACKEND_JWT_SECRET",
  anonKey: "LOCAL_BACKEND_ANON_KEY",
  serviceKey: "LOCAL_BACKEND_SERVICE_KEY",
  host: "LOCAL_BACKEND_HOST",
  port: "LOCAL_BACKEND_PORT",
  accessTokenSeconds: "LOCAL_BACKEND_ACCESS_TOKEN_SECONDS",
  refreshTokenReuseSeconds: "LOCAL_BACKEND_REFRESH_REUSE_SECONDS",
  emailCodeSeconds: "LOCAL_BACKEND_EMAIL_CODE_SECONDS",
  emailCodeResendSeconds: "LOCAL_BACKEND_EMAIL_CODE_RESEND_SECONDS",
  siteUrl: "LOCAL_BACKEND_SITE_URL",
};

const NUMERIC: (keyof Settings)[] = [
  "port",
  "accessTokenSeconds",
  "refreshTokenReuseSeconds",
  "emailCodeSeconds",
  "emailCodeResendSeconds",
];

export function loadSettings(
  file = join(PACKAGE_ROOT, "settings.json"),
  env: NodeJS.ProcessEnv = process.env,
): Settings {
  const raw = JSON.parse(readFileSync(file, "utf8")) as Record<string, unknown>;
  const merged: Record<string, unknown> = { ...raw };
  for (const [key, name] of Object.entries(ENV_NAMES)) {
    const value = env[name];
    if (value !== undefined && value !== "") merged[key] = value;
  }
  for (const key of NUMERIC) {
    const n = Number(merged[key]);
    if (!Number.isFinite(n) || n < 0) throw new Error(`setting ${key} must be a non-negative number`);
    merged[key] = n;
  }
  for (const key of ["jwtSecret", "anonKey", "serviceKey", "host", "siteUrl"] as const) {
    if (typeof merged[key] !== "string" || merged[key] === "") throw new Error(`setting ${key} is missing`);
  }
  const settings = merged as Settings;
  checkKeys(settings);
  return settings;
}

/** The public keys must be tokens of the right role signed by the secret, as the hosted service's are. */
export function checkKeys(s: Settings): void {
  if (s.jwtSecret.length < 32) throw new Error("setting jwtSecret must be at least 32 characters");
  const now = Math.floor(Date.now() / 1000);
  for (const [key, role] of [["anonKey", "anon"], ["serviceKey", "service_role"]] as const) {
    const check = verifyJwt(s[key], s.jwtSecret, now);
    if (!check.ok) throw new Error(`setting ${key} is not a valid token for the secret (${check.reason})`);
    if (check.claims.role !== role) throw new Error(`setting ${key} must carry the role ${role}`);
  }
}
