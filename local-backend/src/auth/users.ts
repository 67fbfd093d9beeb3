import { createHash, randomBytes, randomInt, randomUUID } from "node:crypto";
import type { Clock } from "../clock.js";
import type { Sql } from "../db/database.js";
import type { Runner } from "../db/session.js";
import { signJwt } from "../jwt.js";
import type { Settings } from "../settings.js";

// The sign-in service: accounts and their identities live in auth.users and
// auth.identities (the product's SQL joins them; a new account gets its
// profile from a trigger there); sessions, refresh tokens, e-mail codes and
// PKCE flows are the service's own and stay in memory.

export type Identity = { id: string; provider: string; email: string; created_at: string };
/** An account as auth.users holds it, with its identities. */
export type User = {
  id: string;
  email: string;
  has_password: boolean;
  email_confirmed_at: string | null;
  new_email: string | null;
  email_change_sent_at: string | null;
  created_at: string;
  updated_at: string;
  last_sign_in_at: string | null;
  identities: Identity[];
};
type Session = { id: string; user_id: string; created_at: string; method: string };
type RefreshToken = {
  token: string;
  session_id: string;
  parent: string | null;
  revoked_at_ms: number | null;
  created_at_ms: number;
};
export type EmailCode = {
  email: string;
  code: string;
  link_token: string;
  purpose: "sign_in" | "email_change";
  user_id: string;
  sent_at_ms: number;
  expires_at_ms: number;
};
type Flow = {
  code: string;
  challenge: string;
  method: string;
  user_id: string;
  provider: string;
  created_at_ms: number;
  /** A flow that can only fail: its exchange answers this error. */
  failure: AuthFailure | null;
};

export class AuthFailure extends Error {
  constructor(
    readonly status: number,
    readonly code: string,
    message: string,
  ) {
    super(message);
  }
}

const FLOW_LIFETIME_MS = 5 * 60 * 1000;

export function normaliseEmail(email: unknown): string | null {
  if (typeof email !== "string") return null;
  const e = email.trim().toLowerCase();
  return /^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(e) && e.length <= 254 ? e : null;
}

const USER_JSON = `jsonb_build_object(
  'id', u.id, 'email', u.email, 'has_password', u.encrypted_password is not null, 'email_confirmed_at', u.email_confirmed_at,
  'new_email', u.email_change, 'email_change_sent_at', u.email_change_sent_at, 'created_at', u.created_at,
  'updated_at', u.updated_at, 'last_sign_in_at', u.last_sign_in_at,
  'identities', coalesce((select jsonb_agg(jsonb_build_object('id', i.id, 'provider', i.provider, 'email', i.email, 'created_at', i.created_at)
                          order by i.created_at, i.id) from auth.identities i where i.user_id = u.id), '[]'::jsonb))`;

async function oneUser(sql: Sql, where: string, params: unknown[]): Promise<User | undefined> {
  const [row] = await sql.query<{ user: User }>(`select ${USER_JSON} as "user" from auth.users u where ${where}`, params);
  return row?.user;
}

export type SessionResponse = {
  access_token: string;
  token_type: "bearer";
  expires_in: number;
  expires_at: number;
  refresh_token: string;
  user: Record<string, unknown>;
};

export class AuthState {
  private readonly sessions = new Map<string, Session>();
  private readonly refreshTokens = new Map<string, RefreshToken>();
  private readonly codes = new Map<string, EmailCode>();
  private readonly flows = new Map<string, Flow>();
  issuer = "http://127.0.0.1:54321/auth/v1";

  constructor(
    private readonly settings: Settings,
    private readonly clock: Clock,
    private readonly sql: Runner,
  ) {}

  userById(id: string): Promise<User | undefined> {
    return this.sql.asOwner((sql) => oneUser(sql, "u.id = $1", [id]));
  }

  userByEmail(email: string): Promise<User | undefined> {
    return this.sql.asOwner((sql) => oneUser(sql, "u.email = $1", [email]));
  }

