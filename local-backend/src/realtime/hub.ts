import { randomUUID } from "node:crypto";
import type { IncomingMessage, Server } from "node:http";
import type { Duplex } from "node:stream";
import { WebSocketServer, type WebSocket, type RawData } from "ws";
import type { Clock } from "../clock.js";
import type { Caller, Keys } from "../keys.js";
import { matches, parseChangeFilter, type Filter } from "../rest/query.js";
import type { Db } from "../store/db.js";
import { SCHEMA } from "../store/schema.js";
import type { Change, Row, Store } from "../store/store.js";
import { canSee } from "../store/visibility.js";
import { decodeBinary, decodeText, encode, type Frame } from "./frames.js";

// The realtime service: Phoenix channels over one WebSocket per client, with
// presence, broadcast and row changes. Room and play topics are members-only,
// and only the server speaks on them; a member's presence key is their own id.

export const SOCKET_PATH = "/realtime/v1/websocket";

/** Tables whose row changes clients may follow. */
const FOLLOWED_TABLES = new Set(["visits", "check_ins", "messages", "notifications", "today_items", "today_item_cheers"]);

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

type PresenceEntry = { ref: string; meta: Record<string, unknown>; channel: Channel };

const ROOM_TOPIC = /^(room|play):(.+)$/;

export class RealtimeHub {
  private readonly wss = new WebSocketServer({ noServer: true, maxPayload: 1024 * 1024 });
  private readonly conns = new Set<Conn>();
  /** topic -> presence key -> entries (one per tracking channel). */
  private readonly presence = new Map<string, Map<string, PresenceEntry[]>>();
  private nextBindingId = 1;
  private nextPresenceRef = 1;
  private readonly sweepTimer: NodeJS.Timeout;
  private readonly unsubscribe: () => void;

  constructor(
    private readonly keys: Keys,
    private readonly db: Db,
    private readonly store: Store,
    private readonly clock: Clock,
  ) {
    this.unsubscribe = store.onChange((c) => this.onChange(c));
    this.sweepTimer = setInterval(() => this.sweepExpired(), 1000);
    this.sweepTimer.unref();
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
    clearInterval(this.sweepTimer);
    this.unsubscribe();
    for (const conn of this.conns) conn.ws.terminate();
    this.conns.clear();
    this.wss.close();
  }

  /** Sends a server-originated broadcast to everyone who may hear it on the topic (without "realtime:"). */
  broadcast(sub: string, event: string, payload: Record<string, unknown>): number {
    let sent = 0;
    for (const ch of this.channelsOn(sub)) {
      if (!this.mayListen(ch.sub, ch.caller)) continue;
      this.send(ch.conn, { join_ref: null, ref: null, topic: ch.topic, event: "broadcast", payload: { type: "broadcast", event, payload } });
      sent++;
    }
    return sent;
  }

  /** Ends every subscription to the topic as the service does when it drops a channel. */
  closeChannels(sub: string, asError = false): number {
    const chans = this.channelsOn(sub);
    for (const ch of chans) {
      this.drop(ch);
      this.send(ch.conn, { join_ref: ch.joinRef, ref: ch.joinRef, topic: ch.topic, event: asError ? "phx_error" : "phx_close", payload: {} });
    }
    return chans.length;
  }

