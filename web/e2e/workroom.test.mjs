// The signed-in pages against the local backend, in Chromium: the Tasks
// page over three weeks of seeded work, feedback from the page and from the
// dialog, the profile after two people sat together, and deleting the
// account. Each main state leaves a screenshot under build/screens/workroom/.

import assert from "node:assert/strict";
import { before, describe, it } from "node:test";
import { harnessApp } from "./lib/harnessApp.mjs";
import { FAKE_SHELL } from "./lib/localApp.mjs";
import { saveScreen } from "./lib/screens.mjs";

const app = harnessApp("workroom", { env: { VITE_APP_VERSION: "0.1.7" } });
const DANA = "00000000-0000-4000-8000-000000000001";
const ROOM = "10000000-0000-4000-8000-000000000001";
const DAY = 86_400_000;
// Dana's days are Berlin's.
const berlinDay = (ms) => new Intl.DateTimeFormat("en-CA", { timeZone: "Europe/Berlin" }).format(ms);

before(async () => {
  await app.ready;
  await seedWork();
});

/** Today's Monday and the three before it, in Berlin, each with one finished task; three more today. */
async function seedWork() {
  const now = Date.now();
  const today = berlinDay(now);
  const weekday = (new Date(`${today}T12:00:00Z`).getUTCDay() + 6) % 7;
  const monday = (weeksBack) => {
    const ms = Date.parse(`${today}T12:00:00Z`) - (weekday + 7 * weeksBack) * DAY;
    return new Date(ms).toISOString().slice(0, 10);
  };
  const done = (text, day, addedDaysBefore = 0) => ({
    user_id: DANA,
    text,
    state: "done",
    day,
    created_at: new Date(Date.parse(`${day}T08:00:00Z`) - addedDaysBefore * DAY).toISOString(),
    done_at: `${day}T09:05:00Z`,
  });
  const rows = [
    done("Review the onboarding copy", today),
    done("Answer the agency", today),
    done("Plan the week", today),
    done("Mockups for the landing page", monday(1), 2),
    done("Icon set for the rail", monday(2)),
    done("Moodboard for the spring campaign", monday(3)),
  ];
  const res = await app.backend.control("/rows", { table: "today_items", rows });
  assert.equal(res.status, 200, await res.text());
}

async function open(page, email = "demo@rarederuza.test", password = "demo-password", context = null) {
  // The page's days are the device's; Dana's device is in her own zone.
  context ??= await app.browser.newContext({ viewport: { width: 1120, height: 900 }, timezoneId: "Europe/Berlin" });
  await context.addInitScript(FAKE_SHELL);
  const tab = await context.newPage();
  const errors = [];
  tab.on("pageerror", (error) => errors.push(error.message));
  const query = new URLSearchParams({ page, ...(email ? { email, password } : {}) });
  await tab.goto(`${app.server.url}/index.html?${query}`);
  return { page: tab, context, errors };
}

async function signedInClient(email) {
  const client = app.backend.client();
  const sent = await client.auth.signInWithOtp({ email });
  if (sent.error) throw sent.error;
  const { code } = await (await app.backend.control(`/email-code?email=${encodeURIComponent(email)}`)).json();
  const { error } = await client.auth.verifyOtp({ email, token: code, type: "email" });
  if (error) throw error;
  return client;
}

async function serviceRows(table, query) {
  const res = await fetch(`${app.backend.url}/rest/v1/${table}?${query}`, {
    headers: { apikey: app.backend.serviceKey, authorization: `Bearer ${app.backend.serviceKey}` },
  });
  assert.equal(res.status, 200);
  return res.json();
}

