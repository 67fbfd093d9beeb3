import { randomUUID } from "node:crypto";
import type { IncomingMessage, ServerResponse } from "node:http";
import type { Backend } from "../context.js";
import { bearerToken, escapeHtml, readBody, readJson, redirect, sendEmpty, sendHtml, sendJson } from "../http.js";
import { AuthFailure, normaliseEmail, type User } from "./users.js";

// The sign-in service under /auth/v1, answering the official client's calls.

const API_VERSION = { "X-Supabase-Api-Version": "2024-01-01" };
const PROVIDERS = new Set(["apple", "google"]);

type Pending = { provider: string; redirectTo: string; challenge: string; method: string; linkUserId: string | null };
const pendingAuthorize = new WeakMap<Backend, Map<string, Pending>>();

function fail(res: ServerResponse, e: AuthFailure): void {
  sendJson(res, e.status, { code: e.code, error_code: e.code, msg: e.message, message: e.message }, API_VERSION);
}

function ok(res: ServerResponse, body: unknown): void {
  sendJson(res, 200, body, API_VERSION);
}

function object(value: unknown): Record<string, unknown> {
  return value && typeof value === "object" && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
}

/** The signed-in account behind the bearer token, as the service checks it for /user and /logout. */
async function currentUser(b: Backend, req: IncomingMessage): Promise<{ user: User; sessionId: string | null }> {
  const token = bearerToken(req);
  const check = token ? b.keys.caller(token) : null;
  if (!check || !check.ok) {
    const expired = check && !check.ok && check.reason === "expired";
    throw new AuthFailure(403, "bad_jwt", expired ? "invalid JWT: unable to parse or verify signature, token has invalid claims: token is expired" : "invalid JWT: unable to parse or verify signature");
  }
  const { caller } = check;
  if (caller.role !== "authenticated" || !caller.userId) throw new AuthFailure(403, "no_authorization", "This endpoint requires a valid user token");
  const user = await b.auth.userById(caller.userId);
  if (!user) throw new AuthFailure(403, "user_not_found", "User from sub claim in JWT does not exist");
  if (!b.auth.hasSession(caller.sessionId)) throw new AuthFailure(403, "session_not_found", "Session from session_id claim in JWT does not exist");
  return { user, sessionId: caller.sessionId };
}

/** Only loopback addresses and the site itself may receive a sign-in redirect. */
export function allowedRedirect(b: Backend, target: string | null): string {
  if (target) {
    try {
      const u = new URL(target);
      const loopback = u.protocol === "http:" && (u.hostname === "127.0.0.1" || u.hostname === "localhost");
      if (loopback || target.startsWith(b.settings.siteUrl)) return target;
    } catch {
      // fall through to the site
    }
  }
  return b.settings.siteUrl;
}

function withQuery(target: string, params: Record<string, string>): string {
  const u = new URL(target);
  for (const [k, v] of Object.entries(params)) u.searchParams.set(k, v);
  return u.toString();
}

function announceCode(b: Backend, email: string, code: string, link: string | null): void {
  if (b.testMode) return;
  b.log(`e-mail code for ${email}: ${code}`);
  if (link) b.log(`confirmation link for ${email}: ${link}`);
}

/** A new account starts with the one identity it signed in with, as the hosted service makes it. */
async function findOrCreate(b: Backend, email: string, provider = "email"): Promise<User> {
  return (await b.auth.userByEmail(email)) ?? (await b.auth.createUser(email, { provider }));
}

export async function handleAuth(b: Backend, req: IncomingMessage, res: ServerResponse, path: string, url: URL): Promise<void> {
  try {
    await route(b, req, res, path, url);
  } catch (e) {
    if (e instanceof AuthFailure) return fail(res, e);
    if (e instanceof SyntaxError) return fail(res, new AuthFailure(400, "bad_json", "Could not parse request body as JSON"));
    throw e;
  }
}

