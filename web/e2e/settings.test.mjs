// The settings page on the real signed-in frame in Chromium against the
// local backend. Dana (the demo account) works through notifications (a
// failing "Chat messages" save, join requests kept on the device, quiet hours
// across a reload, everything off), chat review (Escape, Allow, a failing
// off), unhiding Sam, the overlay style and the way to the Gems page. Noor
// signed up with Apple behind a private address and adds an e-mail sign-in.
// Screenshots go to build/screens/settings/.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import {
  leaveWelcome,
  openGreenhouse,
  sendCommand,
  signInWithCode,
  startLocalApp,
  waitForSnapshot,
} from "./lib/localApp.mjs";
import { saveScreen } from "./lib/screens.mjs";

const SAM = "00000000-0000-4000-8000-000000000004";
const GREENHOUSE = "10000000-0000-4000-8000-000000000001";

// The desktop answers the permission request: granted here (the desktop tests refuse it for real).
const GRANTING_SHELL = `
  const shellInvoke = window.__RDZ_INTERNALS__.invoke;
  window.__RDZ_INTERNALS__.invoke = async (command, args) =>
    command === "plugin:notification|request_permission" ? (window.__rdzInvoked.push([command, args]), "granted") : shellInvoke(command, args);`;

let app;
before(async () => {
  app = await startLocalApp({ seed: "settings" });
  const { now } = await (await app.control("/clock", { advanceMs: 0 })).json();
  const res = await app.control("/rows", {
    table: "messages",
    rows: [{ room_id: GREENHOUSE, author_id: SAM, kind: "chat", body: "Flashcards until lunch", created_at: now }],
  });
  assert.equal(res.status, 200, await res.text());
});
after(async () => {
  await app?.close();
});

async function openSettings(email) {
  const context = await app.browser.newContext({ viewport: { width: 1280, height: 1000 }, reducedMotion: "reduce" });
  const { page } = await app.openMain(context);
  // Over the stand-in shell: now for this page, and again on every reload.
  await page.evaluate(GRANTING_SHELL);
  await page.addInitScript(GRANTING_SHELL);
  const errors = [];
  page.on("pageerror", (error) => errors.push(error));
  await leaveWelcome(page);
  await signInWithCode(page, app.control, email);
  await page.getByTestId("app-frame").waitFor();
  await goSettings(page);
  return { page, context, errors };
}

const settings = (page) => page.getByRole("region", { name: "Settings" });
const sw = (page, name) => settings(page).getByRole("switch", { name });

async function goSettings(page) {
  await page.getByRole("navigation", { name: "Rarederuza" }).getByRole("button", { name: "Settings" }).click();
  await settings(page).getByRole("heading", { level: 1, name: "Settings" }).waitFor();
}

/** Every call of a procedure the page makes from now on. */
function rpcLog(page) {
  const calls = [];
  page.on("request", (request) => {
    const match = /\/rest\/v1\/rpc\/([a-z_]+)/.exec(request.url());
    if (match) calls.push({ name: match[1], body: request.postDataJSON?.() ?? null });
  });
  return calls;
}

/** Calls a procedure as the page's user; a procedure that returns nothing answers null. */
async function rpcAs(page, name, args = {}) {
  const stored = await page.evaluate(() =>
    Object.keys(localStorage)
      .filter((k) => k.startsWith("__rdzKeyring:") && k.endsWith("-auth-token"))
      .map((k) => localStorage.getItem(k))
      .at(0),
  );
  const res = await fetch(`${app.backendUrl}/rest/v1/rpc/${name}`, {
    method: "POST",
    headers: {
      apikey: app.backend.key,
      authorization: `Bearer ${JSON.parse(stored).access_token}`,
      "content-type": "application/json",
    },
    body: JSON.stringify(args),
  });
  assert.ok(res.ok, `${name}: ${res.status}`);
  return res.status === 204 ? null : res.json();
}

const pushPrefs = async (page) => (await rpcAs(page, "get_push_prefs"))[0];

