import type { IncomingMessage, ServerResponse } from "node:http";
import type { Backend } from "./context.js";
import { bearerToken, readBody, sendJson } from "./http.js";

// /functions/v1/<name>. "delete-account" removes the caller's account and
// everything that names them; a function this service does not run answers
// the platform's "not found".

export async function handleFunctions(b: Backend, req: IncomingMessage, res: ServerResponse, name: string): Promise<void> {
  await readBody(req);
  if (name !== "delete-account") {
    return sendJson(res, 404, { code: "NOT_FOUND", message: "Requested function was not found" });
  }
  if (req.method !== "POST") return sendJson(res, 405, { error: "method_not_allowed", message: "Use POST" });
  const token = bearerToken(req);
  const check = token ? b.keys.caller(token) : null;
  if (!check || !check.ok || check.caller.userId === null) {
    return sendJson(res, 401, { error: "not_authenticated", message: "Sign in first" });
  }
  deleteAccount(b, check.caller.userId);
  sendJson(res, 200, { ok: true });
}

export function deleteAccount(b: Backend, userId: string): void {
  const { store, db } = b;
  for (const v of db.openVisitsOf(userId)) db.endVisit(v);
  for (const m of db.roomsOf(userId)) {
    store.remove("room_members", m);
    b.realtime.broadcast(`room:${m.room_id}`, "member_left", { user_id: userId });
  }
  for (const n of store.filter("notifications", (x) => x.user_id === userId)) store.remove("notifications", n);
  const profile = db.profile(userId);
  if (profile) store.remove("profiles", profile);
  b.auth.deleteUser(userId);
}
