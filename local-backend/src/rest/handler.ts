import type { IncomingMessage, ServerResponse } from "node:http";
import type { Backend } from "../context.js";
import type { Table } from "../db/catalog.js";
import type { Sql } from "../db/database.js";
import { bearerToken, headerText, readJson, sendEmpty, sendJson } from "../http.js";
import type { Caller } from "../keys.js";
import { PgError, pgErrorOf } from "../pgerror.js";
import { filterSql, parseFilter, parseQuery, selectSql, type Filter, type TableSchema } from "./query.js";
import { callProcedure } from "./rpc.js";

// /rest/v1: table reads and writes and /rest/v1/rpc/<name>, each as SQL in
// a transaction of the caller's role; the database's grants and policies
// decide what they see and change.

/** The role behind the request: the bearer token when there is one, else the API key itself. */
export function callerOf(b: Backend, req: IncomingMessage, apikey: string): Caller {
  const token = bearerToken(req) ?? apikey;
  const check = b.keys.caller(token);
  if (check.ok) return check.caller;
  if (check.reason === "expired") throw new PgError("JWT expired", "PGRST303", 401);
  throw new PgError("JWT could not be decoded or verified", "PGRST301", 401);
}

export async function handleRest(b: Backend, req: IncomingMessage, res: ServerResponse, path: string, url: URL, apikey: string): Promise<void> {
  let caller: Caller | null = null;
  try {
    caller = callerOf(b, req, apikey);
    const rpc = /^\/rpc\/([A-Za-z0-9_]+)$/.exec(path);
    if (rpc) return await callProcedure(b, req, res, rpc[1]!, url, caller);
    const table = /^\/([A-Za-z0-9_]+)$/.exec(path)?.[1];
    if (!table) throw new PgError("Not found", "PGRST125", 404);
    return await tableRequest(b, req, res, table, url, caller);
  } catch (e) {
    if (e instanceof SyntaxError) return pgFail(res, new PgError("Empty or invalid json", "PGRST102", 400));
    const pg = e instanceof PgError ? e : pgErrorOf(e, caller?.role ?? "anon");
    if (pg) return pgFail(res, pg);
    throw e;
  }
}

function pgFail(res: ServerResponse, e: PgError): void {
  sendJson(res, e.status, e.body());
}

function tableOf(b: Backend, name: string): Table {
  const t = b.catalog.tables.get(name);
  if (!t) throw new PgError(`Could not find the table 'public.${name}' in the schema cache`, "PGRST205", 404);
  return t;
}

export function schemaOf(t: Table): TableSchema {
  return Object.fromEntries([...t.columns.values()].map((c) => [c.name, c.type]));
}

async function tableRequest(b: Backend, req: IncomingMessage, res: ServerResponse, name: string, url: URL, caller: Caller): Promise<void> {
  const table = tableOf(b, name);
  const schema = schemaOf(table);
  const method = req.method ?? "GET";
  if (method === "GET" || method === "HEAD") return readTable(b, req, res, name, schema, url, caller);
  const representation = (headerText(req, "prefer") ?? "").includes("return=representation");
  let rows: unknown[];
  if (method === "POST") {
    const body = await readJson(req);
    const list = Array.isArray(body) ? body : [body];
    if (list.some((r) => !r || typeof r !== "object" || Array.isArray(r))) throw new PgError("Empty or invalid json", "PGRST102", 400);
    rows = await b.sql.asCaller(caller, (sql) => insertRows(sql, table, list as Record<string, unknown>[]));
  } else if (method === "PATCH") {
    const body = await readJson(req);
    if (!body || typeof body !== "object" || Array.isArray(body)) throw new PgError("Empty or invalid json", "PGRST102", 400);
    rows = await b.sql.asCaller(caller, (sql) => updateRows(sql, table, filtersOf(name, schema, url), body as Record<string, unknown>));
  } else if (method === "DELETE") {
    rows = await b.sql.asCaller(caller, (sql) => deleteRows(sql, table, filtersOf(name, schema, url)));
  } else {
    throw new PgError("Unsupported HTTP method", "PGRST117", 405);
  }
  if (representation) return sendJson(res, method === "POST" ? 201 : 200, rows);
  sendEmpty(res, method === "POST" ? 201 : 204);
}