  createUser(email: string, opts: { password?: string; confirmed?: boolean; provider?: string } = {}): Promise<User> {
    return this.sql.asOwner(async (sql) => {
      const [row] = await sql.query<{ id: string }>(
        `insert into auth.users (email, encrypted_password, email_confirmed_at, created_at, updated_at)
         values ($1, case when $2::text is null then null else extensions.crypt($2, extensions.gen_salt('bf')) end,
                 case when $3 then app.now() end, app.now(), app.now())
         returning id`,
        [email, opts.password ?? null, opts.confirmed === true],
      );
      await this.addIdentityIn(sql, row!.id, opts.provider ?? "email", email);
      return (await oneUser(sql, "u.id = $1", [row!.id]))!;
    });
  }

  private async addIdentityIn(sql: Sql, userId: string, provider: string, email: string): Promise<void> {
    await sql.query(
      `insert into auth.identities (user_id, provider, provider_id, email, identity_data, created_at, updated_at)
       values ($1::uuid, $2::text, case when $2::text = 'email' then $1::uuid::text else $3::text end, $3::text,
               jsonb_build_object('sub', $1::uuid::text, 'email', $3::text, 'email_verified', true), app.now(), app.now())
       on conflict (provider, provider_id) do nothing`,
      [userId, provider, email],
    );
  }

  addIdentity(userId: string, provider: string, email: string): Promise<void> {
    return this.sql.asOwner((sql) => this.addIdentityIn(sql, userId, provider, email));
  }

  identityOwner(provider: string, email: string): Promise<User | undefined> {
    return this.sql.asOwner((sql) =>
      oneUser(sql, "u.id = (select user_id from auth.identities where provider = $1 and email = $2 limit 1)", [provider, email]),
    );
  }

  confirmEmail(userId: string): Promise<void> {
    return this.sql.asOwner(async (sql) => void (await sql.query("update auth.users set email_confirmed_at = coalesce(email_confirmed_at, app.now()) where id = $1", [userId])));
  }

  setPassword(userId: string, password: string): Promise<void> {
    return this.sql.asOwner(async (sql) =>
      void (await sql.query("update auth.users set encrypted_password = extensions.crypt($2, extensions.gen_salt('bf')), updated_at = app.now() where id = $1", [userId, password])),
    );
  }

  askEmailChange(userId: string, email: string): Promise<void> {
    return this.sql.asOwner(async (sql) =>
      void (await sql.query("update auth.users set email_change = $2, email_change_sent_at = app.now(), updated_at = app.now() where id = $1", [userId, email])),
    );
  }

  /** Moves the account to the new address it asked for; false when it asked for another one. */
  confirmEmailChange(userId: string, email: string): Promise<boolean> {
    return this.sql.asOwner(async (sql) => {
      const rows = await sql.query(
        `update auth.users set email = email_change, email_change = null, email_change_sent_at = null, updated_at = app.now()
         where id = $1 and email_change = $2 returning id`,
        [userId, email],
      );
      if (rows.length === 0) return false;
      await sql.query(
        "update auth.identities set email = $2::text, identity_data = identity_data || jsonb_build_object('email', $2::text) where user_id = $1 and provider = 'email'",
        [userId, email],
      );
      // An account that signed up with Apple or Google gains the e-mail sign-in once the address is confirmed.
      await this.addIdentityIn(sql, userId, "email", email);
      return true;
    });
  }

  touch(userId: string): Promise<void> {
    return this.sql.asOwner(async (sql) => void (await sql.query("update auth.users set updated_at = app.now() where id = $1", [userId])));
  }

  // ---- e-mail codes ----

  /** Makes and remembers a fresh code, unless one went to this address too recently. */
  sendCode(email: string, purpose: EmailCode["purpose"], userId: string): EmailCode {
    const now = this.clock.now();
    const last = this.codes.get(email);
    if (last && now - last.sent_at_ms < this.settings.emailCodeResendSeconds * 1000) {
      throw new AuthFailure(429, "over_email_send_rate_limit", "email rate limit exceeded");
    }
    const code: EmailCode = {
      email,
      code: String(randomInt(0, 1_000_000)).padStart(6, "0"),
      link_token: randomBytes(24).toString("base64url"),
      purpose,
      user_id: userId,
      sent_at_ms: now,
      expires_at_ms: now + this.settings.emailCodeSeconds * 1000,
    };
    this.codes.set(email, code);
    return code;
  }

  lastCode(email: string): EmailCode | undefined {
    return this.codes.get(email);
  }

