// One harness page for a test file: built against a fresh local backend,
// served, and opened in one browser. Registers the file's before and after
// hooks; what they set up is on the object it returns, and a file's own
// top-level hooks wait for `app.ready` (node runs those hooks side by side).

import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { after, before } from "node:test";
import { fileURLToPath } from "node:url";
import { buildFor, startLocalBackend } from "./backend.mjs";
import { launch } from "./browser.mjs";
import { serve } from "./server.mjs";

const e2eDir = join(dirname(fileURLToPath(import.meta.url)), "..");

/**
 * `name` picks the page in web/e2e/<name>-harness/; `env` goes to its build; `browserArgs` to Chromium;
 * `seed` names the backend's data (the demo data unless told).
 */
export function harnessApp(name, { env = {}, browserArgs = [], seed } = {}) {
  const app = { backend: null, server: null, browser: null, ready: null };
  let outDir;
  let started;
  app.ready = new Promise((resolve) => (started = resolve));
  before(async () => {
    app.backend = await startLocalBackend({ seed });
    outDir = await mkdtemp(join(tmpdir(), `rdz-${name}-`));
    buildFor(app.backend, outDir, { root: join(e2eDir, `${name}-harness`), env });
    app.server = await serve(outDir);
    app.browser = await launch({ args: browserArgs });
    started();
  });
  after(async () => {
    await app.browser?.close();
    await app.server?.close();
    app.backend?.stop();
    if (outDir) await rm(outDir, { recursive: true, force: true });
  });
  return app;
}
