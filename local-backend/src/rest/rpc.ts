import type { IncomingMessage, ServerResponse } from "node:http";
import type { Backend } from "../context.js";
import type { Procedure } from "../db/catalog.js";
import { readJson, sendEmpty, sendJson } from "../http.js";
import type { Caller } from "../keys.js";
import { PgError } from "../pgerror.js";

// /rest/v1/rpc/<name>: one handler for every function of the public schema.
// A call names its arguments; as in PostgREST, it matches the function whose
// named parameters take exactly those (the others having defaults).

function missingFunction(name: string, argNames: string[]): PgError {
  const list = argNames.join(", ");
  return new PgError(
    `Could not find the function public.${name}${argNames.length ? `(${list})` : " without parameters"} in the schema cache`,
    "PGRST202",
    404,
    `Searched for the function public.${name}${argNames.length ? ` with parameters ${list}` : " without parameters"} or with a single unnamed json/jsonb parameter, but no matches were found in the schema cache.`,
  );
}

function matching(candidates: Procedure[] | undefined, names: string[]): Procedure | undefined {
  return candidates?.find(
    (p) => names.every((n) => p.params.some((q) => q.name === n)) && p.params.every((q) => q.hasDefault || names.includes(q.name)),
  );
}

/** The call as SQL: arguments read from one JSON parameter, converted to each parameter's type. */
function callSql(proc: Procedure, names: string[]): string {
  const args = proc.params
    .filter((p) => names.includes(p.name))
    .map((p) => {
      const value = p.type === "jsonb" || p.type === "json" ? `nullif($1::jsonb -> '${p.name}', 'null'::jsonb)::${p.type}` : `($1::jsonb ->> '${p.name}')::${p.type}`;
      return `"${p.name}" => ${value}`;
    })
    .join(", ");
  const call = `public."${proc.name}"(${args})`;
  if (proc.returns === "void") return `select ${call}`;
  if (proc.returnsSet) return `select coalesce(jsonb_agg(to_jsonb(r)), '[]'::jsonb) as result from ${call} r`;
  return `select to_jsonb(${call}) as result`;
}

export async function callProcedure(b: Backend, req: IncomingMessage, res: ServerResponse, name: string, url: URL, caller: Caller): Promise<void> {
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
  const proc = matching(b.catalog.procedures.get(name), names);
  if (!proc) throw missingFunction(name, names);
  await applyFault(b, name);
  const text = callSql(proc, names);
  const rows = await b.sql.asCaller(caller, (sql) => sql.query<{ result?: unknown }>(text, names.length > 0 ? [JSON.stringify(args)] : []));
  if (proc.returns === "void") return sendEmpty(res, 204);
  sendJson(res, 200, rows[0]?.result ?? null);
}

/** Test-only: a named call made to wait and/or fail, in the gateway, before the database is asked. */
async function applyFault(b: Backend, name: string): Promise<void> {
  const fault = b.faults.get(name);
  if (!fault) return;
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
