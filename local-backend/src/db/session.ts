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

export function runner(db: Database, clock: Clock, siteUrl: () => string): Runner {
  return {
    asCaller: (caller, work) =>
      db.transaction(async (sql) => {
        await setClock(sql, clock.iso(), siteUrl());
        await sql.query("select set_config('request.jwt.claims', $1, true), set_config('role', $2, true)", [
          JSON.stringify(caller.claims),
          caller.role,
        ]);
        return work(sql);
      }),
    asOwner: (work) =>
      db.transaction(async (sql) => {
        await setClock(sql, clock.iso(), siteUrl());
        return work(sql);
      }),
  };
}
