import type { Clock } from "../clock.js";
import { isDbError, type Database } from "../db/database.js";
import { becomeCaller } from "../db/session.js";
import type { Caller } from "../keys.js";

// Private channels are authorised the way the hosted service does it: with
// the topic in `realtime.topic`, a select on realtime.messages as the caller
// says whether they may hear the channel, and an insert whether they may
// send on it (a presence entry carries its key and meta, so policies can
// hold people to their own id). Nothing is kept: the transaction is undone.

export type WriteProbe = { extension: "presence" | "broadcast"; event?: string | null; payload: unknown };

class Undo extends Error {
  constructor(readonly result: { read: boolean; write: boolean }) {
    super("undo");
  }
}

export async function authorize(
  db: Database,
  clock: Clock,
  caller: Caller,
  topic: string,
  ask: { read?: boolean; write?: WriteProbe },
): Promise<{ read: boolean; write: boolean }> {
  try {
    await db.transaction(async (sql) => {
      const context = { now: clock.iso(), siteUrl: "", topic };
      let read = false;
      let write = false;
      if (ask.read) {
        const [probe] = await sql.query<{ id: string }>(
          "insert into realtime.messages (topic, extension, private) values ($1, 'broadcast', true) returning id",
          [topic],
        );
        await becomeCaller(sql, caller, context);
        read = (await sql.query("select 1 from realtime.messages where id = $1", [probe!.id])).length > 0;
      }
      if (ask.write) {
        if (!ask.read) await becomeCaller(sql, caller, context);
        await sql.exec("savepoint write_probe");
        try {
          await sql.query("insert into realtime.messages (topic, extension, event, payload, private) values ($1, $2, $3, $4::jsonb, true)", [
            topic,
            ask.write.extension,
            ask.write.event ?? null,
            JSON.stringify(ask.write.payload ?? null),
          ]);
          write = true;
        } catch (e) {
          if (!isDbError(e)) throw e;
          await sql.exec("rollback to savepoint write_probe");
        }
      }
      throw new Undo({ read, write });
    });
  } catch (e) {
    if (e instanceof Undo) return e.result;
    if (isDbError(e) && e.code === "42501") return { read: false, write: false };
    throw e;
  }
  return { read: false, write: false };
}
