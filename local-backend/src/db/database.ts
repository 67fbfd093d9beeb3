import { PGlite } from "@electric-sql/pglite";
import { pgcrypto } from "@electric-sql/pglite/contrib/pgcrypto";
import pg from "pg";

// The database behind the gateway: the embedded Postgres (PGlite) by
// default, or a Postgres server. Every request runs in a transaction of its
// own; PGlite has one connection, so there they queue.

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

export async function openPglite(dataDir?: Blob): Promise<{ db: Database; pglite: PGlite }> {
  const pglite = new PGlite({ extensions: PGLITE_EXTENSIONS, ...(dataDir ? { loadDataDir: dataDir } : {}) });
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

export function openServer(connectionString: string, log: (line: string) => void = () => {}): Database {
  const pool = new pg.Pool({ connectionString, max: 8 });
  // An idle connection the server ends (a restart, a dropped database) is
  // only taken out of the pool; the next transaction opens a new one.
  pool.on("error", () => {});
  const listeners: pg.Client[] = [];
  let closed = false;
  return {
    async transaction(work) {
      const client = await pool.connect();
      try {
        await client.query("begin");
        const result = await work({
          query: async (text, params) => (await client.query(text, params as unknown[])).rows as never,
          exec: async (text) => void (await client.query(text)),
        });
        await client.query("commit");
        return result;
      } catch (e) {
        await client.query("rollback").catch(() => undefined);
        throw e;
      } finally {
        client.release();
      }
    },
    async listen(channel, onPayload) {
      const client = new pg.Client({ connectionString });
      client.on("error", (e) => {
        if (!closed) log(`local backend: the database's notification connection failed: ${e.message}`);
      });
      await client.connect();
      client.on("notification", (n) => {
        if (n.channel === channel && n.payload !== undefined) onPayload(n.payload);
      });
      await client.query(`listen ${pg.escapeIdentifier(channel)}`);
      listeners.push(client);
    },
    async close() {
      closed = true;
      for (const l of listeners.splice(0)) await l.end().catch(() => undefined);
      await pool.end();
    },
  };
}

/** The address of another database on the same server. */
export function databaseUrl(serverUrl: string, name: string): string {
  return serverUrl.replace(/^(postgres(?:ql)?:\/\/[^/]*\/)[^?]*/, `$1${name}`);
}

/** Makes a new empty database on the server; answers its address and how to drop it again. */
export async function createDatabase(serverUrl: string, name: string): Promise<{ url: string; drop: () => Promise<void> }> {
  if (!/^[a-z_][a-z0-9_]*$/.test(name)) throw new Error(`bad database name ${name}`);
  const admin = async (statement: string) => {
    const c = new pg.Client({ connectionString: serverUrl });
    await c.connect();
    try {
      await c.query(statement);
    } finally {
      await c.end();
    }
  };
  await admin(`drop database if exists ${name} with (force)`);
  await admin(`create database ${name}`);
  return { url: databaseUrl(serverUrl, name), drop: () => admin(`drop database if exists ${name} with (force)`) };
}
