import { randomUUID } from "node:crypto";
import type { IncomingMessage, Server } from "node:http";
import type { Duplex } from "node:stream";
import { WebSocketServer, type WebSocket, type RawData } from "ws";
import type { Clock } from "../clock.js";
import type { Catalog, Table } from "../db/catalog.js";
import { isDbError, type Database } from "../db/database.js";
import type { Runner } from "../db/session.js";
import type { Caller, Keys } from "../keys.js";
import { matches, parseChangeFilter, type Filter, type Row } from "../rest/query.js";
import { schemaOf } from "../rest/handler.js";
import { authorize } from "./authorize.js";
import { decodeBinary, decodeText, encode, type Frame } from "./frames.js";

// The realtime service: Phoenix channels over one WebSocket per client, with
// presence, broadcast and row changes. Who may join, track presence or send
// on a private channel is decided by the database's policies on
// realtime.messages; row changes come from the database and reach a
// subscriber only when a select as that subscriber returns the row.

export const SOCKET_PATH = "/realtime/v1/websocket";

/** A row change as the database announces it. */
type Change = {
  schema: string;
  table: string;
  type: "INSERT" | "UPDATE" | "DELETE";
  record: Row | null;
  old_record: Row | null;
  truncated?: boolean;
};

type ServerBroadcast = { topic: string; event: string; payload: Record<string, unknown>; private: boolean };

type Binding = { id: number; event: string; schema: string; table: string; filter: string | undefined; filters: Filter[] };

type Channel = {
  conn: Conn;
  topic: string;
  sub: string;
  joinRef: string | null;
  caller: Caller;
  isPrivate: boolean;
  self: boolean;
  ack: boolean;
  presenceKey: string;
  bindings: Binding[];
};

type Conn = { ws: WebSocket; vsn: string; channels: Map<string, Channel> };

/** Private and public channels of one name are apart: their presence is not shared. */
const presenceTopic = (ch: Channel) => `${ch.isPrivate ? "private" : "public"}:${ch.topic}`;

type PresenceEntry = { ref: string; meta: Record<string, unknown>; channel: Channel };

export class RealtimeHub {
  private readonly wss = new WebSocketServer({ noServer: true, maxPayload: 1024 * 1024 });
  private readonly conns = new Set<Conn>();
  /** topic -> presence key -> entries (one per tracking channel). */
  private readonly presence = new Map<string, Map<string, PresenceEntry[]>>();
  private nextBindingId = 1;
  private nextPresenceRef = 1;
  private readonly sweepTimer: NodeJS.Timeout;
  /** Deliveries from the database, one after another, in the order it announced them. */
  private deliveries: Promise<void> = Promise.resolve();
  private stopped = false;
  /** Topics a test holds closed: joins are refused until it opens them again. */
  private readonly held = new Set<string>();
  private readonly holdTimers = new Map<string, ReturnType<typeof setTimeout>>();
  /** Per role and table, the columns that role may read; grants change only with the migrations, before start. */
  private readonly readableColumns = new Map<string, string>();

  constructor(
    private readonly keys: Keys,
    private readonly clock: Clock,
    private readonly db: Database,
    private readonly sql: Runner,
    private readonly catalog: () => Catalog,
    private readonly log: (line: string) => void,
  ) {
    this.sweepTimer = setInterval(() => this.sweepExpired(), 1000);
    this.sweepTimer.unref();
  }

  /** Starts hearing the database's row changes and server broadcasts. */
  async listen(): Promise<void> {
    await this.db.listen("realtime_local_changes", (text) => this.enqueue(() => this.onChange(JSON.parse(text) as Change)));
    await this.db.listen("realtime_local_broadcast", (text) => this.enqueue(() => this.onServerBroadcast(JSON.parse(text) as ServerBroadcast)));
  }

  private enqueue(work: () => Promise<void>): void {
    this.deliveries = this.deliveries.then(work).catch((e: unknown) => {
      if (!this.stopped) this.log(`local backend: realtime delivery failed: ${(e as Error).stack ?? String(e)}`);
    });
  }

  attach(server: Server): void {
    server.on("upgrade", (req: IncomingMessage, socket: Duplex, head: Buffer) => {
      const url = new URL(req.url ?? "/", "http://localhost");
      if (url.pathname !== SOCKET_PATH) {
        socket.end("HTTP/1.1 404 Not Found\r\nConnection: close\r\n\r\n");
        return;
      }
      if (this.keys.apiKeyRole(url.searchParams.get("apikey")) === null) {
        socket.end("HTTP/1.1 403 Forbidden\r\nConnection: close\r\n\r\n");
        return;
      }
      const vsn = url.searchParams.get("vsn") ?? "1.0.0";
      const apikey = url.searchParams.get("apikey")!;
      this.wss.handleUpgrade(req, socket, head, (ws) => this.accept(ws, vsn, apikey));
    });
  }

