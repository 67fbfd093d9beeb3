import { PGlite } from "@electric-sql/pglite";
import { pgcrypto } from "@electric-sql/pglite/contrib/pgcrypto";

// The database behind the gateway: the embedded Postgres (PGlite) by
// default, or a Postgres server (postgresServer.ts, loaded only when one is
// named). Every request runs in a transaction of its own; PGlite has one
// connection, so there they queue.

export type Sql = {
  query<T = Record<string, unknown>>(text: string, params?: unknown[]): Promise<T[]>;
  exec(text: string): Promise<void>;
};

export type Database = {
  transaction<T>(work: (sql: Sql) => Promise<T>): Promise<T>;
  listen(channel: string, onPayload: (payload: string) => void): Promise<void>;
  close(): Promise<void>;
};

/** A failure the database reported, with the fields PostgREST passes on. */
export type DbError = Error & { code?: string; detail?: string; hint?: string };

export function isDbError(e: unknown): e is DbError & { code: string } {
  return e instanceof Error && typeof (e as DbError).code === "string" && /^[0-9A-Z]{5}$/.test((e as DbError).code!);
}

export const PGLITE_EXTENSIONS = { pgcrypto };

/**
 * How a new embedded cluster is made: its write-ahead log in segments of
 * 1 MB rather than 16, so a ready data directory, which every start loads
 * whole, carries a few megabytes of log instead of sixteen.
 */
export const NEW_CLUSTER_PARAMS = ["--wal-segsize=1"];

/** A new empty embedded database, or one loaded from a data directory's tar. */
export async function openPglite(dataDir?: Blob): Promise<{ db: Database; pglite: PGlite }> {
  const pglite = new PGlite({
    extensions: PGLITE_EXTENSIONS,
    ...(dataDir ? { loadDataDir: dataDir } : { initDbStartParams: NEW_CLUSTER_PARAMS }),
  });
  await pglite.waitReady;
  let queue: Promise<unknown> = Promise.resolve();
  const serial = <T>(work: () => Promise<T>): Promise<T> => {
    const run = queue.then(work, work);
    queue = run.catch(() => undefined);
    return run;
  };
  const sql: Sql = {
    query: async (text, params) => (await pglite.query(text, params)).rows as never,
    exec: async (text) => void (await pglite.exec(text)),
  };
  // The queue already gives a transaction the one connection to itself, so
  // it is opened and closed directly rather than through another lock.
  const db: Database = {
    transaction: (work) =>
      serial(async () => {
        await pglite.exec("begin");
        try {
          const result = await work(sql);
          await pglite.exec("commit");
          return result;
        } catch (e) {
          await pglite.exec("rollback");
          throw e;
        }
      }),
    listen: async (channel, onPayload) => void (await pglite.listen(channel, onPayload)),
    close: () => serial(() => pglite.close()),
  };
  return { db, pglite };
}
