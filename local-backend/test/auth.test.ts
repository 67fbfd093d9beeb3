import { afterEach, describe, expect, it } from "vitest";
import type { RunningBackend } from "../src/server.js";
import { client, control, memoryStorage, roomFixture, rpc, signInWithCode, signInWithPassword, start, ANA } from "./helpers.js";

let server: RunningBackend;
afterEach(async () => server?.stop());

describe("e-mail code sign-in", () => {
  it("creates the account on first use, with its profile, and signs in", async () => {
    server = await start();
    const c = await signInWithCode(server, "New.Person@Example.test");
    const { data } = await c.auth.getUser();
    expect(data.user?.email).toBe("new.person@example.test");
    const me = await rpc<unknown[]>(c, "get_me");
    expect(me).toEqual([expect.objectContaining({ name: null, room_id: null, onboarded_at: null, terms_accepted_at: null })]);
  });

  it("refuses a wrong code, a used code and a second code sent too soon, with the texts the client maps", async () => {
    server = await start();
    const c = client(server);
    expect((await c.auth.signInWithOtp({ email: "a@example.test" })).error).toBeNull();
    const again = await c.auth.signInWithOtp({ email: "a@example.test" });
    expect(again.error).toMatchObject({ code: "over_email_send_rate_limit", status: 429 });
    expect(again.error!.message).toMatch(/rate limit/);

    const wrong = await c.auth.verifyOtp({ email: "a@example.test", token: "000000x", type: "email" });
    expect(wrong.error!.message).toBe("Token has expired or is invalid");

    const { code } = (await (await control(server, "/email-code?email=a@example.test")).json()) as { code: string };
    expect((await c.auth.verifyOtp({ email: "a@example.test", token: code, type: "email" })).error).toBeNull();
    const reused = await client(server).auth.verifyOtp({ email: "a@example.test", token: code, type: "email" });
    expect(reused.error?.code).toBe("otp_expired");
  });

  it("refuses a code past its lifetime", async () => {
    server = await start();
    const c = client(server);
    await c.auth.signInWithOtp({ email: "late@example.test" });
    const { code } = (await (await control(server, "/email-code?email=late@example.test")).json()) as { code: string };
    await control(server, "/clock", { advanceMs: server.backend.settings.emailCodeSeconds * 1000 + 1 });
    expect((await c.auth.verifyOtp({ email: "late@example.test", token: code, type: "email" })).error?.message).toMatch(/expired/);
  });

  it("does not create an account when the client says not to", async () => {
    server = await start();
    const { error } = await client(server).auth.signInWithOtp({ email: "nobody@example.test", options: { shouldCreateUser: false } });
    expect(error?.code).toBe("otp_disabled");
  });
});

describe("password sign-in", () => {
  it("signs in with the right password and gives the exact text for a wrong one", async () => {
    server = await start(roomFixture());
    const c = await signInWithPassword(server, "ana@example.test", "secret-pw");
    expect((await c.auth.getUser()).data.user?.id).toBe(ANA);
    const bad = await client(server).auth.signInWithPassword({ email: "ana@example.test", password: "nope" });
    expect(bad.error?.message).toBe("Invalid login credentials");
    const unknown = await client(server).auth.signInWithPassword({ email: "who@example.test", password: "secret-pw" });
    expect(unknown.error?.message).toBe("Invalid login credentials");
  });
});

describe("tokens and refresh", () => {
  it("refuses an expired access token and recovers through the refresh grant", async () => {
    server = await start(roomFixture(), { settings: { accessTokenSeconds: 60 } });
    const c = await signInWithPassword(server, "ana@example.test", "secret-pw");
    const before = (await c.auth.getSession()).data.session!;
    await control(server, "/clock", { advanceMs: 61_000 });
    // The old token is dead on the server ...
    const raw = await fetch(`${server.url}/rest/v1/rpc/get_me`, {
      method: "POST",
      headers: { apikey: server.anonKey, authorization: `Bearer ${before.access_token}`, "content-type": "application/json" },
      body: "{}",
    });
    expect(raw.status).toBe(401);
    expect(await raw.json()).toMatchObject({ code: "PGRST303", message: "JWT expired" });
    // ... and the client, seeing it close to expiry, refreshes before its next call.
    expect(await rpc<unknown[]>(c, "get_me")).toHaveLength(1);
    const after = (await c.auth.getSession()).data.session!;
    expect(after.access_token).not.toBe(before.access_token);
    expect(after.refresh_token).not.toBe(before.refresh_token);
  });

  it("lets three windows on one stored session refresh at once and keeps them on one session", async () => {
    server = await start(roomFixture());
    const shared = memoryStorage();
    const first = client(server, shared);
    await first.auth.signInWithPassword({ email: "ana@example.test", password: "secret-pw" });
    const token = (await first.auth.getSession()).data.session!.refresh_token;
    const results = await Promise.all([0, 1, 2].map(() => fetch(`${server.url}/auth/v1/token?grant_type=refresh_token`, {
      method: "POST",
      headers: { apikey: server.anonKey, "content-type": "application/json" },
      body: JSON.stringify({ refresh_token: token }),
    }).then((r) => r.json() as Promise<{ refresh_token?: string; access_token?: string }>)));
    const tokens = new Set(results.map((r) => r.refresh_token));
    expect(tokens.size).toBe(1);
    expect([...tokens][0]).toBeTruthy();
    expect(results.every((r) => typeof r.access_token === "string")).toBe(true);
  });

  it("treats an old refresh token used after the reuse interval as stolen and ends the session", async () => {
    server = await start(roomFixture());
    const c = await signInWithPassword(server, "ana@example.test", "secret-pw");
    const old = (await c.auth.getSession()).data.session!.refresh_token;
    const refreshed = await c.auth.refreshSession();
    expect(refreshed.error).toBeNull();
    const second = await c.auth.refreshSession();
    expect(second.error).toBeNull();
    await control(server, "/clock", { advanceMs: (server.backend.settings.refreshTokenReuseSeconds + 1) * 1000 });
    const stolen = await client(server).auth.refreshSession({ refresh_token: old });
    expect(stolen.error?.message).toBe("Invalid Refresh Token: Already Used");
    const current = await client(server).auth.refreshSession({ refresh_token: second.data.session!.refresh_token });
    expect(current.error?.code).toBe("refresh_token_not_found");
  });
});

