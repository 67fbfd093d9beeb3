/// <reference types="vitest/config" />
import { readFileSync } from "node:fs";
import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";
import { artPlugin } from "./art/vitePlugin.ts";

// The one application version every window reports; a build may override it.
process.env.VITE_APP_VERSION ||= (
  JSON.parse(readFileSync(new URL("./package.json", import.meta.url), "utf8")) as { version: string }
).version;

// Every file the program stores is named name-hash.ext under assets/, so a
// changed file always gets a new name and the table can be built from the
// output directory alone.
export default defineConfig({
  plugins: [react(), artPlugin()],
  base: "./",
  build: {
    outDir: "dist",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    rollupOptions: {
      output: {
        entryFileNames: "assets/[name]-[hash:8].js",
        chunkFileNames: "assets/[name]-[hash:8].js",
        assetFileNames: "assets/[name]-[hash:8][extname]",
      },
    },
  },
  // The pages read the native command table from the repository's config/.
  server: { port: 1437, strictPort: true, fs: { allow: [".", "../config"] } },
  test: {
    environment: "jsdom",
    include: ["src/**/*.test.{ts,tsx}", "art/**/*.test.ts", "lint/**/*.test.ts"],
    // Tests run as a test build: the client then uses the local backend.
    env: { VITE_BUILD_ENV: "test" },
    globalSetup: ["./vitest.globalSetup.ts"],
    // The screen tests render whole flows; on a loaded machine 5 s is too close to their normal run.
    testTimeout: 20_000,
  },
});