  /** Takes a code (single use) if it matches; by code and address, or by the link's token. */
  takeCode(match: { email: string; code: string } | { linkToken: string }, purpose: EmailCode["purpose"]): EmailCode {
    const now = this.clock.now();
    let found: EmailCode | undefined;
    if ("linkToken" in match) {
      for (const c of this.codes.values()) if (c.link_token === match.linkToken) found = c;
    } else {
      const c = this.codes.get(match.email);
      if (c && c.code === match.code) found = c;
    }
    if (!found || found.purpose !== purpose || found.expires_at_ms <= now || found.code === "") {
      throw new AuthFailure(403, "otp_expired", "Token has expired or is invalid");
    }
    // Keep the entry (for the resend interval) but make it unusable.
    found.code = "";
    found.link_token = "";
    return found;
  }

  // ---- sessions ----

  private newRefreshToken(sessionId: string, parent: string | null): RefreshToken {
    const rt: RefreshToken = {
      token: randomBytes(18).toString("base64url"),
      session_id: sessionId,
      parent,
      revoked_at_ms: null,
      created_at_ms: this.clock.now(),
    };
    this.refreshTokens.set(rt.token, rt);
    return rt;
  }

  private accessToken(user: User, session: Session): { token: string; exp: number } {
    const iat = this.clock.nowSeconds();
    const exp = iat + this.settings.accessTokenSeconds;
    const providers = [...new Set(user.identities.map((i) => i.provider))];
    const token = signJwt(
      {
        aud: "authenticated",
        exp,
        iat,
        iss: this.issuer,
        sub: user.id,
        email: user.email,
        phone: "",
        app_metadata: { provider: providers[0] ?? "email", providers },
        user_metadata: { email: user.email, email_verified: user.email_confirmed_at !== null, sub: user.id },
        role: "authenticated",
        aal: "aal1",
        amr: [{ method: session.method, timestamp: Math.floor(Date.parse(session.created_at) / 1000) }],
        session_id: session.id,
        is_anonymous: false,
      },
      this.settings.jwtSecret,
    );
    return { token, exp };
  }

  private respond(user: User, session: Session, rt: RefreshToken): SessionResponse {
    const { token, exp } = this.accessToken(user, session);
    return {
      access_token: token,
      token_type: "bearer",
      expires_in: this.settings.accessTokenSeconds,
      expires_at: exp,
      refresh_token: rt.token,
      user: this.userJson(user),
    };
  }

  async startSession(user: User, method: string): Promise<SessionResponse> {
    const session: Session = { id: randomUUID(), user_id: user.id, created_at: this.clock.iso(), method };
    this.sessions.set(session.id, session);
    await this.sql.asOwner((sql) => sql.query("update auth.users set last_sign_in_at = $2 where id = $1", [user.id, session.created_at]));
    const signedIn = (await this.userById(user.id)) ?? user;
    return this.respond(signedIn, session, this.newRefreshToken(session.id, null));
  }

  async signInWithPassword(email: string | null, password: unknown): Promise<SessionResponse> {
    const matches =
      email !== null && typeof password === "string"
        ? await this.sql.asOwner((sql) =>
            sql.query<{ id: string }>(
              "select id from auth.users where email = $1 and encrypted_password is not null and encrypted_password = extensions.crypt($2, encrypted_password)",
              [email, password],
            ),
          )
        : [];
    const user = matches[0] ? await this.userById(matches[0].id) : undefined;
    if (!user) throw new AuthFailure(400, "invalid_credentials", "Invalid login credentials");
    return this.startSession(user, "password");
  }

