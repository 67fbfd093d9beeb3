// The onboarding draft under the real program: what a new user chose before
// signing in is kept on this computer (the web view's storage), so quitting
// and starting again picks up at the same step with the same answers. The
// steps are driven by the commands the onboarding screens send.
import assert from "node:assert/strict";
import { once } from "node:events";
import { after, before, test } from "node:test";

import { KEYRING, followInPage, secretTool, sendFrom, waitForSnapshot } from "./lib/backend.mjs";
import { Shell } from "./lib/shell.mjs";

const LOOK = { gender: "f", hair: "braids", hairColour: "black", facial: "none", accessory: "none", skin: "s3", outfit: "grey" };

// Nobody signed in: the program starts on the onboarding.
before(() => secretTool("clear", ...KEYRING));
after(() => secretTool("clear", ...KEYRING));

async function startSignedOut() {
  const shell = await Shell.start();
  await followInPage(shell, "main");
  await waitForSnapshot(shell, "main", `s.auth === "signed_out" && s.onboarding`, { timeout: 20000 });
  return shell;
}

test("a draft made while signed out is there again after quitting and starting the program", async () => {
  let shell = await startSignedOut();
  try {
    await waitForSnapshot(shell, "main", `s.onboarding.step === "welcome"`);
    await shell.waitFor("main", "return window.innerWidth === 880 && window.innerHeight === 600");
    await sendFrom(shell, "main", { type: "onboarding_start" });
    // The character step stores a look of its own first; the test's look comes after it.
    await waitForSnapshot(shell, "main", `s.onboarding.step === "character" && s.onboarding.draft.look?.builder`);
    for (const command of [
      { type: "onboarding_set", patch: { look: LOOK } },
      { type: "onboarding_next" },
      { type: "onboarding_set", patch: { name: "Ada" } },
    ]) {
      await sendFrom(shell, "main", command);
    }
    await waitForSnapshot(shell, "main", `s.onboarding.step === "name" && s.onboarding.draft.name === "Ada"`);
    const exited = once(shell.child, "exit");
    // Not awaited: the program may be gone before the answer travels back.
    shell.eval("main", `return await window.__RDZ_INTERNALS__.invoke("quit_app")`).catch(() => {});
    const [code] = await exited;
    assert.equal(code, 0);
  } finally {
    await shell.stop();
  }

  shell = await startSignedOut();
  try {
    await waitForSnapshot(
      shell,
      "main",
      `s.onboarding.step === "name" && s.onboarding.draft.name === "Ada" && s.onboarding.draft.look?.hair === "braids"`,
    );
    // Starting over forgets it, so the tests after this one start from the welcome step.
    await sendFrom(shell, "main", { type: "onboarding_start_over" });
    await waitForSnapshot(shell, "main", `s.onboarding.step === "welcome" && s.onboarding.draft.name === null`);
    assert.equal(await shell.eval("main", `return localStorage.getItem("rarederuza.onboardingDraft")`), null);
  } finally {
    await shell.stop();
  }
});