async function route(b: Backend, req: IncomingMessage, res: ServerResponse, path: string, url: URL): Promise<void> {
  const method = req.method ?? "GET";
  if (path === "/health" && method === "GET") return ok(res, { version: "local", name: "GoTrue", description: "local backend" });
  if (path === "/settings" && method === "GET") {
    return ok(res, { external: { email: true, apple: true, google: true }, disable_signup: false, mailer_autoconfirm: false });
  }

  if (path === "/otp" && method === "POST") {
    const body = object(await readJson(req));
    const email = normaliseEmail(body.email);
    if (!email) throw new AuthFailure(400, "validation_failed", "Unable to validate email address: invalid format");
    let user = await b.auth.userByEmail(email);
    if (!user) {
      if (body.create_user === false) throw new AuthFailure(422, "otp_disabled", "Signups not allowed for otp");
      user = await b.auth.createUser(email);
    }
    const code = b.auth.sendCode(email, "sign_in", user.id);
    announceCode(b, email, code.code, null);
    return ok(res, {});
  }

  if (path === "/verify" && method === "POST") {
    const body = object(await readJson(req));
    const type = body.type;
    const email = normaliseEmail(body.email);
    const token = typeof body.token === "string" ? body.token.trim() : "";
    if (!email || token === "") throw new AuthFailure(403, "otp_expired", "Token has expired or is invalid");
    if (type === "email" || type === "magiclink" || type === "signup") {
      const code = b.auth.takeCode({ email, code: token }, "sign_in");
      const user = await b.auth.userById(code.user_id);
      if (!user) throw new AuthFailure(403, "otp_expired", "Token has expired or is invalid");
      await b.auth.confirmEmail(user.id);
      return ok(res, await b.auth.startSession(user, "otp"));
    }
    if (type === "email_change") {
      const code = b.auth.takeCode({ email, code: token }, "email_change");
      const user = await confirmEmailChange(b, code.user_id, email);
      return ok(res, b.auth.userJson(user));
    }
    throw new AuthFailure(400, "validation_failed", "Verify requires a verification type");
  }

  if (path === "/verify" && method === "GET") {
    // The confirmation link of an e-mail change.
    const target = allowedRedirect(b, url.searchParams.get("redirect_to"));
    try {
      if (url.searchParams.get("type") !== "email_change") throw new AuthFailure(403, "otp_expired", "Token has expired or is invalid");
      const code = b.auth.takeCode({ linkToken: url.searchParams.get("token") ?? "" }, "email_change");
      await confirmEmailChange(b, code.user_id, code.email);
      return redirect(res, withQuery(target, { message: "Email change confirmed" }));
    } catch (e) {
      if (!(e instanceof AuthFailure)) throw e;
      return redirect(res, withQuery(target, { error: "access_denied", error_code: e.code, error_description: e.message }));
    }
  }

  if (path === "/token" && method === "POST") {
    const grant = url.searchParams.get("grant_type");
    const body = object(await readJson(req));
    if (grant === "password") return ok(res, await b.auth.signInWithPassword(normaliseEmail(body.email), body.password));
    if (grant === "refresh_token") return ok(res, await b.auth.refresh(body.refresh_token));
    if (grant === "pkce") return ok(res, await b.auth.exchange(body.auth_code, body.code_verifier));
    throw new AuthFailure(400, "unsupported_grant_type", "unsupported_grant_type");
  }

  if (path === "/authorize" && method === "GET") return startAuthorize(b, res, url);

  if (path === "/authorize/answer" && method === "POST") return answerAuthorize(b, req, res);

  if (path === "/user/identities/authorize" && method === "GET") {
    const { user } = await currentUser(b, req);
    const provider = url.searchParams.get("provider") ?? "";
    if (!PROVIDERS.has(provider)) throw new AuthFailure(400, "validation_failed", "Unsupported provider: provider is not enabled");
    const id = rememberAuthorize(b, url, user.id);
    return ok(res, { url: `${b.baseUrl}/auth/v1/authorize?request=${id}` });
  }

  if (path === "/user" && method === "GET") {
    const { user } = await currentUser(b, req);
    return ok(res, b.auth.userJson(user));
  }

  if (path === "/user" && method === "PUT") {
    const { user } = await currentUser(b, req);
    const body = object(await readJson(req));
    if (typeof body.password === "string") {
      if (body.password.length < 6) throw new AuthFailure(422, "weak_password", "Password should be at least 6 characters.");
      await b.auth.setPassword(user.id, body.password);
    }
    if (body.email !== undefined) {
      const email = normaliseEmail(body.email);
      if (!email) throw new AuthFailure(400, "validation_failed", "Unable to validate email address: invalid format");
      if (email !== user.email) {
        const other = await b.auth.userByEmail(email);
        if (other && other.id !== user.id) throw new AuthFailure(422, "email_exists", "A user with this email address has already been registered");
        const code = b.auth.sendCode(email, "email_change", user.id);
        await b.auth.askEmailChange(user.id, email);
        const redirectTo = allowedRedirect(b, url.searchParams.get("redirect_to"));
        const link = `${b.baseUrl}/auth/v1/verify?type=email_change&token=${code.link_token}&redirect_to=${encodeURIComponent(redirectTo)}`;
        announceCode(b, email, code.code, link);
      }
    }
    await b.auth.touch(user.id);
    return ok(res, b.auth.userJson((await b.auth.userById(user.id))!));
  }

  if (path === "/logout" && method === "POST") {
    await readBody(req);
    const scope = url.searchParams.get("scope") ?? "global";
    if (scope !== "global" && scope !== "local" && scope !== "others") throw new AuthFailure(400, "validation_failed", "invalid scope");
    const { user, sessionId } = await currentUser(b, req);
    b.auth.signOut(user.id, sessionId, scope);
    return sendEmpty(res, 204);
  }

  throw new AuthFailure(404, "not_found", "Not found");
}

