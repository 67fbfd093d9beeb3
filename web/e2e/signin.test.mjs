// Signing in through the main window against the local backend, in Chromium
// with a stand-in shell that records window sizes and keeps the keychain in
// memory. The front-end is built here, pointed at this run's backend.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { leaveWelcome, startLocalApp, waitForWindowSize, windowSizes } from "./lib/localApp.mjs";

const TOKEN = "Q".repeat(20) + "r_-7" + "s".repeat(19);

let app;
let control;

before(async () => {
  app = await startLocalApp();
  control = app.control;
});

after(async () => {
  await app?.close();
});

/** A fresh main window on the sign-in screen. */
async function openMain() {
  const { page, context } = await app.openMain();
  await leaveWelcome(page);
  return { page, context };
}

async function signInWithCode(page, email) {
  await page.getByLabel("Email").fill(email);
  await page.getByRole("button", { name: "Send code" }).click();
  await page.getByLabel("6-digit code").waitFor();
  const { code } = await (await control(`/email-code?email=${encodeURIComponent(email)}`)).json();
  await page.getByLabel("6-digit code").fill(code);
  await page.getByRole("button", { name: "Sign in" }).click();
}

describe("main window sign-in", () => {
  it("signs a seeded user in with the e-mail code and grows the window to the app size", async () => {
    const { page, context } = await openMain();
    await page.getByRole("heading", { name: "Rarederuza" }).waitFor();
    await page.getByText("Sign in, or create your account.").waitFor();
    // A fresh start opens on the onboarding's welcome step; the sign-in screen is the small card.
    await waitForWindowSize(page, "420x640");
    assert.deepEqual([...new Set(await windowSizes(page))], ["420x640", "880x600"]);
    await signInWithCode(page, "demo@rarederuza.test");
    await page.getByTestId("app-frame").waitFor({ state: "attached" });
    assert.deepEqual((await windowSizes(page)).slice(-1), ["1120x720"]);
    assert.ok(
      (await page.evaluate(() => window.__rdzInvoked.map(([c]) => c))).includes("secure_set"),
      "the session is kept in the keychain",
    );
    await context.close();
  });

  it("keeps an invite code typed before sign-in and asks a brand-new user for consent first", async () => {
    const { page, context } = await openMain();
    await page.getByLabel("Invite link or code").fill("ab1-234");
    await page.getByRole("button", { name: "Continue", exact: true }).click();
    await page.getByText("That is not an invite link or code.").waitFor();
    await page.getByLabel("Invite link or code").fill("abc-234");
    await page.getByRole("button", { name: "Continue", exact: true }).click();
    await page.getByText("Code saved. We check it once you are signed in.").waitFor();

    await signInWithCode(page, `new-${Date.now()}@rarederuza.test`);
    const dialog = page.getByRole("dialog", { name: "Before you come in" });
    await dialog.waitFor();
    await page.keyboard.press("Escape");
    assert.equal(await dialog.isVisible(), true, "Escape does not close the consent");
    assert.equal(
      await page.evaluate(() => localStorage.getItem("rarederuza.pendingInvite")),
      JSON.stringify({ kind: "code", value: "ABC234" }),
    );
    await dialog.getByRole("button", { name: "Agree and continue" }).click();
    await dialog.waitFor({ state: "detached" });
    assert.equal(
      await page.evaluate(() => localStorage.getItem("rarederuza.pendingInvite")),
      JSON.stringify({ kind: "code", value: "ABC234" }),
    );
    await context.close();
  });

  it("refuses a friend link the backend does not know and keeps nothing", async () => {
    const { page, context } = await openMain();
    await page.getByLabel("Invite link or code").fill(`rarederuza.example/d/${TOKEN}`);
    await page.getByRole("button", { name: "Continue", exact: true }).click();
    await page.getByText("This invite is no longer available. Ask the sender for a new link.").waitFor();
    assert.equal(await page.evaluate(() => localStorage.getItem("rarederuza.pendingInvite")), null);
    await context.close();
  });

  it("blocks the window with the update-required dialog when the minimum is above this version", async () => {
    const res = await control("/rows", {
      table: "app_versions",
      rows: [
        {
          platform: "desktop",
          min_version: "0.1.10",
          latest_version: "0.1.10",
          store_url: "https://rarederuza.example/get",
        },
      ],
    });
    assert.equal(res.status < 300, true);
    // The gate stands over whatever the window opened on, the welcome step here.
    const { page, context } = await app.openMain();
    const gate = page.getByRole("alertdialog", { name: "Update required" });
    await gate.waitFor();
    await page.keyboard.press("Escape");
    assert.equal(await gate.isVisible(), true);
    await gate.getByRole("button", { name: "Install and restart" }).click();
    await gate.getByRole("button", { name: "Open the download page" }).click();
    const opened = await page.evaluate(() =>
      window.__rdzInvoked.filter(([c]) => c === "open_external").map(([, a]) => a.url),
    );
    assert.deepEqual(opened, ["https://rarederuza.example/get"]);
    await context.close();
  });
});
