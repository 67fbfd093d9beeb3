import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeKeyringShell, type FakeKeyringShell } from "../testing/fakeKeyringShell";
import { clearSessionKeys, SecureSessionStorage } from "./secureSessionStorage";

const KEYS = ["sb-127-auth-token", "sb-127-auth-token-code-verifier"];

afterEach(() => {
  vi.restoreAllMocks();
  localStorage.clear();
  delete window.__RDZ_INTERNALS__;
});

describe("SecureSessionStorage inside the shell", () => {
  let shell: FakeKeyringShell;
  beforeEach(() => {
    shell = fakeKeyringShell();
    shell.install();
  });

  it("keeps values in the keyring, not in local storage", async () => {
    await SecureSessionStorage.setItem("sb-127-auth-token", '{"a":1}');
    expect(await SecureSessionStorage.getItem("sb-127-auth-token")).toBe('{"a":1}');
    expect(await SecureSessionStorage.getItem("never-written")).toBeNull();
    await SecureSessionStorage.removeItem("sb-127-auth-token");
    expect(await SecureSessionStorage.getItem("sb-127-auth-token")).toBeNull();
    expect(shell.calls.map((c) => c.command)).toEqual([
      "secure_set",
      "secure_get",
      "secure_get",
      "secure_remove",
      "secure_get",
    ]);
    expect(shell.calls[0]?.args).toEqual({ key: "sb-127-auth-token", value: '{"a":1}' });
    expect(localStorage.length).toBe(0);
  });

  it.each([
    ["secure_get", () => SecureSessionStorage.getItem("k")],
    ["secure_set", () => SecureSessionStorage.setItem("k", "v")],
    ["secure_remove", () => SecureSessionStorage.removeItem("k")],
  ])("passes a failing %s on with the keyring's text", async (command, call) => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    shell.failNext(command, "Cannot get secret of a locked object");
    await expect(call()).rejects.toThrow("Cannot get secret of a locked object");
    // The failure is the caller's to report; nothing is turned into a fallback.
    expect(warn).not.toHaveBeenCalled();
  });
});

describe("SecureSessionStorage in a plain browser", () => {
  it("keeps values in local storage", async () => {
    await SecureSessionStorage.setItem("sb-127-auth-token", "v");
    expect(localStorage.getItem("sb-127-auth-token")).toBe("v");
    expect(await SecureSessionStorage.getItem("sb-127-auth-token")).toBe("v");
    await SecureSessionStorage.removeItem("sb-127-auth-token");
    expect(localStorage.getItem("sb-127-auth-token")).toBeNull();
  });

  it("reads a broken storage as empty and swallows its write and removal errors", async () => {
    const broken = () => {
      throw new DOMException("denied", "SecurityError");
    };
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(broken);
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(broken);
    vi.spyOn(Storage.prototype, "removeItem").mockImplementation(broken);
    await expect(SecureSessionStorage.getItem("k")).resolves.toBeNull();
    await expect(SecureSessionStorage.setItem("k", "v")).resolves.toBeUndefined();
    await expect(SecureSessionStorage.removeItem("k")).resolves.toBeUndefined();
  });
});

describe("clearing the stored session", () => {
  it("still removes the verifier when the first removal fails, then fails with that error", async () => {
    const shell = fakeKeyringShell(
      new Map([
        [KEYS[0]!, "session"],
        [KEYS[1]!, "verifier"],
      ]),
    );
    shell.install();
    shell.failNext("secure_remove", "keyring locked");
    await expect(clearSessionKeys(SecureSessionStorage, KEYS)).rejects.toThrow("keyring locked");
    expect(shell.calls.map((c) => [c.command, c.args.key])).toEqual([
      ["secure_remove", KEYS[0]],
      ["secure_remove", KEYS[1]],
    ]);
    expect([...shell.keyring.keys()]).toEqual([KEYS[0]]);
  });

  it("reports the first of two failures", async () => {
    const shell = fakeKeyringShell();
    shell.install();
    shell.failNext("secure_remove", "first");
    shell.failNext("secure_remove", "second");
    await expect(clearSessionKeys(SecureSessionStorage, KEYS)).rejects.toThrow("first");
  });

  it("inside the shell leaves local storage alone", async () => {
    const shell = fakeKeyringShell(new Map([[KEYS[0]!, "session"]]));
    shell.install();
    localStorage.setItem("sb-other-auth-token", "x");
    await clearSessionKeys(SecureSessionStorage, KEYS);
    expect(shell.keyring.size).toBe(0);
    expect(localStorage.getItem("sb-other-auth-token")).toBe("x");
  });

  it("in a plain browser also wipes stray backend sessions and keeps other keys", async () => {
    localStorage.setItem(KEYS[0]!, "session");
    localStorage.setItem(KEYS[1]!, "verifier");
    localStorage.setItem("sb-abcd-auth-token", "another project");
    localStorage.setItem("sb-old-auth-token-code-verifier", "older address");
    localStorage.setItem("rarederuza.overlayStyle", "bar");
    localStorage.setItem("music.room", "rain");
    await clearSessionKeys(SecureSessionStorage, KEYS);
    expect(Object.keys({ ...localStorage }).sort()).toEqual(["music.room", "rarederuza.overlayStyle"]);
  });
});