  /**
   * Rotates a refresh token. A token already rotated may be used again while it is the
   * parent of the session's current token or within the reuse interval: several windows
   * sharing one stored session refresh at once and must all end up on the same session.
   */
  async refresh(token: unknown): Promise<SessionResponse> {
    const notFound = () => new AuthFailure(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
    const rt = typeof token === "string" ? this.refreshTokens.get(token) : undefined;
    if (!rt) throw notFound();
    const session = this.sessions.get(rt.session_id);
    const user = session ? await this.userById(session.user_id) : undefined;
    if (!session || !user) throw notFound();
    if (rt.revoked_at_ms === null) {
      rt.revoked_at_ms = this.clock.now();
      return this.respond(user, session, this.newRefreshToken(session.id, rt.token));
    }
    const active = this.activeToken(session.id);
    const withinReuse = this.clock.now() - rt.revoked_at_ms < this.settings.refreshTokenReuseSeconds * 1000;
    if (active && (active.parent === rt.token || withinReuse)) return this.respond(user, session, active);
    // Reuse of an old token: treat the family as stolen and end the session.
    this.endSession(session.id);
    throw new AuthFailure(400, "refresh_token_already_used", "Invalid Refresh Token: Already Used");
  }

  private activeToken(sessionId: string): RefreshToken | undefined {
    let best: RefreshToken | undefined;
    for (const t of this.refreshTokens.values()) {
      if (t.session_id === sessionId && t.revoked_at_ms === null && (!best || t.created_at_ms >= best.created_at_ms)) best = t;
    }
    return best;
  }

  hasSession(sessionId: string | null): boolean {
    return sessionId !== null && this.sessions.has(sessionId);
  }

  endSession(sessionId: string): void {
    this.sessions.delete(sessionId);
    for (const [k, t] of this.refreshTokens) if (t.session_id === sessionId) this.refreshTokens.delete(k);
  }

  signOut(userId: string, sessionId: string | null, scope: "global" | "local" | "others"): void {
    for (const s of [...this.sessions.values()]) {
      if (s.user_id !== userId) continue;
      const current = s.id === sessionId;
      if (scope === "global" || (scope === "local" && current) || (scope === "others" && !current)) this.endSession(s.id);
    }
  }

  // ---- PKCE ----

  createFlow(userId: string, provider: string, challenge: string, method: string, failure: AuthFailure | null = null): string {
    const code = randomUUID();
    this.flows.set(code, { code, challenge, method: method.toLowerCase(), user_id: userId, provider, created_at_ms: this.clock.now(), failure });
    return code;
  }

  async exchange(authCode: unknown, verifier: unknown): Promise<SessionResponse> {
    const flow = typeof authCode === "string" ? this.flows.get(authCode) : undefined;
    if (!flow) throw new AuthFailure(404, "flow_state_not_found", "invalid flow state, no valid flow state found");
    if (this.clock.now() - flow.created_at_ms > FLOW_LIFETIME_MS) {
      this.flows.delete(flow.code);
      throw new AuthFailure(404, "flow_state_expired", "invalid flow state, flow state has expired");
    }
    const v = typeof verifier === "string" ? verifier : "";
    const derived = flow.method === "plain" ? v : createHash("sha256").update(v).digest("base64url");
    if (v === "" || derived !== flow.challenge) {
      throw new AuthFailure(403, "bad_code_verifier", "code challenge does not match previously saved code verifier");
    }
    this.flows.delete(flow.code);
    if (flow.failure) throw flow.failure;
    const user = await this.userById(flow.user_id);
    if (!user) throw new AuthFailure(404, "user_not_found", "User not found");
    return this.startSession(user, "oauth");
  }

  userJson(user: User): Record<string, unknown> {
    const providers = [...new Set(user.identities.map((i) => i.provider))];
    return {
      id: user.id,
      aud: "authenticated",
      role: "authenticated",
      email: user.email,
      email_confirmed_at: user.email_confirmed_at,
      confirmed_at: user.email_confirmed_at,
      phone: "",
      ...(user.new_email ? { new_email: user.new_email, email_change_sent_at: user.email_change_sent_at } : {}),
      last_sign_in_at: user.last_sign_in_at,
      app_metadata: { provider: providers[0] ?? "email", providers },
      user_metadata: { email: user.email, email_verified: user.email_confirmed_at !== null, sub: user.id },
      identities: user.identities.map((i) => ({
        identity_id: i.id,
        id: i.provider === "email" ? user.id : i.id,
        user_id: user.id,
        identity_data: { email: i.email, email_verified: true, sub: user.id },
        provider: i.provider,
        last_sign_in_at: user.last_sign_in_at,
        created_at: i.created_at,
        updated_at: i.created_at,
        email: i.email,
      })),
      created_at: user.created_at,
      updated_at: user.updated_at,
      is_anonymous: false,
    };
  }
}