  presenceOf(sub: string): Record<string, Record<string, unknown>[]> {
    const out: Record<string, Record<string, unknown>[]> = {};
    for (const [key, entries] of this.presence.get(`realtime:${sub}`) ?? []) out[key] = entries.map((e) => e.meta);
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
      if (frame) this.handle(conn, frame, apikey);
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

  private handle(conn: Conn, frame: Frame, apikey: string): void {
    if (frame.topic === "phoenix" && frame.event === "heartbeat") {
      this.reply(conn, frame, "ok");
      return;
    }
    if (frame.event === "phx_join") {
      this.join(conn, frame, apikey);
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
        this.updateToken(ch, frame, payload.access_token);
        return;
      case "presence":
        this.onPresence(ch, frame, payload);
        return;
      case "broadcast":
        this.onBroadcast(ch, frame, payload);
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

  private mayListen(sub: string, caller: Caller): boolean {
    const m = ROOM_TOPIC.exec(sub);
    if (!m) return true;
    return caller.role === "service_role" || this.db.isMember(m[2], caller.userId);
  }

  private join(conn: Conn, frame: Frame, apikey: string): void {
    const payload = (frame.payload ?? {}) as Record<string, unknown>;
    const config = (payload.config ?? {}) as Record<string, unknown>;
    const auth = this.check(typeof payload.access_token === "string" ? payload.access_token : apikey);
    if (!auth.ok) {
      this.reply(conn, frame, "error", { reason: auth.reason });
      return;
    }
    const sub = frame.topic.replace(/^realtime:/, "");
    const isPrivate = config.private === true;
    const denied = `Unauthorized: You do not have permissions to read from this Channel topic: ${sub}`;
    if (ROOM_TOPIC.test(sub) && (!isPrivate || !this.mayListen(sub, auth.caller) || auth.caller.role === "anon")) {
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
      const columns = SCHEMA[table];
      if (schema !== "public" || !columns || !FOLLOWED_TABLES.has(table) || !["*", "INSERT", "UPDATE", "DELETE"].includes(event)) {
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
      this.send(conn, { join_ref: ch.joinRef, ref: null, topic: ch.topic, event: "presence_state", payload: this.presenceState(ch.topic) });
    }
  }

  private updateToken(ch: Channel, frame: Frame, token: unknown): void {
    const auth = this.check(token);
    if (auth.ok && auth.caller.userId === ch.caller.userId && this.mayListen(ch.sub, auth.caller)) {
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

  private presenceDiff(topic: string, joins: Record<string, PresenceEntry[]>, leaves: Record<string, PresenceEntry[]>): void {
    const shape = (m: Record<string, PresenceEntry[]>) =>
      Object.fromEntries(Object.entries(m).map(([k, es]) => [k, { metas: es.map((e) => ({ ...e.meta, phx_ref: e.ref })) }]));
    const payload = { joins: shape(joins), leaves: shape(leaves) };
    for (const conn of this.conns) {
      const ch = conn.channels.get(topic);
      if (ch) this.send(conn, { join_ref: ch.joinRef, ref: null, topic, event: "presence_diff", payload });
    }
  }

  private untrack(ch: Channel): PresenceEntry | null {
    const byKey = this.presence.get(ch.topic);
    const entries = byKey?.get(ch.presenceKey);
    if (!byKey || !entries) return null;
    const at = entries.findIndex((e) => e.channel === ch);
    if (at < 0) return null;
    const [gone] = entries.splice(at, 1);
    if (entries.length === 0) byKey.delete(ch.presenceKey);
    if (byKey.size === 0) this.presence.delete(ch.topic);
    return gone ?? null;
  }

  private onPresence(ch: Channel, frame: Frame, payload: Record<string, unknown>): void {
    if (payload.event === "untrack") {
      const gone = this.untrack(ch);
      if (gone) this.presenceDiff(ch.topic, {}, { [ch.presenceKey]: [gone] });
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
    if (ch.isPrivate || ROOM_TOPIC.test(ch.sub)) {
      const uid = ch.caller.userId;
      const owns = uid !== null && ch.presenceKey === uid && (meta.user_id === undefined || meta.user_id === uid);
      if (!owns) {
        this.reply(ch.conn, frame, "error", { reason: "Unauthorized: presence may only be tracked under your own user id" });
        return;
      }
    }
    const gone = this.untrack(ch);
    const entry: PresenceEntry = { ref: String(this.nextPresenceRef++), meta, channel: ch };
    let byKey = this.presence.get(ch.topic);
    if (!byKey) this.presence.set(ch.topic, (byKey = new Map()));
    const list = byKey.get(ch.presenceKey) ?? [];
    list.push(entry);
    byKey.set(ch.presenceKey, list);
    this.reply(ch.conn, frame, "ok");
    this.presenceDiff(ch.topic, { [ch.presenceKey]: [entry] }, gone ? { [ch.presenceKey]: [gone] } : {});
  }

  private onBroadcast(ch: Channel, frame: Frame, payload: Record<string, unknown>): void {
    if (ROOM_TOPIC.test(ch.sub)) {
      // Only the service speaks on room and play topics (plays go through send_play).
      this.reply(ch.conn, frame, "error", { reason: "Unauthorized: You do not have permissions to write to this Channel topic" });
      return;
    }
    const body = { type: "broadcast", event: payload.event, payload: payload.payload };
    for (const other of this.channelsOn(ch.sub)) {
      if (other === ch && !ch.self) continue;
      this.send(other.conn, { join_ref: null, ref: null, topic: other.topic, event: "broadcast", payload: body });
    }
    this.reply(ch.conn, frame, "ok");
  }

  private drop(ch: Channel): void {
    if (ch.conn.channels.get(ch.topic) === ch) ch.conn.channels.delete(ch.topic);
    const gone = this.untrack(ch);
    if (gone) this.presenceDiff(ch.topic, {}, { [ch.presenceKey]: [gone] });
  }

  private onChange(change: Change): void {
    const row = (change.type === "DELETE" ? change.old_record : change.record) as Row;
    const columns = SCHEMA[change.table] ?? {};
    for (const conn of this.conns) {
      for (const ch of conn.channels.values()) {
        const ids = ch.bindings
          .filter(
            (b) =>
              b.table === change.table &&
              (b.event === "*" || b.event === change.type) &&
              b.filters.every((f) => matches(columns, row, f)),
          )
          .map((b) => b.id);
        if (ids.length === 0) continue;
        if (!this.mayListen(ch.sub, ch.caller) || !canSee(this.db, change.table, row, ch.caller)) continue;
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
              commit_timestamp: change.commit_timestamp,
              type: change.type,
              columns: Object.entries(columns).map(([name, type]) => ({ name, type })),
              record: change.record ?? {},
              ...(change.old_record ? { old_record: change.old_record } : {}),
              errors: null,
            },
          },
        });
      }
    }
  }
}
