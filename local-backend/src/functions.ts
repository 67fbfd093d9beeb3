import { existsSync } from "node:fs";
import type { IncomingMessage, ServerResponse } from "node:http";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import type { Backend } from "./context.js";
import { SUPABASE_DIR } from "./db/setup.js";
import { corsHeaders, readBody, sendJson } from "./http.js";

// /functions/v1/<name>: the project's functions under
// supabase/functions/<name>/handler.js, run with the platform's Request and
// Response; a function the project does not have answers the platform's
// "not found".

type Handler = (req: Request, env: { url: string; anonKey: string; serviceKey: string }) => Promise<Response>;

const loaded = new Map<string, Promise<Handler>>();

function handlerOf(name: string): Promise<Handler> | null {
  const file = join(SUPABASE_DIR, "functions", name, "handler.js");
  if (!existsSync(file)) return null;
  let h = loaded.get(file);
  if (!h) loaded.set(file, (h = import(pathToFileURL(file).href).then((m: { handle: Handler }) => m.handle)));
  return h;
}

export async function handleFunctions(b: Backend, req: IncomingMessage, res: ServerResponse, name: string): Promise<void> {
  const body = await readBody(req);
  const handler = handlerOf(name);
  if (!handler) return sendJson(res, 404, { code: "NOT_FOUND", message: "Requested function was not found" });
  const headers = new Headers();
  for (const [k, v] of Object.entries(req.headers)) if (typeof v === "string") headers.set(k, v);
  const method = req.method ?? "GET";
  const request = new Request(`${b.baseUrl}${req.url ?? "/"}`, { method, headers, body: method === "GET" || method === "HEAD" ? undefined : body });
  const answer = await (await handler)(request, { url: b.baseUrl, anonKey: b.settings.anonKey, serviceKey: b.settings.serviceKey });
  const out = Buffer.from(await answer.arrayBuffer());
  res.writeHead(answer.status, { ...corsHeaders(), ...Object.fromEntries(answer.headers), "Content-Length": out.length });
  res.end(out);
}
