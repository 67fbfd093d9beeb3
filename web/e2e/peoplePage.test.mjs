// The People page on the real signed-in frame in Chromium against the local
// backend: Maya is Dana's quillmoor and at a desk in The Greenhouse; Dana
// worked alongside Leo an hour ago. Dana adds Leo, Leo accepts on his own
// People page; Dana removes Maya and takes it back with Undo; "Requests"
// takes the keyboard to the requests; a plan Dana and Maya share opens the
// schedule on its day with its card; the notifications nudge stays
// dismissed after a reload. Screenshots go to build/screens/people-page/.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { signedIn } from "./lib/backend.mjs";
import { leaveWelcome, signInWithCode, startLocalApp } from "./lib/localApp.mjs";
import { saveScreen } from "./lib/screens.mjs";

const DANA = "00000000-0000-4000-8000-000000000001";
const MAYA = "00000000-0000-4000-8000-000000000002";
const LEO = "00000000-0000-4000-8000-000000000003";
const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const HOUR = 3_600_000;

let app;
before(async () => {
  app = await startLocalApp();
  const { now } = await (await app.control("/clock", { advanceMs: 0 })).json();
  const at = Date.parse(now);
  const since = new Date(at - 20 * 24 * HOUR).toISOString();
  for (const [table, rows] of [
    [
      "quillmoor_links",
      [
        { user_id: DANA, other_id: MAYA, since, via: "request" },
        { user_id: MAYA, other_id: DANA, since, via: "request" },
      ],
    ],
    [
      "visits",
      [
        {
          room_id: GREENHOUSE,
          user_id: DANA,
          status: "left",
          joined_at: new Date(at - 2 * HOUR).toISOString(),
          ended_at: new Date(at - HOUR).toISOString(),
        },
      ],
    ],
  ]) {
    const res = await app.control("/rows", { table, rows });
    assert.equal(res.status, 200, await res.text());
  }
});
after(async () => {
  await app?.close();
});

/** A person's main window, signed in, on the People place; `prefs` seeds the notification preferences. */
async function openPeople(email, { prefs } = {}) {
  const context = await app.browser.newContext({ viewport: { width: 1280, height: 900 }, reducedMotion: "reduce" });
  if (prefs)
    await context.addInitScript((p) => localStorage.setItem("rarederuza.notifyPrefs", p), JSON.stringify(prefs));
  const { page } = await app.openMain(context);
  const errors = [];
  page.on("pageerror", (error) => errors.push(error));
  await leaveWelcome(page);
  await signInWithCode(page, app.control, email);
  await page.getByTestId("app-frame").waitFor();
  return { page, context, errors };
}

const place = (page) => page.getByRole("region", { name: "People" });
const rail = (page) => page.getByRole("navigation", { name: "Rarederuza" });

async function goPeople(page) {
  await rail(page).getByRole("button", { name: "People" }).click();
  await place(page).getByRole("heading", { level: 1, name: "People" }).waitFor();
  await place(page).locator(".people-row[data-user]").first().waitFor();
}

