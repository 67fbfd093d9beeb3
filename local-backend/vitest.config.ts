import { defineConfig } from "vitest/config";

// Every test file starts its own server on a free port, so files may run in
// parallel without fighting over the default address.
export default defineConfig({
  test: {
    include: ["test/**/*.test.ts"],
    globalSetup: ["test/build.ts"],
    testTimeout: 20000,
    hookTimeout: 20000,
  },
});
