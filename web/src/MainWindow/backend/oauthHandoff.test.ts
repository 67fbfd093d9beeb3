import { afterEach, describe, expect, it } from "vitest";
import { installShell, removeShell, settle, type FakeShell } from "../../testing/fakeShell";
import { HANDOFF_TEXTS, OAUTH_CALLBACK_EVENT, OAuthHandoff, SignInCancelled } from "./oauthHandoff";

/** A shell whose loopback listener answers with a port and whose opener succeeds. */
function shellWithListener(port: number | null = 41234): FakeShell {
  const shell = installShell("main");
  shell.invoke.mockImplementation(async (command) => {
    if (command === "oauth_listen") {
      if (port === null) throw "address in use";
      return { port };
    }
    return null;
  });
  return shell;
}

const commands = (shell: FakeShell) => shell.invoke.mock.calls.map(([command]) => command);

afterEach(removeShell);

describe("browser hand-off", () => {
  it("listens with a fresh state, opens the provider with the loopback redirect and exchanges the code", async () => {
    const shell = shellWithListener();
    const handoff = new OAuthHandoff();
    let redirect = "";
    const done = handoff.run(
      async (redirectTo) => ((redirect = redirectTo), "https://id.example/authorize?x=1"),
      async (code) => ({ userId: `user-for-${code}` }),
    );
    await settle();
    const state = (shell.invoke.mock.calls[0]![1] as { state: string }).state;
    expect(state).toMatch(/^[0-9a-f]{64}$/);
    expect(redirect).toBe(`http://127.0.0.1:41234/callback?qm_state=${state}`);
    expect(shell.invoke).toHaveBeenCalledWith("open_external", { url: "https://id.example/authorize?x=1" });

    shell.hub.deliver(OAUTH_CALLBACK_EVENT, { code: "abc", error: null });
    await expect(done).resolves.toEqual({ userId: "user-for-abc" });
    expect(shell.hub.count(OAUTH_CALLBACK_EVENT)).toBe(0);
    expect(commands(shell)).not.toContain("oauth_cancel");
  });

  it.each([
    ["access_denied", HANDOFF_TEXTS.cancelled],
    ["timed_out", HANDOFF_TEXTS.timedOut],
    ["server_error", HANDOFF_TEXTS.didNotFinish],
    [null, HANDOFF_TEXTS.didNotFinish],
  ])("a callback with error %j and no code fails and tells the listener to stop", async (error, text) => {
    const shell = shellWithListener();
    const done = new OAuthHandoff().run(
      async () => "https://id.example",
      async () => "never",
    );
    await settle();
    shell.hub.deliver(OAUTH_CALLBACK_EVENT, { code: null, error });
    await expect(done).rejects.toThrow(text);
    expect(commands(shell)).toContain("oauth_cancel");
    expect(shell.hub.count(OAUTH_CALLBACK_EVENT)).toBe(0);
  });

  it("cancel ends the wait with SignInCancelled", async () => {
    shellWithListener();
    const handoff = new OAuthHandoff();
    const done = handoff.run(
      async () => "https://id.example",
      async () => "never",
    );
    await settle();
    handoff.cancel();
    await expect(done).rejects.toBeInstanceOf(SignInCancelled);
  });

  it("a listener that cannot start, or a browser that cannot open, fails with its own text", async () => {
    shellWithListener(null);
    await expect(
      new OAuthHandoff().run(
        async () => "https://id.example",
        async () => 1,
      ),
    ).rejects.toThrow(HANDOFF_TEXTS.cannotStart);

    const shell = shellWithListener();
    shell.invoke.mockImplementation(async (command) => {
      if (command === "oauth_listen") return { port: 5000 };
      if (command === "open_external") throw "not allowed";
      return null;
    });
    await expect(
      new OAuthHandoff().run(
        async () => "https://id.example",
        async () => 1,
      ),
    ).rejects.toThrow(HANDOFF_TEXTS.cannotOpen);
    expect(commands(shell)).toContain("oauth_cancel");
  });
});
