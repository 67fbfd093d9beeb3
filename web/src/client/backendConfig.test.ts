import { describe, expect, it } from "vitest";
import { backendConfig, storageKeyFor, verifierKeyFor } from "./backendConfig";

describe("backend address and key", () => {
  it.each([
    [
      { backendUrl: "", backendKey: "", buildEnv: "development" },
      { url: "http://127.0.0.1:54321", key: "not-configured" },
    ],
    [
      { backendUrl: "", backendKey: "anon", buildEnv: "test" },
      { url: "http://127.0.0.1:54321", key: "anon" },
    ],
    [
      { backendUrl: "http://127.0.0.1:6000", backendKey: "anon", buildEnv: "test" },
      { url: "http://127.0.0.1:6000", key: "anon" },
    ],
    [
      { backendUrl: "https://abcd.example.co", backendKey: "anon", buildEnv: "production" },
      { url: "https://abcd.example.co", key: "anon" },
    ],
  ] as const)("%o", (from, expected) => {
    expect(backendConfig(from)).toEqual(expected);
  });

  it.each(["", "http://127.0.0.1:54321", "http://abcd.example.co", "abcd.example.co"])(
    "a release build refuses the address %j",
    (backendUrl) => {
      expect(() => backendConfig({ backendUrl, backendKey: "anon", buildEnv: "production" })).toThrow(/https/);
    },
  );

  it.each([
    ["http://127.0.0.1:54321", "sb-127-auth-token"],
    ["https://abcd.example.co", "sb-abcd-auth-token"],
    ["http://localhost:54321/", "sb-localhost-auth-token"],
  ])("the session key of %s is %s", (url, key) => {
    expect(storageKeyFor(url)).toBe(key);
    expect(verifierKeyFor(key)).toBe(`${key}-code-verifier`);
  });
});