describe("browser sign-in with PKCE", () => {
  async function authorize(c: ReturnType<typeof client>, provider: "google" | "apple") {
    const { data, error } = await c.auth.signInWithOAuth({
      provider,
      options: { redirectTo: "http://127.0.0.1:47821/callback?qm_state=abc", skipBrowserRedirect: true, queryParams: { prompt: "select_account" } },
    });
    expect(error).toBeNull();
    const res = await fetch(data.url!, { redirect: "manual" });
    expect(res.status).toBe(302);
    return new URL(res.headers.get("location")!);
  }

  it("redirects to the loopback address with a code that the client exchanges for a session", async () => {
    server = await start();
    await control(server, "/identity", { provider: "google", email: "g@example.test" });
    const c = client(server);
    const back = await authorize(c, "google");
    expect(back.origin + back.pathname).toBe("http://127.0.0.1:47821/callback");
    expect(back.searchParams.get("qm_state")).toBe("abc");
    const { data, error } = await c.auth.exchangeCodeForSession(back.searchParams.get("code")!);
    expect(error).toBeNull();
    expect(data.user?.email).toBe("g@example.test");
    expect(data.user?.identities?.map((i) => i.provider)).toContain("google");
    // A code is good once.
    expect((await client(server).auth.exchangeCodeForSession(back.searchParams.get("code")!)).error).not.toBeNull();
  });

  it("starts a Google sign-up with only its Google sign-in, and adds the e-mail sign-in once an address is confirmed", async () => {
    server = await start();
    await control(server, "/identity", { provider: "google", email: "g@example.test" });
    const c = client(server);
    const signedUp = await c.auth.exchangeCodeForSession((await authorize(c, "google")).searchParams.get("code")!);
    expect(signedUp.data.user?.identities?.map((i) => i.provider)).toEqual(["google"]);
    expect((await c.auth.updateUser({ email: "own@example.test" })).error).toBeNull();
    const sent = (await (await control(server, "/email-code?email=own@example.test")).json()) as { code: string };
    const confirmed = await c.auth.verifyOtp({ email: "own@example.test", token: sent.code, type: "email_change" });
    expect(confirmed.error).toBeNull();
    const { data } = await c.auth.getUser();
    expect(data.user?.email).toBe("own@example.test");
    expect(data.user?.identities?.map((i) => i.provider).sort()).toEqual(["email", "google"]);
  });

  it("redirects with the error when the person cancels, and refuses a code without its verifier", async () => {
    server = await start();
    await control(server, "/identity", { provider: "apple", error: "access_denied" });
    const back = await authorize(client(server), "apple");
    expect(back.searchParams.get("error")).toBe("access_denied");
    expect(back.searchParams.get("code")).toBeNull();

    await control(server, "/identity", { provider: "apple", email: "a@example.test" });
    const code = (await authorize(client(server), "apple")).searchParams.get("code")!;
    const res = await fetch(`${server.url}/auth/v1/token?grant_type=pkce`, {
      method: "POST",
      headers: { apikey: server.anonKey, "content-type": "application/json" },
      body: JSON.stringify({ auth_code: code, code_verifier: "not-the-verifier-that-made-the-challenge" }),
    });
    expect(res.status).toBe(403);
    expect(await res.json()).toMatchObject({ code: "bad_code_verifier" });
  });

  it("sends a sign-in redirect for a foreign address to the site instead", async () => {
    server = await start();
    await control(server, "/identity", { provider: "google", email: "g@example.test" });
    const c = client(server);
    const { data } = await c.auth.signInWithOAuth({ provider: "google", options: { redirectTo: "https://evil.example/steal", skipBrowserRedirect: true } });
    const res = await fetch(data.url!, { redirect: "manual" });
    expect(res.headers.get("location")!.startsWith(server.backend.settings.siteUrl)).toBe(true);
  });

  it("links a free identity to the signed-in account", async () => {
    server = await start(roomFixture());
    const ana = await signInWithPassword(server, "ana@example.test", "secret-pw");
    const { data } = await ana.auth.linkIdentity({ provider: "apple", options: { redirectTo: "http://127.0.0.1:47822/callback", skipBrowserRedirect: true } });
    await control(server, "/identity", { provider: "apple", email: "ana.private@example.test" });
    const back = new URL((await fetch(data.url!, { redirect: "manual" })).headers.get("location")!);
    const exchanged = await ana.auth.exchangeCodeForSession(back.searchParams.get("code")!);
    expect(exchanged.error).toBeNull();
    expect(exchanged.data.user?.id).toBe(ANA);
    expect(exchanged.data.user?.identities?.map((i) => i.provider).sort()).toEqual(["apple", "email"]);
  });

  it("refuses to link an identity that belongs to someone else", async () => {
    server = await start(roomFixture());
    await control(server, "/identity", { provider: "google", email: "taken@example.test" });
    const owner = client(server);
    await owner.auth.exchangeCodeForSession((await authorize(owner, "google")).searchParams.get("code")!);

    const ana = await signInWithPassword(server, "ana@example.test", "secret-pw");
    const { data, error } = await ana.auth.linkIdentity({ provider: "google", options: { redirectTo: "http://127.0.0.1:47822/callback", skipBrowserRedirect: true } });
    expect(error).toBeNull();
    await control(server, "/identity", { provider: "google", email: "taken@example.test" });
    const res = await fetch(data.url!, { redirect: "manual" });
    const back = new URL(res.headers.get("location")!);
    const exchanged = await ana.auth.exchangeCodeForSession(back.searchParams.get("code")!);
    expect(exchanged.error).toMatchObject({ code: "identity_already_exists", message: "Identity is already linked to another user" });
    expect((await ana.auth.getUser()).data.user?.identities?.map((i) => i.provider)).toEqual(["email"]);
  });
});