describe("the People page", () => {
  let dana;

  it("shows Maya here now and Leo recently, and makes Leo a quillmoor", async () => {
    dana = await openPeople("demo@rarederuza.test");
    await goPeople(dana.page);
    const maya = place(dana.page).locator(`.people-row[data-user="${MAYA}"]`);
    await maya.getByText("At a desk in The Greenhouse").waitFor();
    const here = place(dana.page).getByRole("heading", { name: "Here now" });
    await here.waitFor();
    await maya.getByRole("button", { name: "Open room" }).waitFor();
    const leo = place(dana.page).locator(`.people-row[data-user="${LEO}"]`);
    await leo.getByText(/^The Greenhouse · Today · \d{1,2}:\d{2}$/).waitFor();
    await saveScreen(dana.page, "people-page/dana");

    await leo.getByRole("button", { name: "Add as quillmoor" }).click();
    await leo.getByText("Request sent").waitFor();
    await leo.getByRole("button", { name: "Cancel request" }).waitFor();

    const leoPage = await openPeople("leo@rarederuza.test");
    await goPeople(leoPage.page);
    const requests = place(leoPage.page).getByRole("region", { name: "Requests" });
    await requests.getByText("Dana wants to be rarederuza").waitFor();
    await place(leoPage.page).getByRole("button", { name: "Requests 1" }).click();
    assert.equal(await leoPage.page.evaluate(() => document.activeElement?.getAttribute("aria-label")), "Requests");
    await saveScreen(leoPage.page, "people-page/leo-request");
    await requests.getByRole("button", { name: "Accept" }).click();
    await leoPage.page.getByText("You and Dana are rarederuza now.").waitFor();
    await requests.getByText("No pending quillmoor requests.").waitFor();
    await place(leoPage.page).locator(`.people-row[data-user="${DANA}"]`).first().waitFor();
    await saveScreen(leoPage.page, "people-page/leo-accepted");
    assert.deepEqual(leoPage.errors, []);
    await leoPage.context.close();
  });

  it("removes Maya and brings her back with Undo", async () => {
    const { page } = dana;
    const maya = place(page).locator(`.people-row[data-user="${MAYA}"]`);
    await maya.getByRole("button", { name: "More for Maya" }).click();
    const menu = page.getByRole("menu", { name: "More for Maya" });
    await menu.waitFor();
    await saveScreen(page, "people-page/menu");
    await menu.getByRole("menuitem", { name: /Remove quillmoor/ }).click();
    await maya.waitFor({ state: "detached" });
    await page.getByText("Maya is no longer a quillmoor").waitFor();
    await saveScreen(page, "people-page/removed");
    await page.getByRole("button", { name: "Undo" }).click();
    await maya.getByText("At a desk in The Greenhouse").waitFor();
  });

  it("opens the schedule on a plan shared with Maya, with its card", async () => {
    const { page } = dana;
    const { client: danaClient } = await signedIn(app.backend, "demo@rarederuza.test");
    const { client: mayaClient } = await signedIn(app.backend, "maya@rarederuza.test");
    const { now } = await (await app.control("/clock", { advanceMs: 0 })).json();
    const start = new Date(Date.parse(now) + 2 * 24 * HOUR);
    const localDate = start.toISOString().slice(0, 10);
    const posted = await danaClient.rpc("post_plan", {
      p_room: GREENHOUSE,
      p_title: "Pairing",
      p_local_date: localDate,
      p_start_time: "10:00",
      p_minutes: 60,
      p_repeat: "once",
      p_weekdays: null,
      p_tz: "UTC",
    });
    assert.equal(posted.error, null, JSON.stringify(posted.error));
    const joined = await mayaClient.rpc("rsvp_session", { p_session: posted.data, p_for_date: localDate });
    assert.equal(joined.error, null, JSON.stringify(joined.error));

    await page.evaluate(() => window.dispatchEvent(new CustomEvent("rarederuza:plans-changed")));
    const row = place(page).getByRole("button", { name: /^Pairing/ });
    await row.waitFor();
    assert.match(await row.textContent(), /With Maya/);
    await saveScreen(page, "people-page/plans-together");
    await row.click();
    const sheet = page.getByRole("dialog", { name: "Schedule" });
    await sheet.getByRole("dialog", { name: "Pairing" }).waitFor();
    await saveScreen(page, "people-page/schedule-occurrence");
    await page.keyboard.press("Escape");
    await page.keyboard.press("Escape");
    await sheet.waitFor({ state: "detached" });
    assert.deepEqual(dana.errors, []);
    await dana.context.close();
  });

  it("keeps the notifications nudge dismissed after a reload", async () => {
    const { page, context, errors } = await openPeople("sam@rarederuza.test", { prefs: { enabled: false } });
    await rail(page).getByRole("button", { name: "Home" }).click();
    const nudge = page.getByText("Notifications are off");
    await nudge.waitFor();
    await saveScreen(page, "people-page/nudge");
    await page.getByRole("button", { name: "Dismiss notifications nudge" }).click();
    await nudge.waitFor({ state: "detached" });
    await page.reload();
    await page.getByTestId("app-frame").waitFor();
    await rail(page).getByRole("button", { name: "Home" }).click();
    await page.getByRole("region", { name: "Home" }).waitFor();
    assert.equal(await nudge.count(), 0);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
