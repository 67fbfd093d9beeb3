import { describe, expect, it } from "vitest";
import { readSettings } from "./settings";

describe("settings", () => {
  it("reads and trims every setting, leaving unset ones empty", () => {
    const settings = readSettings({
      VITE_BACKEND_URL: " http://127.0.0.1:54321 ",
      VITE_CRASH_DSN: "   ",
      VITE_APP_VERSION: "0.1.7",
      VITE_BUILD_ENV: "test",
    });
    expect(settings).toMatchObject({
      backendUrl: "http://127.0.0.1:54321",
      backendKey: "",
      analyticsKey: "",
      crashDsn: "",
      appVersion: "0.1.7",
      buildEnv: "test",
    });
  });

  it.each([
    ["development", "development"],
    ["test", "test"],
    ["release", "production"],
    ["", "production"],
  ])("takes build kind %j as %s", (value, kind) => {
    expect(readSettings({ VITE_BUILD_ENV: value }).buildEnv).toBe(kind);
  });

  it("reports an unknown version when the build gave none", () => {
    expect(readSettings({}).appVersion).toBe("unknown");
  });
});
