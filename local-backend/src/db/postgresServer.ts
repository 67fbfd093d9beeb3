import pg from "pg";
import type { Database } from "./database.js";

// A Postgres server behind the gateway, for a backend started with a
// connection string. Its client library loads only then: the embedded
// default starts without it.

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