  stop(): void {
    this.stopped = true;
    clearInterval(this.sweepTimer);
    for (const timer of this.holdTimers.values()) clearTimeout(timer);
    for (const conn of this.conns) conn.ws.terminate();
    this.conns.clear();
    this.wss.close();
  }

  /** A broadcast sent by SQL (realtime.send): private ones reach only subscribers the policies let read. */
  private async onServerBroadcast(b: ServerBroadcast): Promise<void> {
    for (const ch of this.channelsOn(b.topic)) {
      if (ch.isPrivate !== b.private) continue;
      if (ch.isPrivate && !(await authorize(this.db, this.clock, ch.caller, ch.sub, { read: true })).read) continue;
      this.send(ch.conn, { join_ref: null, ref: null, topic: ch.topic, event: "broadcast", payload: { type: "broadcast", event: b.event, payload: b.payload } });
    }
  }

  /**
   * Ends every subscription to the topic as the service does when it drops a
   * channel; with `hold`, joins of the topic are refused until `openChannels`,
   * and with `holdMs` for that long (in real time) only.
   */
  closeChannels(sub: string, asError = false, hold = false, holdMs?: number): number {
    if (hold || holdMs !== undefined) this.held.add(sub);
    if (holdMs !== undefined) {
      // A timed hold opens again by itself; a newer close of the topic restarts the wait.
      clearTimeout(this.holdTimers.get(sub));
      this.holdTimers.set(
        sub,
        setTimeout(() => this.openChannels(sub), holdMs),
      );
    }
    const chans = this.channelsOn(sub);
    for (const ch of chans) {
      this.drop(ch);
      this.send(ch.conn, { join_ref: ch.joinRef, ref: ch.joinRef, topic: ch.topic, event: asError ? "phx_error" : "phx_close", payload: {} });
    }
    return chans.length;
  }

  openChannels(sub: string): void {
    clearTimeout(this.holdTimers.get(sub));
    this.holdTimers.delete(sub);
    this.held.delete(sub);
  }

  presenceOf(sub: string): Record<string, Record<string, unknown>[]> {
    const out: Record<string, Record<string, unknown>[]> = {};
    for (const [key, entries] of this.presence.get(`private:realtime:${sub}`) ?? []) out[key] = entries.map((e) => e.meta);
    return out;
  }

  private channelsOn(sub: string): Channel[] {
    const out: Channel[] = [];
    for (const conn of this.conns) {
      const ch = conn.channels.get(`realtime:${sub}`);
      if (ch) out.push(ch);
    }
    return out;
  }

  private accept(ws: WebSocket, vsn: string, apikey: string): void {
    const conn: Conn = { ws, vsn, channels: new Map() };
    this.conns.add(conn);
    ws.on("message", (data: RawData, isBinary: boolean) => {
      const buf = Array.isArray(data) ? Buffer.concat(data) : Buffer.from(data as ArrayBuffer);
      const frame = isBinary ? decodeBinary(buf) : decodeText(buf.toString("utf8"), vsn);
      if (frame) {
        this.handle(conn, frame, apikey).catch((e: unknown) => {
          if (!this.stopped) this.log(`local backend: realtime ${frame.event} failed: ${(e as Error).stack ?? String(e)}`);
          this.reply(conn, frame, "error", { reason: "internal error" });
        });
      }
    });
    ws.on("close", () => {
      this.conns.delete(conn);
      for (const ch of [...conn.channels.values()]) this.drop(ch);
    });
    ws.on("error", () => ws.terminate());
  }

  private send(conn: Conn, frame: Frame): void {
    if (conn.ws.readyState === conn.ws.OPEN) conn.ws.send(encode(frame, conn.vsn));
  }

  private reply(conn: Conn, frame: Frame, status: "ok" | "error", response: Record<string, unknown> = {}): void {
    this.send(conn, { join_ref: frame.join_ref, ref: frame.ref, topic: frame.topic, event: "phx_reply", payload: { status, response } });
  }

