import { isDbError } from "./db/database.js";

// Failures in the shape PostgREST answers with: {code, message, details, hint}.
export class PgError extends Error {
  constructor(
    message: string,
    readonly code: string = "P0001",
    readonly status: number = 400,
    readonly details: string | null = null,
    readonly hint: string | null = null,
  ) {
    super(message);
  }

  body(): { code: string; message: string; details: string | null; hint: string | null } {
    return { code: this.code, message: this.message, details: this.details, hint: this.hint };
  }
}

/** The HTTP status PostgREST gives a database error. */
function statusOf(code: string, role: string): number {
  if (code === "42501") return role === "anon" ? 401 : 403;
  if (code === "23503" || code === "23505") return 409;
  if (code === "42883" || code === "42P01") return 404;
  if (code === "25006") return 405;
  if (code === "57014") return 500;
  if (/^(53|54|58|XX)/.test(code)) return 503;
  return 400;
}

/** A database error as PostgREST reports it (the procedure's error word in the message); null for anything else. */
export function pgErrorOf(e: unknown, role: string): PgError | null {
  if (!isDbError(e)) return null;
  return new PgError(e.message, e.code, statusOf(e.code, role), e.detail ?? null, e.hint ?? null);
}