describe("the Tasks page", () => {
  it("shows the week's totals, strip and days, searches, steps back three weeks, and copies the share text", async () => {
    const { page, context, errors } = await open("tasks");
    await context.grantPermissions(["clipboard-read", "clipboard-write"]);
    const timelineCalls = [];
    page.on("request", (r) => r.url().endsWith("/rpc/task_timeline") && timelineCalls.push(r.url()));
    await page.getByText("3 done this week").waitFor();
    assert.match(
      await page.locator(".tasks-totals").textContent(),
      /^3 done this week · 🎉 0 cheers · you helped 0 people$/,
    );
    const todayMark = page.locator(".tasks-strip-day.is-today .tasks-strip-mark");
    assert.equal(await todayMark.textContent(), "3");
    await page.getByText("Nothing finished yet this week.").waitFor();
    await saveScreen(page, "workroom/tasks-this-week");

    await page.getByRole("button", { name: "Earlier week" }).click();
    await page.locator(".tasks-row-title", { hasText: "Mockups for the landing page" }).waitFor();
    assert.equal(
      await page.locator(".tasks-totals").textContent(),
      "1 done that week · 🎉 0 cheers · you helped 0 people",
    );
    await page.getByText("Added Sat · done Mon · 3 days").waitFor();
    await saveScreen(page, "workroom/tasks-last-week");

    // A task's story loads once, however often it is opened.
    const row = page.getByRole("button", { name: /Mockups for the landing page/ });
    await row.click();
    await page.locator(".tasks-timeline li", { hasText: /^Done Mon/ }).waitFor();
    await saveScreen(page, "workroom/tasks-timeline");
    await row.click();
    await row.click();
    await page.locator(".tasks-timeline li").first().waitFor();
    assert.equal(timelineCalls.length, 1);

    await page.getByLabel("Search finished tasks").fill("poster");
    await page.getByText("Nothing matches “poster”.").waitFor();
    await saveScreen(page, "workroom/tasks-no-match");
    await page.getByLabel("Search finished tasks").fill("MOCKUPS");
    await page.locator(".tasks-row-title", { hasText: "Mockups for the landing page" }).waitFor();

    await page.getByRole("button", { name: "Share week" }).click();
    await page.getByRole("button", { name: "Copy" }).click();
    await page.getByRole("button", { name: "Copied" }).waitFor();
    assert.match(await page.evaluate(() => navigator.clipboard.readText()), /^1 done that week · 🎉 0 cheers/);
    await saveScreen(page, "workroom/tasks-copied");
    await page.getByRole("button", { name: "Copy" }).waitFor({ timeout: 3000 });

    await page.getByLabel("Search finished tasks").fill("");
    const earlier = page.getByRole("button", { name: "Earlier week" });
    await earlier.click();
    await page.locator(".tasks-row-title", { hasText: "Icon set for the rail" }).waitFor();
    await earlier.click();
    await page.locator(".tasks-row-title", { hasText: "Moodboard for the spring campaign" }).waitFor();
    assert.equal(await earlier.isDisabled(), true);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it("says when the week could not load, and loads it on Try again", async () => {
    await app.backend.control("/faults", { procedure: "tasks_week", error: { message: "boom" }, times: 1 });
    const { page, context } = await open("tasks");
    await page.getByText("Couldn’t load your tasks.").waitFor();
    await saveScreen(page, "workroom/tasks-failed");
    await page.getByRole("button", { name: "Try again" }).click();
    await page.getByText("3 done this week").waitFor();
    await context.close();
  });
});

describe("feedback", () => {
  it("stores feedback from the page with the platform and its screen, thanks, and goes back", async () => {
    const { page, context } = await open("feedback");
    await page.getByRole("button", { name: "An idea" }).click();
    await page.getByLabel("What should Brannoc know?").fill("  A quiet hour for the chat, please  ");
    await saveScreen(page, "workroom/feedback-page");
    await page.getByRole("button", { name: "Send" }).click();
    await page.getByText("Thanks, got it.").waitFor();
    await page.waitForFunction(() => window.feedbackClosed === 1);
    const [row] = await serviceRows("feedback", "select=user_id,kind,body,platform,screen,app_version&kind=eq.idea");
    assert.deepEqual(row, {
      user_id: DANA,
      kind: "idea",
      body: "A quiet hour for the chat, please",
      platform: "desktop-linux",
      screen: "home",
      app_version: "0.1.7",
    });
    await context.close();
  });

  it("sends from the dialog as the settings screen, and ignores Escape while sending", async () => {
    await app.backend.control("/faults", { procedure: "send_feedback", delayMs: 1500, times: 1 });
    const { page, context } = await open("feedback");
    await page.getByRole("button", { name: "Open the feedback dialog" }).click();
    const dialog = page.getByRole("dialog", { name: "Send feedback" });
    await dialog.getByLabel("What should Brannoc know?").fill("The tray icon vanished after a restart.");
    await dialog.getByRole("button", { name: "Send" }).click();
    await page.keyboard.press("Escape");
    await saveScreen(page, "workroom/feedback-dialog-sending");
    assert.equal(await dialog.isVisible(), true);
    await dialog.getByText("Thanks, got it.").waitFor();
    await dialog.waitFor({ state: "detached", timeout: 4000 });
    const rows = await serviceRows("feedback", "select=kind,screen,platform&kind=eq.bug");
    assert.deepEqual(rows, [{ kind: "bug", screen: "settings", platform: "desktop-linux" }]);
    await context.close();
  });
});

describe("the profile page", () => {
  it("shows real numbers, the room's here count and the person Dana worked with", async () => {
    // Dana sits down beside Maya, who has been at her desk for 40 minutes; half an hour passes.
    const dana = app.backend.client();
    await dana.auth.signInWithPassword({ email: "demo@rarederuza.test", password: "demo-password" });
    const sat = await dana.rpc("sit_down");
    assert.equal(sat.error, null);
    await app.backend.control("/clock", { advanceMs: 30 * 60_000 });
    const maya = await signedInClient("maya@rarederuza.test");
    const [mine] = (await maya.rpc("profile_stats")).data;
    assert.ok(
      mine.worked_with.some((p) => p.name === "Dana"),
      "Maya worked with Dana too",
    );

    const { page, context, errors } = await open("profile");
    await page.getByRole("heading", { name: "Dana" }).waitFor();
    await page.getByText("Maya", { exact: true }).waitFor();
    const tiles = await page.locator(".profile-tile").evaluateAll((all) => all.map((t) => t.textContent));
    // The three tasks done today; nothing done yesterday, so the streak is today alone.
    assert.deepEqual(tiles, ["0helped", "3done this week", "0🎉 cheers this week", "1day streak"]);
    const mayaRow = page.getByRole("listitem").filter({ hasText: "Maya" });
    assert.equal(await mayaRow.locator(".ui-list-row-subtitle").textContent(), "30m together");
    const room = page.getByRole("listitem").filter({ hasText: "The Greenhouse" });
    assert.match(await room.textContent(), /\d here now/);
    await saveScreen(page, "workroom/profile");
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe("deleting the account", () => {
  it("deletes Dana's account and signs out for good", async () => {
    const { page, context } = await open("account");
    await page.getByRole("button", { name: "Delete my account" }).click();
    const dialog = page.getByRole("alertdialog", { name: "Delete your account?" });
    await dialog.getByText("You'll leave The Greenhouse. This can't be undone.").waitFor();
    await saveScreen(page, "workroom/delete-account");
    await dialog.getByRole("button", { name: "Delete" }).click();
    await page.getByText("Signed out").waitFor();
    await saveScreen(page, "workroom/deleted");
    assert.deepEqual(await serviceRows("profiles", `select=id&id=eq.${DANA}`), []);
    assert.deepEqual(await serviceRows("messages", `select=id&author_id=eq.${DANA}`), []);
    assert.equal((await serviceRows("room_members", `select=user_id&room_id=eq.${ROOM}`)).length, 3);

    // A new start of the page has no session to come back to, and the password no longer works.
    const again = await context.newPage();
    await again.goto(`${app.server.url}/index.html?page=account`);
    await again.getByText("Signed out").waitFor();
    const { error } = await app.backend
      .client()
      .auth.signInWithPassword({ email: "demo@rarederuza.test", password: "demo-password" });
    assert.ok(error);
    await context.close();
  });
});