async function readTable(b: Backend, req: IncomingMessage, res: ServerResponse, name: string, schema: TableSchema, url: URL, caller: Caller): Promise<void> {
  const query = parseQuery(name, schema, url.searchParams);
  const { text, params } = selectSql(name, schema, query);
  const [{ rows }] = (await b.sql.asCaller(caller, (sql) => sql.query<{ rows: unknown[] }>(text, params))) as [{ rows: unknown[] }];
  const range = rows.length === 0 ? "*/*" : `${query.offset}-${query.offset + rows.length - 1}/*`;
  const accept = headerText(req, "accept") ?? "";
  if (accept.includes("application/vnd.pgrst.object+json")) {
    if (rows.length !== 1) {
      throw new PgError("Cannot coerce the result to a single JSON object", "PGRST116", 406, `The result contains ${rows.length} rows`);
    }
    return sendJson(res, 200, rows[0], { "Content-Range": range });
  }
  if (req.method === "HEAD") return sendEmpty(res, 200, { "Content-Range": range });
  sendJson(res, 200, rows, { "Content-Range": range });
}

function filtersOf(name: string, schema: TableSchema, url: URL): Filter[] {
  const filters: Filter[] = [];
  for (const [key, value] of url.searchParams) {
    if (["select", "order", "limit", "offset", "columns", "on_conflict"].includes(key)) continue;
    filters.push(parseFilter(name, schema, key, value));
  }
  return filters;
}

function columnList(table: Table, keys: string[]): string {
  return keys
    .map((k) => {
      const c = table.columns.get(k);
      if (!c) throw new PgError(`column ${table.name}.${k} does not exist`, "42703", 400);
      return `"${k}" ${c.type}`;
    })
    .join(", ");
}

/** Inserts rows given as JSON objects, each column as given and the rest at their defaults. */
export async function insertRows(sql: Sql, table: Table, rows: Record<string, unknown>[]): Promise<unknown[]> {
  const out: unknown[] = [];
  for (const row of rows) {
    const keys = Object.keys(row);
    const names = keys.map((k) => `"${k}"`).join(", ");
    const text =
      keys.length === 0
        ? `insert into public."${table.name}" default values returning to_jsonb("${table.name}".*) as row`
        : `insert into public."${table.name}" (${names}) select ${names} from jsonb_to_record($1::jsonb) as x(${columnList(table, keys)}) returning to_jsonb("${table.name}".*) as row`;
    const [inserted] = await sql.query<{ row: unknown }>(text, keys.length === 0 ? [] : [JSON.stringify(row)]);
    out.push(inserted!.row);
  }
  return out;
}

async function updateRows(sql: Sql, table: Table, filters: Filter[], patch: Record<string, unknown>): Promise<unknown[]> {
  const keys = Object.keys(patch);
  if (keys.length === 0) return [];
  const params: unknown[] = [JSON.stringify(patch)];
  const where = filters.map((f) => `(${filterSql(schemaOf(table), f, params)})`).join(" and ") || "true";
  const sets = keys.map((k) => `"${k}" = x."${k}"`).join(", ");
  const rows = await sql.query<{ row: unknown }>(
    `update public."${table.name}" set ${sets} from jsonb_to_record($1::jsonb) as x(${columnList(table, keys)}) where ${where} returning to_jsonb("${table.name}".*) as row`,
    params,
  );
  return rows.map((r) => r.row);
}

async function deleteRows(sql: Sql, table: Table, filters: Filter[]): Promise<unknown[]> {
  const params: unknown[] = [];
  const where = filters.map((f) => `(${filterSql(schemaOf(table), f, params)})`).join(" and ") || "true";
  const rows = await sql.query<{ row: unknown }>(`delete from public."${table.name}" where ${where} returning to_jsonb("${table.name}".*) as row`, params);
  return rows.map((r) => r.row);
}