  private async handle(conn: Conn, frame: Frame, apikey: string): Promise<void> {
    if (frame.topic === "phoenix" && frame.event === "heartbeat") {
      this.reply(conn, frame, "ok");
      return;
    }
    if (frame.event === "phx_join") {
      await this.join(conn, frame, apikey);
      return;
    }
    const ch = conn.channels.get(frame.topic);
    if (!ch) {
      this.reply(conn, frame, "error", { reason: "unmatched topic" });
      return;
    }
    const payload = (frame.payload ?? {}) as Record<string, unknown>;
    switch (frame.event) {
      case "phx_leave":
        this.drop(ch);
        this.reply(conn, frame, "ok");
        return;
      case "access_token":
        await this.updateToken(ch, frame, payload.access_token);
        return;
      case "presence":
        await this.onPresence(ch, frame, payload);
        return;
      case "broadcast":
        await this.onBroadcast(ch, frame, payload);
        return;
      default:
        this.reply(conn, frame, "error", { reason: `unknown event ${frame.event}` });
    }
  }

  private check(token: unknown): { ok: true; caller: Caller } | { ok: false; reason: string } {
    if (typeof token !== "string" || token === "") return { ok: false, reason: "InvalidJWTToken: token is missing" };
    const c = this.keys.caller(token);
    if (c.ok) return c;
    return { ok: false, reason: c.reason === "expired" ? "InvalidJWTToken: Token has expired" : "InvalidJWTToken: invalid token" };
  }

  private async join(conn: Conn, frame: Frame, apikey: string): Promise<void> {
    const payload = (frame.payload ?? {}) as Record<string, unknown>;
    const config = (payload.config ?? {}) as Record<string, unknown>;
    const auth = this.check(typeof payload.access_token === "string" ? payload.access_token : apikey);
    if (!auth.ok) {
      this.reply(conn, frame, "error", { reason: auth.reason });
      return;
    }
    const sub = frame.topic.replace(/^realtime:/, "");
    if (this.held.has(sub)) {
      this.reply(conn, frame, "error", { reason: "the channel is closed for now" });
      return;
    }
    const isPrivate = config.private === true;
    const denied = `Unauthorized: You do not have permissions to read from this Channel topic: ${sub}`;
    if (isPrivate && !(await authorize(this.db, this.clock, auth.caller, sub, { read: true })).read) {
      this.reply(conn, frame, "error", { reason: denied });
      return;
    }
    const bindings: Binding[] = [];
    const requested = Array.isArray(config.postgres_changes) ? (config.postgres_changes as Record<string, unknown>[]) : [];
    for (const b of requested) {
      const table = typeof b.table === "string" ? b.table : "";
      const schema = typeof b.schema === "string" ? b.schema : "";
      const event = typeof b.event === "string" ? b.event.toUpperCase() : "";
      const filter = typeof b.filter === "string" && b.filter !== "" ? b.filter : undefined;
      const followed = this.catalog().tables.get(table);
      const columns = followed ? schemaOf(followed) : undefined;
      if (schema !== "public" || !columns || !["*", "INSERT", "UPDATE", "DELETE"].includes(event)) {
        this.reply(conn, frame, "error", { reason: `Unable to subscribe to changes with given parameters: ${schema}.${table} ${event}` });
        return;
      }
      const filters = filter === undefined ? [] : parseChangeFilter(table, columns, filter);
      if (filters === null) {
        this.reply(conn, frame, "error", { reason: `Invalid filter: ${filter}` });
        return;
      }
      bindings.push({ id: this.nextBindingId++, event, schema, table, filter, filters });
    }
    const old = conn.channels.get(frame.topic);
    if (old) this.drop(old);
    const broadcast = (config.broadcast ?? {}) as Record<string, unknown>;
    const presenceCfg = (config.presence ?? {}) as Record<string, unknown>;
    const ch: Channel = {
      conn,
      topic: frame.topic,
      sub,
      joinRef: frame.join_ref ?? frame.ref,
      caller: auth.caller,
      isPrivate,
      self: broadcast.self === true,
      ack: broadcast.ack === true,
      presenceKey: typeof presenceCfg.key === "string" && presenceCfg.key !== "" ? presenceCfg.key : randomUUID(),
      bindings,
    };
    conn.channels.set(frame.topic, ch);
    this.reply(conn, frame, "ok", {
      postgres_changes: bindings.map((b) => ({ id: b.id, event: b.event, schema: b.schema, table: b.table, ...(b.filter !== undefined ? { filter: b.filter } : {}) })),
    });
    if (presenceCfg.enabled === true) {
      this.send(conn, { join_ref: ch.joinRef, ref: null, topic: ch.topic, event: "presence_state", payload: this.presenceState(presenceTopic(ch)) });
    }
  }

