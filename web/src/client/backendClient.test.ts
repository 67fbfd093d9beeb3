import { afterEach, describe, expect, it, vi } from "vitest";
import { fakeKeyringShell } from "../testing/fakeKeyringShell";

// The module builds its client when it is loaded, like a page does; each test
// loads a fresh copy, and a second load over the same keyring is a restart.
async function loadPage() {
  vi.resetModules();
  vi.stubEnv("VITE_BUILD_ENV", "test");
  vi.stubEnv("VITE_BACKEND_URL", "");
  vi.stubEnv("VITE_BACKEND_KEY", "anon-key");
  // Each reload is another client on the same storage key, which the auth
  // library warns about; here that is the point.
  const warn = console.warn;
  vi.spyOn(console, "warn").mockImplementation((...args: unknown[]) => {
    if (!String(args[0]).includes("Multiple GoTrueClient instances")) warn(...args);
  });
  const page = await import("./backendClient");
  loaded.push(page);
  return page;
}
const loaded: (typeof import("./backendClient"))[] = [];

function jwt(claims: Record<string, unknown>): string {
  const part = (value: unknown) =>
    btoa(JSON.stringify(value)).replace(/=+$/, "").replace(/\+/g, "-").replace(/\//g, "_");
  return `${part({ alg: "HS256", typ: "JWT" })}.${part(claims)}.c2lnbmF0dXJl`;
}

/** Answers the two e-mail code calls the way the auth service does. */
function authService() {
  const requests: { path: string; body: Record<string, unknown> }[] = [];
  const exp = Math.floor(Date.now() / 1000) + 3600;
  const user = {
    id: "u-1",
    aud: "authenticated",
    role: "authenticated",
    email: "ana@example.com",
    app_metadata: {},
    user_metadata: {},
    created_at: "2025-01-01T00:00:00Z",
  };
  const fetch = vi.fn(async (input: RequestInfo | URL, init?: RequestInit) => {
    const url = new URL(String(input instanceof Request ? input.url : input));
    requests.push({ path: url.pathname, body: JSON.parse(String(init?.body ?? "{}")) });
    if (url.pathname === "/auth/v1/otp") return Response.json({});
    if (url.pathname === "/auth/v1/verify") {
      return Response.json({
        access_token: jwt({ sub: "u-1", role: "authenticated", exp }),
        token_type: "bearer",
        expires_in: 3600,
        expires_at: exp,
        refresh_token: "refresh-1",
        user,
      });
    }
    return Response.json({ message: "not here" }, { status: 404 });
  });
  return { fetch, requests };
}

describe("the page's backend client", () => {
  afterEach(() => {
    for (const page of loaded.splice(0)) page.backendClient.auth.stopAutoRefresh();
    vi.unstubAllEnvs();
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
    localStorage.clear();
    delete window.__RDZ_INTERNALS__;
  });

  it("names its session keys after the local backend's host", async () => {
    const page = await loadPage();
    expect(page.BACKEND_URL).toBe("http://127.0.0.1:54321");
    expect(page.STORAGE_KEY).toBe("sb-127-auth-token");
    expect(page.CODE_VERIFIER_KEY).toBe("sb-127-auth-token-code-verifier");
  });

  it("keeps an e-mail code sign-in in the keyring and finds it again after a restart", async () => {
    const service = authService();
    vi.stubGlobal("fetch", service.fetch);
    const shell = fakeKeyringShell();
    shell.install();
    const page = await loadPage();

    const sent = await page.backendClient.auth.signInWithOtp({ email: "ana@example.com" });
    expect(sent.error).toBeNull();
    // The code flow carries a challenge whose verifier waits in the keyring.
    expect(service.requests[0]?.body).toHaveProperty("code_challenge");
    expect(shell.keyring.has("sb-127-auth-token-code-verifier")).toBe(true);

    const verified = await page.backendClient.auth.verifyOtp({
      email: "ana@example.com",
      token: "123456",
      type: "email",
    });
    expect(verified.error).toBeNull();
    const stored = JSON.parse(shell.keyring.get("sb-127-auth-token") ?? "null");
    expect(stored).toMatchObject({ refresh_token: "refresh-1", user: { id: "u-1" } });
    expect(shell.calls.some((c) => c.command === "secure_set" && c.args.key === "sb-127-auth-token")).toBe(true);
    expect(localStorage.length).toBe(0);

    const restarted = await loadPage();
    const before = service.fetch.mock.calls.length;
    const { data, error } = await restarted.backendClient.auth.getSession();
    expect(error).toBeNull();
    expect(data.session?.refresh_token).toBe("refresh-1");
    expect(data.session?.user.id).toBe("u-1");
    expect(service.fetch.mock.calls.length).toBe(before);
  });

  it("lets a keyring failure reach the caller instead of reading as signed out", async () => {
    vi.stubGlobal("fetch", authService().fetch);
    const shell = fakeKeyringShell();
    shell.install();
    const page = await loadPage();
    await page.backendClient.auth.getSession(); // let start-up settle
    shell.failNext("secure_get", "The keyring is locked");
    await expect(page.backendClient.auth.getSession()).rejects.toThrow("The keyring is locked");
  });

  it("clears both keys inside the shell even when the first removal fails", async () => {
    const shell = fakeKeyringShell();
    shell.install();
    const page = await loadPage();
    await page.backendClient.auth.getSession(); // let start-up settle
    shell.keyring.set("sb-127-auth-token", "{}");
    shell.keyring.set("sb-127-auth-token-code-verifier", "v");
    const removals = () => shell.calls.filter((c) => c.command === "secure_remove").map((c) => c.args.key);
    const already = removals().length;
    shell.failNext("secure_remove", "keyring locked");
    await expect(page.clearStoredSession()).rejects.toThrow("keyring locked");
    expect(removals().slice(already)).toEqual(["sb-127-auth-token", "sb-127-auth-token-code-verifier"]);
    expect(shell.keyring.has("sb-127-auth-token-code-verifier")).toBe(false);
  });

  it("in a plain browser clears the session and stray backend keys from local storage", async () => {
    const page = await loadPage();
    localStorage.setItem("sb-127-auth-token", "{}");
    localStorage.setItem("sb-127-auth-token-code-verifier", "v");
    localStorage.setItem("sb-abcd-auth-token", "{}");
    localStorage.setItem("rarederuza.zoom", "1");
    await page.clearStoredSession();
    expect(Object.keys({ ...localStorage })).toEqual(["rarederuza.zoom"]);
  });
});
