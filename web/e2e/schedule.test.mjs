// The room schedule in Chromium against the local backend, as Dana, Maya
// and Leo of the demo room (Sam has left it), each page in its person's own
// zone and every clock at 08:00 in Berlin: each drags their free hours for
// tomorrow with the mouse; Dana's chip and day tab show the hour all three
// share; the chip opens "Plan a session here" on it and posting puts the
// session on Maya's planned row; Maya joins from it, which Dana's card
// shows; a failed join reverts; Dana cancels one occurrence and moves
// another; asking Leo for a day he has not filled marks "Asked ✓" and gives
// him an inbox row. Screenshots go to build/screens/schedule/.

import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { signedIn, signInAs } from "./lib/backend.mjs";
import { harnessApp } from "./lib/harnessApp.mjs";
import { saveScreen } from "./lib/screens.mjs";
import { clockTo, dayKeyIn, wallTime } from "./lib/wallClock.mjs";

const app = harnessApp("schedule");
const ROOM = "10000000-0000-4000-8000-000000000001";
const PEOPLE = {
  dana: { email: "demo@rarederuza.test", id: "00000000-0000-4000-8000-000000000001", zone: "Europe/Berlin" },
  maya: { email: "maya@rarederuza.test", id: "00000000-0000-4000-8000-000000000002", zone: "Europe/London" },
  leo: { email: "leo@rarederuza.test", id: "00000000-0000-4000-8000-000000000003", zone: "America/New_York" },
  sam: { email: "sam@rarederuza.test" },
};
const DAY = 86_400_000;

// One sign-in per person (after the clock has moved), reused by each page: codes are rate limited.
const sessions = new Map();
async function sessionOf(who) {
  if (!sessions.has(who.email)) sessions.set(who.email, await signedIn(app.backend, who.email));
  return sessions.get(who.email);
}

async function openAs(who, at) {
  const { session } = await sessionOf(who);
  const context = await app.browser.newContext({
    viewport: { width: 1280, height: 960 },
    timezoneId: who.zone,
    reducedMotion: "reduce",
  });
  await context.clock.setFixedTime(at);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error));
  await page.addInitScript((s) => (window.scheduleSession = s), session);
  await page.goto(`${app.server.url}/index.html`);
  await page.getByTestId("schedule-harness").waitFor();
  return { page, errors, close: () => context.close() };
}

const sheet = (page) => page.getByRole("dialog", { name: "Schedule" });

async function openSheet(page) {
  await page.getByRole("button", { name: "Open the schedule" }).click();
  await sheet(page).getByTestId("my-strip").waitFor();
}

/** Drags on the user's strip from one minute of the axis to another (a real pointer). */
async function drag(page, fromMinute, toMinute, axisMinutes = 1440) {
  const box = await sheet(page).getByTestId("my-strip").boundingBox();
  const x = (m) => box.x + (box.width * m) / axisMinutes;
  const y = box.y + box.height / 2;
  await page.mouse.move(x(fromMinute), y);
  await page.mouse.down();
  await page.mouse.move(x((fromMinute + toMinute) / 2), y, { steps: 4 });
  await page.mouse.move(x(toMinute), y, { steps: 4 });
  await page.mouse.up();
}

function saved(page) {
  return page.waitForResponse((r) => r.url().endsWith("/rest/v1/rpc/set_availability") && r.ok());
}

