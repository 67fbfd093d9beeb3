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

/** A procedure's own error word, as `raise exception 'desks_full'` would surface it. */
export function raise(word: string, details: string | null = null): never {
  throw new PgError(word, "P0001", 400, details);
}

export function notAuthenticated(): never {
  throw new PgError("not authenticated", "42501", 401);
}