  private async updateToken(ch: Channel, frame: Frame, token: unknown): Promise<void> {
    const auth = this.check(token);
    const mayStay = auth.ok && auth.caller.userId === ch.caller.userId && (!ch.isPrivate || (await authorize(this.db, this.clock, auth.caller, ch.sub, { read: true })).read);
    if (auth.ok && mayStay) {
      ch.caller = auth.caller;
      this.reply(ch.conn, frame, "ok");
      return;
    }
    this.expel(ch, auth.ok ? "Unauthorized: the new token does not match this channel" : auth.reason);
  }

  private expel(ch: Channel, message: string): void {
    this.drop(ch);
    this.send(ch.conn, {
      join_ref: ch.joinRef,
      ref: null,
      topic: ch.topic,
      event: "system",
      payload: { extension: "system", status: "error", message, channel: ch.sub },
    });
    this.send(ch.conn, { join_ref: ch.joinRef, ref: ch.joinRef, topic: ch.topic, event: "phx_close", payload: {} });
  }

  private sweepExpired(): void {
    const now = this.clock.nowSeconds();
    for (const conn of this.conns) {
      for (const ch of [...conn.channels.values()]) {
        const exp = ch.caller.claims.exp;
        if (typeof exp === "number" && exp <= now) this.expel(ch, "Token has expired 0 seconds ago");
      }
    }
  }

  /** Lets tests apply a moved clock to open channels at once. */
  sweepNow(): void {
    this.sweepExpired();
  }

  private presenceState(topic: string): Record<string, { metas: Record<string, unknown>[] }> {
    const out: Record<string, { metas: Record<string, unknown>[] }> = {};
    for (const [key, entries] of this.presence.get(topic) ?? []) {
      out[key] = { metas: entries.map((e) => ({ ...e.meta, phx_ref: e.ref })) };
    }
    return out;
  }

  private presenceDiff(from: Channel, joins: Record<string, PresenceEntry[]>, leaves: Record<string, PresenceEntry[]>): void {
    const topic = from.topic;
    const shape = (m: Record<string, PresenceEntry[]>) =>
      Object.fromEntries(Object.entries(m).map(([k, es]) => [k, { metas: es.map((e) => ({ ...e.meta, phx_ref: e.ref })) }]));
    const payload = { joins: shape(joins), leaves: shape(leaves) };
    for (const conn of this.conns) {
      const ch = conn.channels.get(topic);
      if (ch && ch.isPrivate === from.isPrivate) this.send(conn, { join_ref: ch.joinRef, ref: null, topic, event: "presence_diff", payload });
    }
  }

  private untrack(ch: Channel): PresenceEntry | null {
    const byKey = this.presence.get(presenceTopic(ch));
    const entries = byKey?.get(ch.presenceKey);
    if (!byKey || !entries) return null;
    const at = entries.findIndex((e) => e.channel === ch);
    if (at < 0) return null;
    const [gone] = entries.splice(at, 1);
    if (entries.length === 0) byKey.delete(ch.presenceKey);
    if (byKey.size === 0) this.presence.delete(presenceTopic(ch));
    return gone ?? null;
  }

  private async onPresence(ch: Channel, frame: Frame, payload: Record<string, unknown>): Promise<void> {
    if (payload.event === "untrack") {
      const gone = this.untrack(ch);
      if (gone) this.presenceDiff(ch, {}, { [ch.presenceKey]: [gone] });
      this.reply(ch.conn, frame, "ok");
      return;
    }
    if (payload.event !== "track") {
      this.reply(ch.conn, frame, "error", { reason: "unknown presence event" });
      return;
    }
    const meta = payload.payload && typeof payload.payload === "object" && !Array.isArray(payload.payload) ? { ...(payload.payload as Record<string, unknown>) } : {};
    delete meta.phx_ref;
    delete meta.phx_ref_prev;
    if (ch.isPrivate) {
      const probe = { extension: "presence" as const, payload: { key: ch.presenceKey, meta } };
      if (!(await authorize(this.db, this.clock, ch.caller, ch.sub, { write: probe })).write) {
        this.reply(ch.conn, frame, "error", { reason: "Unauthorized: You do not have permissions to track presence on this Channel topic" });
        return;
      }
    }
    const gone = this.untrack(ch);
    const entry: PresenceEntry = { ref: String(this.nextPresenceRef++), meta, channel: ch };
    let byKey = this.presence.get(presenceTopic(ch));
    if (!byKey) this.presence.set(presenceTopic(ch), (byKey = new Map()));
    const list = byKey.get(ch.presenceKey) ?? [];
    list.push(entry);
    byKey.set(ch.presenceKey, list);
    this.reply(ch.conn, frame, "ok");
    this.presenceDiff(ch, { [ch.presenceKey]: [entry] }, gone ? { [ch.presenceKey]: [gone] } : {});
  }