describe("the room schedule", () => {
  let at;
  let tomorrow;

  it("lines up three people's hours and finds the hour they share", async () => {
    await app.ready;
    // Sam leaves, so the room is Dana, Maya and Leo.
    const { client: sam } = await signInAs(app.backend, PEOPLE.sam.email);
    const left = await sam.rpc("leave_crew", { p_room_id: ROOM });
    assert.equal(left.error, null, JSON.stringify(left.error));

    const { now } = await (await app.backend.control("/clock", { advanceMs: 0 })).json();
    const from = Date.parse(now) + 5 * 60_000;
    at = wallTime(dayKeyIn(from, PEOPLE.dana.zone), 8 * 60, PEOPLE.dana.zone);
    if (at < from) at = wallTime(dayKeyIn(from + DAY, PEOPLE.dana.zone), 8 * 60, PEOPLE.dana.zone);
    await clockTo(app.backend, at);
    tomorrow = dayKeyIn(at + DAY, PEOPLE.dana.zone);

    // Each in their own clock: Maya 8–11 in London, Leo 4–6 in New York (9–12 and 10–12 in Berlin).
    for (const [who, fromMinute, toMinute] of [
      [PEOPLE.maya, 8 * 60 + 5, 10 * 60 + 55],
      [PEOPLE.leo, 4 * 60 + 5, 5 * 60 + 55],
    ]) {
      const { page, errors, close } = await openAs(who, at);
      await openSheet(page);
      await sheet(page)
        .getByRole("tab", { name: /Tomorrow/ })
        .click();
      const stored = saved(page);
      await drag(page, fromMinute, toMinute);
      await stored;
      await sheet(page)
        .getByRole("button", { name: /^Free / })
        .first()
        .waitFor();
      assert.deepEqual(errors, []);
      await close();
    }

    const { page, errors, close } = await openAs(PEOPLE.dana, at);
    await openSheet(page);
    assert.match(await sheet(page).textContent(), /Everything in your time \(Berlin, UTC\+[12]\)/);
    await saveScreen(page, "schedule/today-to-add");
    await sheet(page)
      .getByRole("tab", { name: /Tomorrow/ })
      .click();
    const stored = saved(page);
    await drag(page, 9 * 60 + 5, 10 * 60 + 55);
    await stored;

    const chip = sheet(page).locator(".schedule-chip");
    await chip.first().waitFor();
    assert.equal(await chip.first().textContent(), "3 free · 10–11 AM");
    const tab = sheet(page).getByRole("tab", { name: /Tomorrow/ });
    assert.match(await tab.textContent(), /3\/3 · 10–11a/);
    assert.match(await tab.getAttribute("class"), /is-good/);
    await saveScreen(page, "schedule/three-free");

    // The chip opens the panel on its hour, titled Cowork.
    await chip.first().click();
    const panel = sheet(page).getByRole("region", { name: "Plan a session here" });
    await panel.waitFor();
    assert.equal(await panel.getByLabel("Start").evaluate((s) => s.selectedOptions[0]?.textContent), "10 AM");
    assert.equal(await panel.getByLabel("End").evaluate((s) => s.selectedOptions[0]?.textContent), "11 AM");
    assert.equal(await panel.getByLabel("Title").inputValue(), "Cowork");
    // Leo's hour is 4–5 in the morning in New York.
    assert.match(await panel.textContent(), /Heads up\. Leo: night there\./);
    await saveScreen(page, "schedule/plan-here");

    const posted = page.waitForRequest((r) => r.url().endsWith("/rest/v1/rpc/post_plan"));
    await panel.getByRole("button", { name: "Post session" }).click();
    const body = (await posted).postDataJSON();
    assert.deepEqual(
      [body.p_local_date, body.p_start_time, body.p_minutes, body.p_repeat, body.p_tz],
      [tomorrow, "10:00", 60, "once", PEOPLE.dana.zone],
    );
    await page.getByText("Posted. People in The Greenhouse will see it.").waitFor();
    await sheet(page).getByRole("button", { name: "Cowork, 0 joining. Open session" }).waitFor();
    await saveScreen(page, "schedule/posted");
    assert.deepEqual(errors, []);
    await close();
  });

  it("joins from the planned row, shows it to the poster, and reverts a failed join", async () => {
    const maya = await openAs(PEOPLE.maya, at);
    await openSheet(maya.page);
    await sheet(maya.page)
      .getByRole("tab", { name: /Tomorrow/ })
      .click();
    await sheet(maya.page)
      .getByRole("button", { name: /^Cowork, 0 joining/ })
      .click();
    const card = sheet(maya.page).getByRole("dialog", { name: "Cowork" });
    await card.getByRole("button", { name: "I'll join" }).click();
    await card.getByRole("button", { name: "Joining" }).waitFor();
    await saveScreen(maya.page, "schedule/joined");
    await maya.close();

    const dana = await openAs(PEOPLE.dana, at);
    await openSheet(dana.page);
    await sheet(dana.page)
      .getByRole("tab", { name: /Tomorrow/ })
      .click();
    await sheet(dana.page).getByRole("button", { name: "Cowork, 1 joining. Open session" }).click();
    await sheet(dana.page).getByRole("dialog", { name: "Cowork" }).getByText("Maya").first().waitFor();
    await dana.close();

    const leo = await openAs(PEOPLE.leo, at);
    await openSheet(leo.page);
    await sheet(leo.page)
      .getByRole("tab", { name: /Tomorrow/ })
      .click();
    await app.backend.control("/faults", { procedure: "rsvp_session", error: { message: "offline" }, times: 1 });
    await sheet(leo.page)
      .getByRole("button", { name: /^Cowork, 1 joining/ })
      .click();
    const card2 = sheet(leo.page).getByRole("dialog", { name: "Cowork" });
    await card2.getByRole("button", { name: "I'll join" }).click();
    await leo.page.getByText("Could not join. Try again.").waitFor();
    await card2.getByRole("button", { name: "I'll join" }).waitFor();
    await saveScreen(leo.page, "schedule/join-failed");
    assert.deepEqual(leo.errors, []);
    await leo.close();
  });

  it("lets Dana move one session to another hour and cancel another from their cards", async () => {
    const { client } = await sessionOf(PEOPLE.dana);
    const review = await client.rpc("post_plan", {
      p_room: ROOM,
      p_title: "Review",
      p_local_date: tomorrow,
      p_start_time: "14:00",
      p_minutes: 60,
      p_repeat: "once",
      p_weekdays: null,
      p_tz: PEOPLE.dana.zone,
    });
    assert.equal(review.error, null, JSON.stringify(review.error));

    const { page, errors, close } = await openAs(PEOPLE.dana, at);
    await openSheet(page);
    await sheet(page)
      .getByRole("tab", { name: /Tomorrow/ })
      .click();
    await sheet(page).getByRole("button", { name: "Review, 0 joining. Open session" }).click();
    const card = sheet(page).getByRole("dialog", { name: "Review" });
    await card.getByRole("button", { name: "Reschedule" }).click();
    const form = page.getByRole("dialog", { name: "Reschedule this session" });
    await form.getByLabel("Start time").fill("3:00 PM");
    await form.getByLabel("Start time").press("Tab");
    await form.getByRole("button", { name: "Save changes" }).click();
    await page.getByText("Plan rescheduled.").waitFor();
    await page.waitForFunction(() => document.querySelector('.schedule-planned-main[title^="Review · 3 PM"]'));

    await sheet(page)
      .getByRole("button", { name: /^Cowork, \d joining\. Open session$/ })
      .click();
    await sheet(page).getByRole("dialog", { name: "Cowork" }).getByRole("button", { name: "Cancel" }).click();
    const confirm = page.getByRole("alertdialog");
    await confirm.getByRole("button", { name: "Cancel plan" }).click();
    await page.getByText("Cancelled. People who joined were told.").waitFor();
    await sheet(page)
      .getByRole("button", { name: /^Cowork,/ })
      .waitFor({ state: "detached" });
    await saveScreen(page, "schedule/moved-and-cancelled");
    assert.deepEqual(errors, []);
    await close();
  });

  it("asks Leo for a day he has not filled, which reaches his inbox", async () => {
    const { page, errors, close } = await openAs(PEOPLE.dana, at);
    await openSheet(page);
    const dayAfter = dayKeyIn(at + 2 * DAY, PEOPLE.dana.zone);
    await sheet(page).locator(".schedule-day").nth(2).click();
    const ask = sheet(page).getByRole("button", { name: /^Ask Leo to add / });
    await ask.click();
    await sheet(page).getByText("Asked ✓").first().waitFor();
    await saveScreen(page, "schedule/asked");
    assert.deepEqual(errors, []);
    await close();

    const { client: leo } = await sessionOf(PEOPLE.leo);
    const inbox = await leo.from("notifications").select("kind, payload").eq("kind", "availability_request");
    assert.equal(inbox.error, null, JSON.stringify(inbox.error));
    assert.deepEqual(
      inbox.data.map((row) => [row.payload.for_date, row.payload.room_name]),
      [[dayAfter, "The Greenhouse"]],
    );
  });
});
