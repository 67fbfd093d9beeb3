import type { IncomingMessage, ServerResponse } from "node:http";
import type { Backend } from "../context.js";
import { bearerToken, headerText, readJson, sendEmpty, sendJson } from "../http.js";
import type { Caller } from "../keys.js";
import { PgError } from "../pgerror.js";
import { Call, type Registry } from "../rpc/registry.js";
import { SCHEMA } from "../store/schema.js";
import { canSee, REST_TABLES } from "../store/visibility.js";
import { applyQuery, parseQuery } from "./query.js";

// /rest/v1: table reads with row-level visibility and /rest/v1/rpc/<name>.

function pgFail(res: ServerResponse, e: PgError): void {
  sendJson(res, e.status, e.body());
}

/** The role behind the request: the bearer token when there is one, else the API key itself. */
function callerOf(b: Backend, req: IncomingMessage, apikey: string): Caller {
  const token = bearerToken(req) ?? apikey;
  const check = b.keys.caller(token);
  if (check.ok) return check.caller;
  if (check.reason === "expired") throw new PgError("JWT expired", "PGRST303", 401);
  throw new PgError("JWT could not be decoded or verified", "PGRST301", 401);
}

export async function handleRest(
  b: Backend,
  registry: Registry,
  req: IncomingMessage,
  res: ServerResponse,
  path: string,
  url: URL,
  apikey: string,
): Promise<void> {
  try {
    const caller = callerOf(b, req, apikey);
    const rpc = /^\/rpc\/([A-Za-z0-9_]+)$/.exec(path);
    if (rpc) return await callProcedure(b, registry, req, res, rpc[1]!, url, caller);
    const table = /^\/([A-Za-z0-9_]+)$/.exec(path)?.[1];
    if (!table) throw new PgError("Not found", "PGRST125", 404);
    return readTable(b, req, res, table, url, caller);
  } catch (e) {
    if (e instanceof PgError) return pgFail(res, e);
    if (e instanceof SyntaxError) return pgFail(res, new PgError("Empty or invalid json", "PGRST102", 400));
    throw e;
  }
}

function readTable(b: Backend, req: IncomingMessage, res: ServerResponse, table: string, url: URL, caller: Caller): void {
  const schema = SCHEMA[table];
  if (!schema || !REST_TABLES.has(table)) {
    throw new PgError(`Could not find the table 'public.${table}' in the schema cache`, "PGRST205", 404);
  }
  const method = req.method ?? "GET";
  if (method !== "GET" && method !== "HEAD") {
    throw new PgError(`permission denied for table ${table}`, "42501", caller.role === "anon" ? 401 : 403);
  }
  const query = parseQuery(table, schema, url.searchParams);
  const visible = b.store.rows(table).filter((r) => canSee(b.db, table, r, caller));
  const rows = applyQuery(schema, visible, query);
  const range = rows.length === 0 ? "*/*" : `${query.offset}-${query.offset + rows.length - 1}/*`;
  const accept = headerText(req, "accept") ?? "";
  if (accept.includes("application/vnd.pgrst.object+json")) {
    if (rows.length !== 1) {
      throw new PgError("Cannot coerce the result to a single JSON object", "PGRST116", 406, `The result contains ${rows.length} rows`);
    }
    return sendJson(res, 200, rows[0], { "Content-Range": range });
  }
  if (method === "HEAD") return sendEmpty(res, 200, { "Content-Range": range });
  sendJson(res, 200, rows, { "Content-Range": range });
}

function missingFunction(name: string, argNames: string[]): PgError {
  const list = argNames.join(", ");
  return new PgError(
    `Could not find the function public.${name}${argNames.length ? `(${list})` : " without parameters"} in the schema cache`,
    "PGRST202",
    404,
    `Searched for the function public.${name}${argNames.length ? ` with parameters ${list}` : " without parameters"} or with a single unnamed json/jsonb parameter, but no matches were found in the schema cache.`,
  );
}

async function callProcedure(
  b: Backend,
  registry: Registry,
  req: IncomingMessage,
  res: ServerResponse,
  name: string,
  url: URL,
  caller: Caller,
): Promise<void> {
  let args: Record<string, unknown> = {};
  if (req.method === "POST") {
    const body = await readJson(req);
    if (body !== undefined) {
      if (!body || typeof body !== "object" || Array.isArray(body)) throw new PgError("Empty or invalid json", "PGRST102", 400);
      args = body as Record<string, unknown>;
    }
  } else if (req.method === "GET" || req.method === "HEAD") {
    for (const [k, v] of url.searchParams) args[k] = v;
  } else {
    throw new PgError("Unsupported HTTP method", "PGRST117", 405);
  }
  const names = Object.keys(args).sort();
  const proc = registry.procedures.get(name);
  if (!proc || names.some((n) => !proc.params.has(n)) || [...proc.required].some((n) => !(n in args))) {
    throw missingFunction(name, names);
  }
  const fault = b.faults.get(name);
  if (fault) {
    if (fault.times !== undefined) {
      fault.times -= 1;
      if (fault.times <= 0) b.faults.delete(name);
    }
    if (fault.delayMs) await new Promise((r) => setTimeout(r, fault.delayMs));
    if (fault.error) {
      const e = fault.error;
      throw new PgError(e.message, e.code ?? "P0001", e.status ?? 400, e.details ?? null, e.hint ?? null);
    }
  }
  const result = await proc.run(new Call(b, caller, args));
  if (result === undefined) return sendEmpty(res, 204);
  sendJson(res, 200, result);
}