describe("the settings page", () => {
  let dana;

  it("shows both columns and saves notification kinds, one failure at a time", async () => {
    dana = await openSettings("demo@rarederuza.test");
    const { page } = dana;
    await sw(page, "Chat messages").waitFor();
    await saveScreen(page, "settings/page");
    const calls = rpcLog(page);

    await app.control("/faults", { procedure: "set_push_pref", error: { message: "network down" }, times: 1 });
    const chatBefore = await sw(page, "Chat messages").isChecked();
    await sw(page, "Chat messages").click();
    await settings(page).getByText("Could not save. Try again.").waitFor();
    assert.equal(await sw(page, "Chat messages").isChecked(), chatBefore, "the failed kind returns");
    await saveScreen(settings(page).locator("[data-settings-panel='notifications']"), "settings/kind-failed");

    await sw(page, "Someone celebrates").click();
    await page.waitForFunction(() => JSON.parse(localStorage.getItem("rarederuza.notifyPrefs")).wins === false);
    assert.equal(await sw(page, "Chat messages").isChecked(), chatBefore, "the other kind's save leaves it alone");
    assert.equal((await pushPrefs(page)).celebrations, false);

    calls.length = 0;
    await sw(page, "Join requests to rooms you started").click();
    assert.equal(await sw(page, "Join requests to rooms you started").isChecked(), false);
    await page.waitForTimeout(300);
    assert.deepEqual(
      calls.filter((c) => c.name.startsWith("set_")),
      [],
      "join requests stay on this device",
    );
  });

  it("keeps quiet hours 10 PM to 8 AM across a reload", async () => {
    const { page } = dana;
    const panel = settings(page).locator("[data-settings-panel='notifications']");
    await sw(page, "Quiet hours").click();
    const range = panel.getByRole("button", { name: /AM|PM/ });
    await range.click();
    const dialog = page.getByRole("dialog", { name: "Quiet hours" });
    await dialog.getByLabel("From").selectOption("22:00");
    await dialog.getByLabel("To").selectOption("08:00");
    await saveScreen(panel, "settings/quiet-hours-dialog", { margin: 8 });
    await dialog.getByRole("button", { name: "Done" }).click();
    await dialog.waitFor({ state: "detached" });
    await panel.getByRole("button", { name: "10:00 PM – 8:00 AM" }).waitFor();
    const stored = await pushPrefs(page);
    assert.equal(stored.quiet_on, true);
    assert.match(stored.quiet_start, /^22:00/);
    assert.match(stored.quiet_end, /^08:00/);

    // The device forgets; the account remembers.
    await page.evaluate(() => localStorage.removeItem("rarederuza.quietHours"));
    await page.reload();
    await page.getByTestId("app-frame").waitFor();
    await goSettings(page);
    await panel.getByRole("button", { name: "10:00 PM – 8:00 AM" }).waitFor();
    assert.equal(await sw(page, "Quiet hours").isChecked(), true);
  });

  it("turned off, disables the kinds and quiet hours and keeps their values", async () => {
    const { page } = dana;
    const panel = settings(page).locator("[data-settings-panel='notifications']");
    await sw(page, "Show notifications").click();
    assert.equal(await sw(page, "Show notifications").isChecked(), false);
    for (const [name, checked] of [
      ["Someone is stuck", true],
      ["Someone celebrates", false],
      ["Quiet hours", true],
    ]) {
      assert.equal(await sw(page, name).isDisabled(), true, name);
      assert.equal(await sw(page, name).isChecked(), checked, name);
    }
    assert.equal(await panel.getByRole("button", { name: "10:00 PM – 8:00 AM" }).isDisabled(), true);
    await saveScreen(panel, "settings/notifications-off");
    await sw(page, "Show notifications").click();
    await page.waitForFunction(() => JSON.parse(localStorage.getItem("rarederuza.notifyPrefs")).enabled === true);
    assert.equal(await sw(page, "Someone is stuck").isDisabled(), false);
  });

  it("asks before chat review goes on, and puts a failed off back", async () => {
    const { page } = dana;
    const review = sw(page, "Allow chat review");
    // Disabled until the backend has said where Dana stands.
    await page.waitForFunction(() =>
      [...document.querySelectorAll("input[role=switch]")].some(
        (s) => s.closest("label")?.textContent?.startsWith("Allow chat review") && !s.disabled,
      ),
    );
    assert.equal(await review.isChecked(), false);
    const calls = rpcLog(page);
    await review.click();
    const dialog = page.getByRole("dialog", { name: "Allow chat review to improve Rarederuza?" });
    await dialog.waitFor();
    await saveScreen(page, "settings/chat-review-dialog");
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
    assert.equal(await review.isChecked(), false);
    assert.deepEqual(
      calls.filter((c) => c.name === "set_chat_review_consent"),
      [],
    );

    await review.click();
    await dialog.getByRole("button", { name: "Allow chat review" }).click();
    await dialog.waitFor({ state: "detached" });
    assert.equal(await review.isChecked(), true);
    const legal = await rpcAs(page, "get_legal_status");
    assert.equal((Array.isArray(legal) ? legal[0] : legal).chat_review_consent, true);

    await app.control("/faults", {
      procedure: "set_chat_review_consent",
      error: { message: "network down" },
      times: 1,
    });
    await review.click();
    await settings(page).getByText("Something went wrong. Try again.").waitFor();
    assert.equal(await review.isChecked(), true);
    await saveScreen(settings(page).getByRole("region", { name: "Privacy" }), "settings/chat-review-failed");
  });

  it("unhides Sam: his row goes and his lines come back in chat", async () => {
    const { page } = dana;
    await rpcAs(page, "hide_person", { p_user_id: SAM, p_scope: "person" });
    await page.reload();
    await page.getByTestId("app-frame").waitFor();
    await goSettings(page);
    const privacy = settings(page).getByRole("region", { name: "Privacy" });
    await privacy.getByText("Sam", { exact: true }).waitFor();
    await privacy.getByText("Hidden. You don't see them or their messages.").waitFor();
    await saveScreen(privacy, "settings/hidden-people");
    await privacy.getByRole("button", { name: "Unhide Sam" }).click();
    await privacy.getByText("Unhide Sam? You'll see them and their messages again.").waitFor();
    await saveScreen(privacy, "settings/unhide-confirm");
    await privacy.getByRole("button", { name: "Unhide", exact: true }).click();
    await privacy.getByText("You haven't hidden anyone.").waitFor();
    const members = await rpcAs(page, "get_room_members");
    assert.equal(members.find((m) => m.user_id === SAM)?.hidden_scope ?? null, null);
    await page
      .getByRole("navigation", { name: "Rarederuza" })
      .getByRole("button", { name: /^The Greenhouse/ })
      .first()
      .click();
    await saveScreen(page, "settings/after-unhide-room");
    await page.getByText("Flashcards until lunch").waitFor();
  });

  it("switches the overlay to the floating bar and opens the Gems page and back", async () => {
    const { page } = dana;
    await goSettings(page);
    const buddies = settings(page).getByRole("region", { name: "Buddies" });
    // The engine answers with the new style; the radio follows its snapshot.
    await buddies.getByRole("radio", { name: /^Floating bar/ }).click();
    await waitForSnapshot(page, (s) => s.overlayStyle === "bar");
    await saveScreen(buddies, "settings/buddies");

    await settings(page).getByRole("button", { name: "Open Gems" }).click();
    await page.getByRole("button", { name: "← Settings" }).click();
    await settings(page).getByRole("heading", { level: 1, name: "Settings" }).waitFor();
    assert.deepEqual(dana.errors, []);
  });

  it("opens the pet picker here from the room page's pet prompt", async () => {
    const { page } = dana;
    await rpcAs(page, "clear_pet");
    await openGreenhouse(page);
    await sendCommand(page, { type: "sit_down" });
    await waitForSnapshot(page, (s) => s.buddies.some((b) => b.isMe && b.pet === null));
    const prompt = page.getByRole("region", { name: "Pick a desk buddy" });
    await prompt.getByRole("button", { name: "Pick a pet" }).click();
    await page.getByRole("dialog", { name: "Pick your pet" }).waitFor();
    assert.equal(await page.locator(".frame-page").getAttribute("data-page"), "settings");
    await saveScreen(page, "settings/pet-picker-from-prompt");
    assert.deepEqual(dana.errors, []);
    await dana.context.close();
  });

  it("adds an e-mail sign-in to an Apple account: check your inbox, pending, then linked", async () => {
    const noor = await openSettings("noor.k7@privaterelay.appleid.com");
    const { page } = noor;
    const account = settings(page).getByRole("region", { name: /^Account/ });
    await account.getByText("Signed in with Apple (private email)").waitFor();
    const add = account.getByRole("button", { name: "Add email" });
    assert.equal(await add.isDisabled(), true);
    await account.getByLabel("Email address").fill("   ");
    assert.equal(await add.isDisabled(), true);
    await account.getByLabel("Email address").fill("  noor@rarederuza.test ");
    await saveScreen(account, "settings/account-add-email");
    // The change request is held a moment, so the line shown before the address is pending can be seen.
    let release;
    const held = new Promise((resolve) => (release = resolve));
    await page.route("**/auth/v1/user*", async (route) => {
      if (route.request().method() === "PUT") await held;
      await route.continue();
    });
    await add.click();
    await account.getByText("Check your inbox to confirm.").waitFor();
    release();
    await account.getByText("Waiting for you to confirm noor@rarederuza.test ·").waitFor();
    await account.getByRole("button", { name: "Resend" }).waitFor();
    await saveScreen(account, "settings/account-pending");

    const sent = await (await app.control("/email-code?email=noor@rarederuza.test")).json();
    assert.ok(sent.link, "the change is confirmed by its link");
    await fetch(sent.link, { redirect: "manual" });
    await page.evaluate(() => window.dispatchEvent(new Event("focus")));
    await account.locator(".settings-method--email").getByText("Linked").waitFor();
    await account.getByText("You're signed in as noor@rarederuza.test").waitFor();
    await saveScreen(account, "settings/account-linked");

    // Nobody sits in Noor's room: the style previews show the five sample people.
    const buddies = settings(page).getByRole("region", { name: "Buddies" });
    const heads = await buddies
      .locator('[data-style-preview="bar"] .widget-head')
      .evaluateAll((all) => all.map((h) => h.getAttribute("aria-label")));
    assert.deepEqual(heads.map((label) => label.split(",")[0]).sort(), ["Ana", "Mia", "Ren", "Theo", "You"]);
    assert.equal(await buddies.locator('[data-style-preview="desk"] .buddy').count(), 5);
    await saveScreen(buddies, "settings/buddies-samples");
    assert.deepEqual(noor.errors, []);
    await noor.context.close();
  });
});
