// The page's backend client against the local backend, a real server that
// speaks the hosted service's auth protocol. The shell's keyring is the
// in-memory fake; the keyring itself is checked by the desktop tests.

import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { LOCAL_ANON_KEY, startLocalBackend, type LocalBackend } from "../testing/localBackend";
import { toBackendError } from "../shared/backendErrors";
import { fakeKeyringShell, type FakeKeyringShell } from "../testing/fakeKeyringShell";

const EMAIL = "demo@rarederuza.test";

let backend: LocalBackend | undefined;
let backendUrl = "";

beforeAll(async () => {
  backend = await startLocalBackend();
  backendUrl = backend.url;
}, 120_000);

afterAll(() => {
  backend?.stop();
});

const loaded: (typeof import("./backendClient"))[] = [];

/** Loads the client module as a page does; loading it again over the same keyring is a restart. */
async function loadPage() {
  vi.resetModules();
  vi.stubEnv("VITE_BUILD_ENV", "test");
  vi.stubEnv("VITE_BACKEND_URL", backendUrl);
  vi.stubEnv("VITE_BACKEND_KEY", LOCAL_ANON_KEY);
  const page = await import("./backendClient");
  loaded.push(page);
  return page;
}

async function allowAnotherCode(): Promise<void> {
  const answer = await fetch(`${backendUrl}/__test/clock`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ advanceMs: 61_000 }),
  });
  expect(answer.ok).toBe(true);
}

async function lastEmailCode(email: string): Promise<string> {
  const answer = await fetch(`${backendUrl}/__test/email-code?email=${encodeURIComponent(email)}`);
  const body = (await answer.json()) as { code?: string };
  if (!body.code) throw new Error(`no code for ${email}`);
  return body.code;
}

/** Asks for a code and signs in with it; the backend's clock first moves past the resend pause. */
async function signInWithCode(page: typeof import("./backendClient")) {
  await allowAnotherCode();
  const sent = await page.backendClient.auth.signInWithOtp({ email: EMAIL });
  expect(sent.error).toBeNull();
  const verified = await page.backendClient.auth.verifyOtp({
    email: EMAIL,
    token: await lastEmailCode(EMAIL),
    type: "email",
  });
  expect(verified.error).toBeNull();
  return verified.data.session!;
}

/** One desktop: its own keyring and its own page. */
async function device(
  keyring = new Map<string, string>(),
): Promise<{ shell: FakeKeyringShell; page: typeof import("./backendClient") }> {
  const shell = fakeKeyringShell(keyring);
  shell.install();
  return { shell, page: await loadPage() };
}

beforeAll(() => {
  // Every reload is another auth client in this one test context.
  const warn = console.warn;
  vi.spyOn(console, "warn").mockImplementation((...args: unknown[]) => {
    if (!String(args[0]).includes("Multiple GoTrueClient instances")) warn(...args);
  });
});

afterEach(() => {
  for (const page of loaded.splice(0)) page.backendClient.auth.stopAutoRefresh();
  vi.unstubAllEnvs();
  localStorage.clear();
  delete window.__RDZ_INTERNALS__;
});

describe("inside the shell", () => {
  it("keeps an e-mail code sign-in in the keyring and is still signed in after a restart", async () => {
    const { shell, page } = await device();
    const session = await signInWithCode(page);
    expect(shell.calls.filter((c) => c.command === "secure_set").map((c) => c.args.key)).toContain("sb-127-auth-token");
    expect(JSON.parse(shell.keyring.get("sb-127-auth-token") ?? "null")).toMatchObject({
      refresh_token: session.refresh_token,
      user: { id: session.user.id },
    });
    expect(localStorage.length).toBe(0);

    const restarted = await device(shell.keyring);
    const { data } = await restarted.page.backendClient.auth.getUser();
    expect(data.user?.email).toBe(EMAIL);
    const profile = await restarted.page.backendClient.rpc("get_me");
    expect(profile.error).toBeNull();
  });

  it("after clearing, a restarted page is signed out even when the first removal failed once", async () => {
    const { shell, page } = await device();
    await signInWithCode(page);
    await allowAnotherCode();
    await page.backendClient.auth.signInWithOtp({ email: EMAIL }); // leaves a verifier behind
    expect(shell.keyring.has("sb-127-auth-token-code-verifier")).toBe(true);

    shell.failNext("secure_remove", "keyring locked");
    await expect(page.clearStoredSession()).rejects.toThrow("keyring locked");
    expect(shell.keyring.has("sb-127-auth-token-code-verifier")).toBe(false);
    await page.clearStoredSession();
    expect(shell.keyring.size).toBe(0);

    const restarted = await device(shell.keyring);
    expect((await restarted.page.backendClient.auth.getSession()).data.session).toBeNull();
  });

  it("ends another device's session when this one signs out everywhere, as a session-ended error", async () => {
    const laptop = await device();
    await signInWithCode(laptop.page);
    const desktop = await device();
    await signInWithCode(desktop.page);

    window.__RDZ_INTERNALS__ = laptop.shell.internals;
    expect((await laptop.page.backendClient.auth.signOut({ scope: "global" })).error).toBeNull();

    window.__RDZ_INTERNALS__ = desktop.shell.internals;
    const refreshed = await desktop.page.backendClient.auth.refreshSession();
    expect(refreshed.error).not.toBeNull();
    const mapped = toBackendError(refreshed.error);
    expect([mapped.code, mapped.message]).toEqual(["session_ended", "You were signed out. Sign in again."]);
  });
});

describe("in a plain browser", () => {
  it("keeps the session in local storage and wipes it with stray backend keys", async () => {
    const page = await loadPage();
    await signInWithCode(page);
    expect(JSON.parse(localStorage.getItem("sb-127-auth-token") ?? "null")?.user?.email).toBe(EMAIL);
    localStorage.setItem("sb-other-auth-token", "{}");
    localStorage.setItem("rarederuza.zoom", "1.1");
    await page.clearStoredSession();
    expect(Object.keys({ ...localStorage })).toEqual(["rarederuza.zoom"]);
  });
});
