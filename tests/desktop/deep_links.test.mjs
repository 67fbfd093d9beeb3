// Deep links under the real program: the main window's page takes the links
// the program was launched with and those a later launch hands over, and
// acts on them (an e-mail confirmation shows its toast; an invite waits in
// the pending-invite store for after sign-in, and through onboarding).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { describe, test } from "node:test";

import { clickWhenEnabled, enterEmailCode, followInPage, openSignIn, sendFrom, waitForSnapshot } from "./lib/backend.mjs";
import { programWithBackend } from "./lib/program.mjs";
import { binary, Shell } from "./lib/shell.mjs";

const TOKEN = "Q".repeat(20) + "r_-7" + "s".repeat(19);

function secondLaunch(...args) {
  return spawnSync(binary, args, { env: { ...process.env, RDZ_TEST_CONTROL: "" }, timeout: 10000 });
}

const mainView = `return !!document.querySelector('[data-testid="main-view"]')`;
// The toast shows for two seconds; polling every 50 ms sees it.
const toastText = `return document.querySelector('.main-view .ui-toast-body')?.textContent ?? ""`;

describe("deep links", () => {
  test("a second launch with a confirmed e-mail link brings the main window forward with Email linked", async () => {
    const shell = await Shell.start();
    try {
      await shell.waitFor("main", mainView);
      await shell.request({ op: "hide", window: "main" });
      const second = secondLaunch("rarederuza://auth?result=confirmed");
      assert.equal(second.status, 0, String(second.stderr));
      assert.equal(await shell.waitFor("main", toastText), "Email linked");
      const visible = Object.fromEntries((await shell.windows()).map((w) => [w.label, w.visible]));
      assert.equal(visible.main, true);
    } finally {
      await shell.stop();
    }
  });

  test("an invite the program was launched with waits in the pending-invite store", async () => {
    const shell = await Shell.start({ args: [`rarederuza://i/${TOKEN}`] });
    try {
      await shell.waitFor("main", mainView);
      const stored = await shell.waitFor("main", `return localStorage.getItem("rarederuza.pendingInvite")`);
      assert.deepEqual(JSON.parse(stored), { kind: "room", value: TOKEN });
      await shell.eval("main", `localStorage.removeItem("rarederuza.pendingInvite"); return null;`);
    } finally {
      await shell.stop();
    }
  });

  test("an invite the program was launched with waits through a new user's onboarding, whose room step skips itself", async () => {
    const program = await programWithBackend({ args: [`rarederuza://i/${TOKEN}`] });
    const { shell } = program;
    const stored = `return localStorage.getItem("rarederuza.pendingInvite")`;
    try {
      await shell.waitFor("main", stored);
      await openSignIn(shell);
      await enterEmailCode(shell, `launch-${Date.now()}@example.test`);
      await clickWhenEnabled(shell, "Agree and continue");
      await followInPage(shell, "main");
      // The character step stores its look; the rest of the answers go in as the step screens send them.
      await waitForSnapshot(shell, "main", `s.auth === "onboarding" && s.onboarding?.draft.look?.builder`, { timeout: 20000 });
      await sendFrom(shell, "main", {
        type: "onboarding_set",
        patch: { name: "Lu", profession: "Writer", pet: "cat", petName: "Miso", struggles: ["alone"] },
      });
      for (const step of ["name", "work", "pet", "struggle", "help"]) {
        await sendFrom(shell, "main", { type: "onboarding_next" });
        await waitForSnapshot(shell, "main", `s.onboarding?.step === ${JSON.stringify(step)}`);
      }
      // Next on the plan saves the desk; the room step then passes on by itself.
      await sendFrom(shell, "main", { type: "onboarding_next" });
      await waitForSnapshot(shell, "main", `s.onboarding?.step === "notify" && s.onboarding.draft.saved`, { timeout: 20000 });
      assert.deepEqual(JSON.parse(await shell.eval("main", stored)), { kind: "room", value: TOKEN });
      await shell.eval("main", `localStorage.removeItem("rarederuza.pendingInvite"); return null;`);
    } finally {
      // The new user's session stays out of the tests after this one.
      await program.close();
    }
  });
});