describe("the signed-in user", () => {
  it("changes the e-mail address after the code sent to the new one", async () => {
    server = await start(roomFixture());
    const c = await signInWithPassword(server, "ana@example.test", "secret-pw");
    const asked = await c.auth.updateUser({ email: "ana.new@example.test" });
    expect(asked.error).toBeNull();
    expect(asked.data.user?.new_email).toBe("ana.new@example.test");
    expect(asked.data.user?.email).toBe("ana@example.test");
    const { code } = (await (await control(server, "/email-code?email=ana.new@example.test")).json()) as { code: string };
    expect((await c.auth.verifyOtp({ email: "ana.new@example.test", token: code, type: "email_change" })).error).toBeNull();
    const { data } = await c.auth.getUser();
    expect(data.user?.email).toBe("ana.new@example.test");
    expect(data.user?.new_email).toBeUndefined();
    const taken = await c.auth.updateUser({ email: "ben@example.test" });
    expect(taken.error?.code).toBe("email_exists");
  });

  it("signs out this device or every device", async () => {
    server = await start(roomFixture());
    const phone = await signInWithPassword(server, "ana@example.test", "secret-pw");
    const laptop = await signInWithPassword(server, "ana@example.test", "secret-pw");
    const desk = await signInWithPassword(server, "ana@example.test", "secret-pw");
    const laptopRt = (await laptop.auth.getSession()).data.session!.refresh_token;
    const deskRt = (await desk.auth.getSession()).data.session!.refresh_token;

    expect((await phone.auth.signOut({ scope: "local" })).error).toBeNull();
    expect((await client(server).auth.refreshSession({ refresh_token: laptopRt })).error).toBeNull();

    expect((await desk.auth.signOut({ scope: "global" })).error).toBeNull();
    expect((await client(server).auth.refreshSession({ refresh_token: deskRt })).error?.code).toBe("refresh_token_not_found");
    const gone = await client(server).auth.refreshSession({ refresh_token: laptopRt });
    expect(gone.error?.code).toBe("refresh_token_not_found");
  });

  it("reports a deleted account as user_not_found", async () => {
    server = await start(roomFixture());
    const c = await signInWithPassword(server, "ana@example.test", "secret-pw");
    const { error } = await c.functions.invoke("delete-account", { body: {} });
    expect(error).toBeNull();
    const read = await c.auth.getUser();
    expect(read.error?.code).toBe("user_not_found");
    expect(await rpc<unknown[]>(c, "get_me")).toEqual([]);
  });
});
