import type { Clock } from "../clock.js";
import type { Caller } from "../keys.js";
import type { Database, Sql } from "./database.js";
import { setClock } from "./setup.js";

// Every piece of SQL the gateway runs for someone runs as them: the
// transaction takes the caller's role and JWT claims, so auth.uid(), the
// grants and the row-level policies decide, as they do behind PostgREST.

export type Runner = {
  /** As the caller: their role, their claims. */
  asCaller<T>(caller: Caller, work: (sql: Sql) => Promise<T>): Promise<T>;
  /** As the database's owner, for the services' own bookkeeping (accounts, storage rows). */
  asOwner<T>(work: (sql: Sql) => Promise<T>): Promise<T>;
};

/**
 * Makes the rest of the transaction the caller's. The subject and role also
 * go in as single claims, as PostgREST sets them: auth.uid() then reads one
 * setting instead of parsing the token.
 */
export async function becomeCaller(sql: Sql, caller: Caller, context: { now: string; siteUrl: string; topic?: string }): Promise<void> {
  await sql.query(
    `select set_config('app.now', $1, true), set_config('app.site_url', $2, true), set_config('TimeZone', 'UTC', true),
            set_config('realtime.topic', $3, true), set_config('request.jwt.claims', $4, true),
            set_config('request.jwt.claim.sub', $5, true), set_config('request.jwt.claim.role', $6, true), set_config('role', $6, true)`,
    [context.now, context.siteUrl, context.topic ?? "", JSON.stringify(caller.claims), caller.userId ?? "", caller.role],
  );
}

export function runner(db: Database, clock: Clock, siteUrl: () => string): Runner {
  return {
    asCaller: (caller, work) =>
      db.transaction(async (sql) => {
        await becomeCaller(sql, caller, { now: clock.iso(), siteUrl: siteUrl() });
        return work(sql);
      }),
    asOwner: (work) =>
      db.transaction(async (sql) => {
        await setClock(sql, clock.iso(), siteUrl());
        return work(sql);
      }),
  };
}
