// Deletes the caller's account. Every rule is the database's
// (public.delete_account, called with the caller's own token); this handler
// only checks that someone signed in is asking.
//
// The hosted runtime calls it from index.ts; the local backend imports it
// directly. It needs nothing but the platform's fetch.

/**
 * @param {Request} req
 * @param {{ url: string, anonKey: string }} env the project's address and public key
 * @returns {Promise<Response>}
 */
export async function handle(req, env) {
  const json = (status, body) => new Response(JSON.stringify(body), { status, headers: { "content-type": "application/json" } });
  if (req.method === "OPTIONS") return new Response(null, { status: 204 });
  if (req.method !== "POST") return json(405, { error: "method_not_allowed", message: "Use POST" });
  const authorization = req.headers.get("authorization") ?? "";
  if (!/^Bearer\s+\S+/i.test(authorization)) return json(401, { error: "not_authenticated", message: "Sign in first" });
  const answer = await fetch(`${env.url}/rest/v1/rpc/delete_account`, {
    method: "POST",
    headers: { apikey: env.anonKey, authorization, "content-type": "application/json" },
    body: "{}",
  });
  if (answer.status === 401 || answer.status === 403) return json(401, { error: "not_authenticated", message: "Sign in first" });
  if (!answer.ok) return json(500, { error: "delete_failed", message: "The account could not be deleted" });
  return json(200, { ok: true });
}