  private async onBroadcast(ch: Channel, frame: Frame, payload: Record<string, unknown>): Promise<void> {
    if (ch.isPrivate) {
      const probe = { extension: "broadcast" as const, event: typeof payload.event === "string" ? payload.event : null, payload: payload.payload ?? null };
      if (!(await authorize(this.db, this.clock, ch.caller, ch.sub, { write: probe })).write) {
        this.reply(ch.conn, frame, "error", { reason: "Unauthorized: You do not have permissions to write to this Channel topic" });
        return;
      }
    }
    const body = { type: "broadcast", event: payload.event, payload: payload.payload };
    for (const other of this.channelsOn(ch.sub)) {
      if (other.isPrivate !== ch.isPrivate || (other === ch && !ch.self)) continue;
      this.send(other.conn, { join_ref: null, ref: null, topic: other.topic, event: "broadcast", payload: body });
    }
    this.reply(ch.conn, frame, "ok");
  }

  private drop(ch: Channel): void {
    if (ch.conn.channels.get(ch.topic) === ch) ch.conn.channels.delete(ch.topic);
    const gone = this.untrack(ch);
    if (gone) this.presenceDiff(ch, {}, { [ch.presenceKey]: [gone] });
  }

  private async onChange(change: Change): Promise<void> {
    const table = this.catalog().tables.get(change.table);
    if (change.schema !== "public" || !table) return;
    const columns = schemaOf(table);
    const keyOf = (row: Row | null) => Object.fromEntries(table.primaryKey.map((k) => [k, row?.[k] ?? null]));
    // As the service does without a full replica identity: a deleted row and
    // the old side of an update travel as their keys.
    const old = change.old_record ? keyOf(change.old_record) : null;
    const visible = new Map<Caller, Row | null>();
    for (const conn of this.conns) {
      for (const ch of conn.channels.values()) {
        const row = change.type === "DELETE" ? old : change.record;
        const ids = ch.bindings
          .filter(
            (b) =>
              b.table === change.table &&
              (b.event === "*" || b.event === change.type) &&
              (change.truncated ? b.filters.length === 0 : b.filters.every((f) => row !== null && matches(columns, row, f))),
          )
          .map((b) => b.id);
        if (ids.length === 0) continue;
        let record: Row | null = {};
        if (change.type !== "DELETE") {
          if (!visible.has(ch.caller)) visible.set(ch.caller, await this.readAs(ch.caller, table, keyOf(change.record)));
          record = visible.get(ch.caller) ?? null;
          if (record === null) continue;
        }
        this.send(conn, {
          join_ref: null,
          ref: null,
          topic: ch.topic,
          event: "postgres_changes",
          payload: {
            ids,
            data: {
              schema: "public",
              table: change.table,
              commit_timestamp: this.clock.iso(),
              type: change.type,
              columns: [...table.columns.values()].map((c) => ({ name: c.name, type: c.type })),
              record,
              ...(old ? { old_record: old } : {}),
              errors: null,
            },
          },
        });
      }
    }
  }

  /**
   * The row as a select by this subscriber returns it, or null when their
   * policies hide it. Only the columns they may read come along, so a table
   * that keeps some columns to the service still reaches its readers.
   */
  private async readAs(caller: Caller, table: Table, key: Row): Promise<Row | null> {
    const names = Object.keys(key);
    if (names.length === 0) return null;
    const where = names.map((k, i) => `"${k}" = $${i + 1}::${table.columns.get(k)!.type}`).join(" and ");
    try {
      const rows = await this.sql.asCaller(caller, async (sql) => {
        const cacheKey = `${caller.role}\n${table.name}`;
        let columns = this.readableColumns.get(cacheKey);
        if (columns === undefined) {
          const readable = await sql.query<{ name: string }>(
            `select attname as name from pg_attribute
             where attrelid = $1::regclass and attnum > 0 and not attisdropped and has_column_privilege(attrelid, attnum, 'SELECT')
             order by attnum`,
            [`public."${table.name}"`],
          );
          columns = readable.map((c) => `"${c.name.replaceAll('"', '""')}"`).join(", ");
          this.readableColumns.set(cacheKey, columns);
        }
        if (columns === "") return [];
        return sql.query<{ row: Row }>(
          `select to_jsonb(t) as row from (select ${columns} from public."${table.name}" where ${where}) t`,
          names.map((k) => key[k]),
        );
      });
      return rows[0]?.row ?? null;
    } catch (e) {
      // A table the subscriber may not read at all hides every row.
      if (isDbError(e) && e.code === "42501") return null;
      throw e;
    }
  }
}
