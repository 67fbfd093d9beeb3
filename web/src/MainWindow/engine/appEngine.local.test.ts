// The engine over the real facade and client against the local backend, in
// a plain browser: snapshots travel on the broadcast bus and the session
// lives in local storage.

import { afterEach, describe, expect, it, vi } from "vitest";
import { LOCAL_ANON_KEY, localBackendPerFile, nodeWebSocket, until } from "../../testing/localBackend";
import type { AppSnapshot } from "../../shared/snapshot";

const EMAIL = "demo@rarederuza.test";

const local = localBackendPerFile();

afterEach(() => {
  vi.unstubAllEnvs();
  localStorage.clear();
});

async function control(path: string, body?: unknown): Promise<unknown> {
  const answer = await fetch(
    `${local.url}/__test/${path}`,
    body === undefined
      ? undefined
      : {
          method: "POST",
          headers: { "content-type": "application/json" },
          body: JSON.stringify(body),
        },
  );
  expect(answer.ok).toBe(true);
  return answer.json();
}

describe("the engine against the local backend", () => {
  it("signs in with an e-mail code, publishes signed_in on the bus, and signs out clearing the session", async () => {
    vi.resetModules();
    vi.stubEnv("VITE_BUILD_ENV", "test");
    vi.stubEnv("VITE_BACKEND_URL", local.url);
    vi.stubEnv("VITE_BACKEND_KEY", LOCAL_ANON_KEY);
    // The test document's own WebSocket dispatches events the realtime
    // client's Node runtime rejects; a page has one WebSocket, and so does this.
    vi.stubGlobal("WebSocket", await nodeWebSocket());
    const { backendClient, clearStoredSession, STORAGE_KEY } = await import("../../client/backendClient");
    const { createBackendFacade } = await import("../backend/backendFacade");
    const { AppEngine } = await import("./appEngine");
    const { publishSnapshot, followSnapshots } = await import("../../shared/snapshotBus");

    const facade = createBackendFacade({
      client: backendClient,
      clearStoredSession,
      readers: { chatLine: () => null, looks: () => ({}) },
    });
    const shell = {
      setTrayTitle: vi.fn(async () => {}),
      showMain: vi.fn(async () => {}),
      signedOut: vi.fn(async () => {}),
    };
    const engine = new AppEngine({ backend: facade, shell, timeZone: () => "Europe/Berlin" });
    const stopHost = publishSnapshot(engine);
    let followed: AppSnapshot | null = null;
    const stopFollowing = followSnapshots((snapshot) => (followed = snapshot));
    try {
      await engine.start();
      expect(engine.getSnapshot().auth).toBe("signed_out");

      await control("clock", { advanceMs: 61_000 });
      await facade.sendCode(EMAIL);
      const { code } = (await control(`email-code?email=${encodeURIComponent(EMAIL)}`)) as { code: string };
      await expect(engine.verifyEmailCode(EMAIL, "000000")).rejects.toThrow(
        "That code is wrong or expired. Ask for a new one.",
      );
      await engine.verifyEmailCode(EMAIL, code);

      const onBus = await until(() => (followed?.auth === "signed_in" ? followed : undefined), "signed_in on the bus");
      expect(onBus.me).toMatchObject({ userId: "00000000-0000-4000-8000-000000000001", name: "Dana" });
      expect(shell.showMain).toHaveBeenCalled();
      expect(localStorage.getItem(STORAGE_KEY)).not.toBeNull();

      await engine.dispatch({ type: "sign_out" });
      expect(engine.getSnapshot()).toMatchObject({ auth: "signed_out", error: null, me: null });
      await until(() => (followed?.auth === "signed_out" ? true : undefined), "signed_out on the bus");
      expect(localStorage.getItem(STORAGE_KEY)).toBeNull();
      expect((await backendClient.auth.getSession()).data.session).toBeNull();
    } finally {
      stopFollowing();
      stopHost();
      engine.stop();
      backendClient.auth.stopAutoRefresh();
    }
  }, 30_000);
});
