import type { IncomingMessage, ServerResponse } from "node:http";
import type { Backend, IdpAnswer } from "./context.js";
import { readJson, sendJson } from "./http.js";
import { normaliseEmail } from "./auth/users.js";
import { isDbError } from "./db/database.js";
import { insertRows } from "./rest/handler.js";

// /__test: the levers end-to-end tests pull. It exists only in test mode.

function object(v: unknown): Record<string, unknown> {
  return v && typeof v === "object" && !Array.isArray(v) ? (v as Record<string, unknown>) : {};
}

export async function handleControl(b: Backend, req: IncomingMessage, res: ServerResponse, path: string, url: URL): Promise<void> {
  const method = req.method ?? "GET";
  const bad = (message: string) => sendJson(res, 400, { error: message });

  if (path === "/email-code" && method === "GET") {
    const email = normaliseEmail(url.searchParams.get("email"));
    const code = email ? b.auth.lastCode(email) : undefined;
    if (!code) return sendJson(res, 404, { error: "no code was sent to that address" });
    const link = code.link_token ? `${b.baseUrl}/auth/v1/verify?type=email_change&token=${code.link_token}` : null;
    return sendJson(res, 200, { email: code.email, code: code.code || null, purpose: code.purpose, link, sent_at: b.clock.iso(code.sent_at_ms) });
  }

  if (path === "/faults" && method === "POST") {
    const body = object(await readJson(req));
    const name = body.procedure;
    if (typeof name !== "string" || name === "") return bad("procedure is required");
    const error = body.error === undefined ? undefined : object(body.error);
    if (error && typeof error.message !== "string") return bad("error.message is required");
    const delayMs = body.delayMs === undefined ? undefined : Number(body.delayMs);
    if (delayMs !== undefined && (!Number.isFinite(delayMs) || delayMs < 0)) return bad("delayMs must be a non-negative number");
    const times = body.times === undefined ? undefined : Number(body.times);
    if (times !== undefined && (!Number.isInteger(times) || times < 1)) return bad("times must be a positive whole number");
    if (!error && delayMs === undefined) return bad("give an error, a delay or both");
    b.faults.set(name, { error: error as never, delayMs, times });
    return sendJson(res, 200, { ok: true });
  }

  if (path === "/faults" && method === "DELETE") {
    const name = url.searchParams.get("procedure");
    if (name) b.faults.delete(name);
    else b.faults.clear();
    return sendJson(res, 200, { ok: true });
  }

  if (path === "/channels/close" && method === "POST") {
    const body = object(await readJson(req));
    if (typeof body.topic !== "string" || body.topic === "") return bad("topic is required");
    const topic = body.topic.replace(/^realtime:/, "");
    const holdMs = body.holdMs === undefined ? undefined : Number(body.holdMs);
    if (holdMs !== undefined && (!Number.isFinite(holdMs) || holdMs < 0)) return bad("holdMs must be a non-negative number");
    return sendJson(res, 200, { closed: b.realtime.closeChannels(topic, body.error === true, body.hold === true, holdMs) });
  }

  if (path === "/channels/open" && method === "POST") {
    const body = object(await readJson(req));
    if (typeof body.topic !== "string" || body.topic === "") return bad("topic is required");
    b.realtime.openChannels(body.topic.replace(/^realtime:/, ""));
    return sendJson(res, 200, { ok: true });
  }

  if (path === "/rows" && method === "POST") {
    const body = object(await readJson(req));
    const table = typeof body.table === "string" ? b.catalog.tables.get(body.table) : undefined;
    if (!table) return bad("unknown table");
    if (!Array.isArray(body.rows)) return bad("rows must be a list");
    const list = body.rows.map(object);
    try {
      // As the service's own key would: past every policy, with the row changes going out as usual.
      const rows = await b.sql.asCaller(b.keys.serviceCaller(), (sql) => insertRows(sql, table, list));
      return sendJson(res, 200, { rows });
    } catch (e) {
      if (isDbError(e)) return bad(e.message);
      return bad((e as Error).message);
    }
  }

  if (path === "/clock" && method === "POST") {
    const body = object(await readJson(req));
    const advance = Number(body.advanceMs);
    if (!Number.isFinite(advance) || advance < 0) return bad("advanceMs must be a non-negative number");
    // The database reads the same clock (app.now()) in every later transaction.
    b.clock.advance(advance);
    b.realtime.sweepNow();
    return sendJson(res, 200, { now: b.clock.iso() });
  }

  if (path === "/identity" && method === "POST") {
    const body = object(await readJson(req));
    const provider = body.provider;
    if (provider !== "apple" && provider !== "google") return bad("provider must be apple or google");
    let answer: IdpAnswer;
    if (typeof body.error === "string") answer = { error: body.error, description: typeof body.description === "string" ? body.description : undefined };
    else if (typeof body.email === "string") answer = { email: body.email };
    else return bad("give an email or an error");
    b.idpAnswers.set(provider, [...(b.idpAnswers.get(provider) ?? []), answer]);
    return sendJson(res, 200, { ok: true });
  }

  if (path === "/auth" && method === "POST") {
    const body = object(await readJson(req));
    for (const key of ["accessTokenSeconds", "refreshTokenReuseSeconds", "emailCodeSeconds", "emailCodeResendSeconds"] as const) {
      if (body[key] === undefined) continue;
      const n = Number(body[key]);
      if (!Number.isFinite(n) || n < 0) return bad(`${key} must be a non-negative number`);
      b.settings[key] = n;
    }
    return sendJson(res, 200, { ok: true });
  }

  sendJson(res, 404, { error: "no such control" });
}