async function confirmEmailChange(b: Backend, userId: string, email: string): Promise<User> {
  const user = await b.auth.userById(userId);
  if (!user || user.new_email !== email) throw new AuthFailure(403, "otp_expired", "Token has expired or is invalid");
  const other = await b.auth.userByEmail(email);
  if (other && other.id !== user.id) throw new AuthFailure(422, "email_exists", "A user with this email address has already been registered");
  if (!(await b.auth.confirmEmailChange(user.id, email))) throw new AuthFailure(403, "otp_expired", "Token has expired or is invalid");
  return (await b.auth.userById(user.id))!;
}

function pendingFor(b: Backend): Map<string, Pending> {
  let m = pendingAuthorize.get(b);
  if (!m) pendingAuthorize.set(b, (m = new Map()));
  return m;
}

function rememberAuthorize(b: Backend, url: URL, linkUserId: string | null): string {
  const id = randomUUID();
  pendingFor(b).set(id, {
    provider: url.searchParams.get("provider") ?? "",
    redirectTo: allowedRedirect(b, url.searchParams.get("redirect_to")),
    challenge: url.searchParams.get("code_challenge") ?? "",
    method: url.searchParams.get("code_challenge_method") ?? "s256",
    linkUserId,
  });
  return id;
}

/** The identity provider's page: answers at once with a queued test answer, else asks who signs in. */
async function startAuthorize(b: Backend, res: ServerResponse, url: URL): Promise<void> {
  let id = url.searchParams.get("request");
  if (!id) {
    const provider = url.searchParams.get("provider") ?? "";
    if (!PROVIDERS.has(provider)) throw new AuthFailure(400, "validation_failed", "Unsupported provider: provider is not enabled");
    if (!url.searchParams.get("code_challenge")) {
      throw new AuthFailure(400, "validation_failed", "This service only signs in with a PKCE code challenge");
    }
    id = rememberAuthorize(b, url, null);
  }
  const pending = pendingFor(b).get(id);
  if (!pending) throw new AuthFailure(404, "flow_state_not_found", "invalid flow state, no valid flow state found");
  const queue = b.idpAnswers.get(pending.provider);
  const answer = queue?.shift();
  if (answer) {
    pendingFor(b).delete(id);
    return redirect(res, await finish(b, pending, answer));
  }
  const title = pending.provider === "apple" ? "Apple" : "Google";
  sendHtml(
    res,
    200,
    `<!doctype html><html><head><meta charset="utf-8"><title>Sign in with ${title}</title></head>` +
      `<body style="font-family:system-ui,sans-serif;margin:48px"><h1>Sign in with ${title}</h1>` +
      `<p>Local identity provider: choose the account that signs in.</p>` +
      `<form method="post" action="/auth/v1/authorize/answer"><input type="hidden" name="request" value="${escapeHtml(id)}">` +
      `<label>E-mail <input type="email" name="email" required autofocus></label> ` +
      `<button type="submit" name="choice" value="continue">Continue</button> ` +
      `<button type="submit" name="choice" value="cancel" formnovalidate>Cancel</button></form></body></html>`,
  );
}

async function answerAuthorize(b: Backend, req: IncomingMessage, res: ServerResponse): Promise<void> {
  const form = new URLSearchParams((await readBody(req)).toString("utf8"));
  const id = form.get("request") ?? "";
  const pending = pendingFor(b).get(id);
  if (!pending) throw new AuthFailure(404, "flow_state_not_found", "invalid flow state, no valid flow state found");
  pendingFor(b).delete(id);
  const answer =
    form.get("choice") === "cancel" ? { error: "access_denied", description: "The user cancelled the sign-in" } : { email: form.get("email") ?? "" };
  redirect(res, await finish(b, pending, answer));
}

/** Completes an authorization: the redirect address with a code, or with the error. */
async function finish(b: Backend, p: Pending, answer: { email: string } | { error: string; description?: string }): Promise<string> {
  const failWith = (error: string, code: string, description: string) =>
    withQuery(p.redirectTo, { error, error_code: code, error_description: description });
  if ("error" in answer) return failWith(answer.error, answer.error, answer.description ?? answer.error);
  const email = normaliseEmail(answer.email);
  if (!email) return failWith("invalid_request", "validation_failed", "The identity provider gave no usable e-mail address");
  let user: User;
  if (p.linkUserId) {
    const linking = await b.auth.userById(p.linkUserId);
    if (!linking) return failWith("invalid_request", "user_not_found", "User not found");
    const owner = await b.auth.identityOwner(p.provider, email);
    if (owner && owner.id !== linking.id) {
      // The app's loopback listener passes on only a code or a bare error word, so the
      // conflict is told at the code exchange, where the client reads the message.
      const taken = new AuthFailure(422, "identity_already_exists", "Identity is already linked to another user");
      return withQuery(p.redirectTo, { code: b.auth.createFlow(linking.id, p.provider, p.challenge, p.method, taken) });
    }
    user = linking;
  } else {
    user = (await b.auth.identityOwner(p.provider, email)) ?? (await findOrCreate(b, email, p.provider));
  }
  await b.auth.addIdentity(user.id, p.provider, email);
  await b.auth.confirmEmail(user.id);
  return withQuery(p.redirectTo, { code: b.auth.createFlow(user.id, p.provider, p.challenge, p.method) });
}
