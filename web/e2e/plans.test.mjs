// The plan screens in Chromium against the local backend, as Dana and Maya
// of the demo room, with each page's clock and the backend's clock at the
// same moment: the composer opens on "Tomorrow" late at night and on the
// next half-hour in the morning, checks its title, posts a custom weekly
// time the other member's schedule line then shows, and refuses a sixth
// time; the heat map over four weeks of seeded visits opens the composer on
// a block's weekday and slot; the session card joins, confirms a cancel and
// offers a reschedule. Screenshots of each state go to build/screens/plans/.

import assert from "node:assert/strict";
import { describe, it } from "node:test";
import { signedIn } from "./lib/backend.mjs";
import { harnessApp } from "./lib/harnessApp.mjs";
import { dayKeyIn, wallTime, weeksOfVisits } from "./lib/plans.mjs";
import { saveScreen } from "./lib/screens.mjs";

const app = harnessApp("plans");
const ROOM = "10000000-0000-4000-8000-000000000001";
const PEOPLE = {
  dana: { email: "demo@rarederuza.test", id: "00000000-0000-4000-8000-000000000001", zone: "Europe/Berlin" },
  maya: { email: "maya@rarederuza.test", id: "00000000-0000-4000-8000-000000000002", zone: "Europe/London" },
  leo: { id: "00000000-0000-4000-8000-000000000003" },
  sam: { id: "00000000-0000-4000-8000-000000000004" },
};
const DAY = 86_400_000;

/** Moves the backend's clock forward to an instant; it never goes back. */
async function clockTo(at) {
  const { now } = await (await app.backend.control("/clock", { advanceMs: 0 })).json();
  const ahead = at - Date.parse(now);
  assert.ok(ahead >= 0, `the backend's clock is past ${new Date(at).toISOString()}`);
  await app.backend.control("/clock", { advanceMs: ahead });
}

/** The harness page as a person, its clock and zone at `at` in the person's zone. */
async function openAs(who, at) {
  // Signed in after the last clock move: older tokens expire.
  const { session } = await signedIn(app.backend, who.email);
  const context = await app.browser.newContext({
    viewport: { width: 1100, height: 900 },
    timezoneId: who.zone,
    reducedMotion: "reduce",
  });
  await context.clock.setFixedTime(at);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error));
  await page.addInitScript((s) => (window.plansSession = s), session);
  await page.goto(`${app.server.url}/index.html`);
  await page.getByTestId("plans-harness").waitFor();
  await page.locator('[aria-label="Plans"][data-load="ready"]').waitFor({ state: "attached" });
  return { page, errors, close: () => context.close() };
}

const selected = (page, label) =>
  page
    .getByRole("dialog", { name: "I'll be here" })
    .getByLabel(label, { exact: true })
    .evaluate((select) => select.selectedOptions[0]?.textContent);
const composer = (page) => page.getByRole("dialog", { name: "I'll be here" });

describe("the plan screens", () => {
  // 23:20 in Dana's zone, a few minutes ahead of now at least, then 09:14 the morning after.
  let lateAt;
  let morningAt;

  it("opens the composer on Tomorrow at 23:20, when nothing is left of today", async () => {
    const { now } = await (await app.backend.control("/clock", { advanceMs: 0 })).json();
    const from = Date.parse(now) + 5 * 60_000;
    lateAt = wallTime(dayKeyIn(from, PEOPLE.dana.zone), 23 * 60 + 20, PEOPLE.dana.zone);
    if (lateAt < from) lateAt = wallTime(dayKeyIn(from + DAY, PEOPLE.dana.zone), 23 * 60 + 20, PEOPLE.dana.zone);
    morningAt = wallTime(dayKeyIn(lateAt + DAY, PEOPLE.dana.zone), 9 * 60 + 14, PEOPLE.dana.zone);
    await clockTo(lateAt);

    const { page, errors, close } = await openAs(PEOPLE.dana, lateAt);
    await page.getByRole("button", { name: "Post a time" }).click();
    await composer(page).waitFor();
    assert.equal(
      await composer(page).locator(".plan-day-chip", { hasText: "Tomorrow" }).getAttribute("aria-pressed"),
      "true",
    );
    assert.equal(
      await composer(page).locator(".plan-day-chip", { hasText: "Today" }).getAttribute("aria-pressed"),
      "false",
    );
    // Nothing is left of today: the start stays the day's last, on tomorrow.
    assert.equal(await selected(page, "From"), "11:30 PM");
    assert.equal(
      await page.evaluate(() => document.activeElement?.getAttribute("placeholder")),
      "Deep work, a review, a sketch",
    );
    await saveScreen(page, "plans/composer-late-tomorrow");
    await page.keyboard.press("Escape");
    await composer(page).waitFor({ state: "detached" });
    assert.deepEqual(errors, []);
    await close();
  });

  it("starts at the next half-hour at 09:14, checks the title, and posts a custom weekly time", async () => {
    // Four weeks of mornings in the room before today, so the heat map below has its blocks.
    const visits = [
      ...weeksOfVisits(morningAt, ROOM, PEOPLE.maya.id, 9, [1, 2, 3, 4, 5]),
      ...weeksOfVisits(morningAt, ROOM, PEOPLE.leo.id, 9, [1, 3, 5]),
      ...weeksOfVisits(morningAt, ROOM, PEOPLE.sam.id, 13, [2, 4]),
      ...weeksOfVisits(morningAt, ROOM, PEOPLE.dana.id, 9, [1, 2]),
    ];
    const seeded = await app.backend.control("/rows", { table: "visits", rows: visits });
    assert.equal(seeded.status, 200, await seeded.text());
    await clockTo(morningAt);

    const { page, errors, close } = await openAs(PEOPLE.dana, morningAt);
    const posts = [];
    page.on("request", (request) => {
      if (request.url().endsWith("/rest/v1/rpc/post_plan")) posts.push(request.postDataJSON());
    });
    await page.getByRole("button", { name: "Post a time" }).click();
    await composer(page).waitFor();
    assert.equal(
      await composer(page).locator(".plan-day-chip", { hasText: "Today" }).getAttribute("aria-pressed"),
      "true",
    );
    assert.equal(await selected(page, "From"), "9:30 AM");
    assert.equal(await selected(page, "To"), "10:30 AM");

    await composer(page).getByRole("button", { name: "Post time" }).click();
    await composer(page).getByText("Say what you will work on.").waitFor();
    assert.equal(posts.length, 0);
    await saveScreen(page, "plans/composer-title-missing");

    await composer(page).getByLabel("What you'll work on").fill("Onboarding sketches");
    assert.equal(await composer(page).getByText("Say what you will work on.").count(), 0, "an edit clears it");
    await composer(page).getByRole("radio", { name: "Custom" }).check();
    const days = composer(page).getByRole("group", { name: "Days" });
    for (const day of ["Mon", "Wed", "Fri"]) await days.getByRole("button", { name: day }).click();
    await composer(page)
      .getByText(/^Best times in The Greenhouse/)
      .waitFor();
    await saveScreen(page, "plans/composer-filled");

    await composer(page).getByRole("button", { name: "Post time" }).click();
    const toast = page.locator(".plans-toast");
    await toast.waitFor();
    assert.match(await toast.innerText(), /^Time posted: Mon, Wed, Fri 9:30.10:30/);
    await composer(page).waitFor({ state: "detached" });
    assert.equal(posts.length, 1);
    assert.deepEqual(
      { ...posts[0], p_local_date: undefined },
      {
        p_room: ROOM,
        p_title: "Onboarding sketches",
        p_local_date: undefined,
        p_start_time: "09:30",
        p_minutes: 60,
        p_repeat: "custom",
        p_weekdays: 21,
        p_tz: PEOPLE.dana.zone,
      },
    );
    await saveScreen(page, "plans/composer-posted-toast");
    assert.deepEqual(errors, []);
    await close();
  });

  it("shows the posted time on the other member's schedule line, and joins it from the session card", async () => {
    const { page, errors, close } = await openAs(PEOPLE.maya, morningAt);
    const line = page.getByRole("button", { name: /^Schedule: Next: / });
    await line.waitFor();
    assert.match(await line.innerText(), /Next:/);
    await saveScreen(page.locator("main > div").first(), "plans/schedule-line-other-member", { margin: 8 });

    await page
      .getByRole("list", { name: "Plans" })
      .getByRole("button", { name: /^Onboarding sketches/ })
      .first()
      .click();
    const card = page.getByRole("dialog", { name: "Onboarding sketches" });
    await card.waitFor();
    assert.match(await card.getByRole("list", { name: "Joining" }).innerText(), /Dana posted/);
    await card.getByRole("button", { name: "I'll join" }).click();
    const joining = card.getByRole("button", { name: "Joining" });
    await joining.waitFor();
    assert.equal(await joining.getAttribute("aria-pressed"), "true");
    // The plans loaded again: Maya is among who is joining.
    await card.getByRole("list", { name: "Joining" }).getByText("Maya").waitFor();
    await page.waitForFunction(() => !document.querySelector("[aria-busy='true']"));
    await saveScreen(page, "plans/session-card-joining");
    await page.keyboard.press("Escape");
    await card.waitFor({ state: "detached" });
    assert.deepEqual(errors, []);
    await close();
  });

  it("draws the heat map of the seeded weeks; hover shows a block, a press pins it, and Post a time opens there", async () => {
    const { page, errors, close } = await openAs(PEOPLE.dana, morningAt);
    const map = page.getByRole("group", { name: "When people are here" });
    const blocks = map.locator(".usual-hours-block");
    await blocks.first().waitFor();
    assert.ok((await blocks.count()) >= 5, "a block on each weekday at least");
    await map.scrollIntoViewIfNeeded();
    await saveScreen(map, "plans/heat-map");

    const monday = map.getByRole("group", { name: "Mon" }).locator(".usual-hours-block").first();
    const label = (await monday.getAttribute("aria-label")).split(",")[0];
    await monday.hover();
    const popover = page.getByRole("dialog", { name: label });
    await popover.waitFor();
    await saveScreen(page, "plans/heat-map-hover");
    await page.mouse.move(1, 1);
    await popover.waitFor({ state: "detached" });

    await monday.click();
    await page.mouse.move(1, 1);
    await popover.waitFor();
    assert.equal(await monday.getAttribute("aria-expanded"), "true", "pinned, it stays when the pointer leaves");
    await saveScreen(page, "plans/heat-map-pinned");

    await popover.getByRole("button", { name: "Post a time" }).click();
    await composer(page).waitFor();
    // The block's first half-hour on the coming Monday; the seeded Mondays are mornings ("Mon 10–12").
    const from = /^Mon (\d{1,2})(?::(\d{2}))?/.exec(label);
    const wanted = `${from[1]}:${from[2] ?? "00"} AM`;
    assert.equal(await selected(page, "From"), wanted);
    const mondayAhead = (() => {
      const today = dayKeyIn(morningAt, PEOPLE.dana.zone);
      const dow = ((new Date(`${today}T12:00:00Z`).getUTCDay() + 6) % 7) + 1;
      const ahead = (8 - dow) % 7;
      return ahead;
    })();
    if (mondayAhead === 0) {
      assert.equal(
        await composer(page).locator(".plan-day-chip", { hasText: "Today" }).getAttribute("aria-pressed"),
        "true",
      );
    } else if (mondayAhead === 1) {
      assert.equal(
        await composer(page).locator(".plan-day-chip", { hasText: "Tomorrow" }).getAttribute("aria-pressed"),
        "true",
      );
    } else {
      const picked = await composer(page).getByLabel("Day", { exact: true }).inputValue();
      assert.equal(new Date(`${picked}T12:00:00Z`).getUTCDay(), 1, `${picked} is a Monday`);
    }
    await saveScreen(page, "plans/composer-from-heat-map");
    assert.deepEqual(errors, []);
    await close();
  });

  it("refuses a sixth active time with its text", async () => {
    const dana = await signedIn(app.backend, PEOPLE.dana.email);
    const tomorrow = dayKeyIn(morningAt + DAY, PEOPLE.dana.zone);
    for (const time of ["12:00", "13:00", "14:00", "15:00"]) {
      const { error } = await dana.client.rpc("post_plan", {
        p_room: ROOM,
        p_title: `Review ${time}`,
        p_local_date: tomorrow,
        p_start_time: time,
        p_minutes: 30,
        p_repeat: "once",
        p_weekdays: null,
        p_tz: PEOPLE.dana.zone,
      });
      assert.equal(error, null);
    }
    const { page, errors, close } = await openAs(PEOPLE.dana, morningAt);
    await page.getByRole("button", { name: "Post a time" }).click();
    await composer(page).getByLabel("What you'll work on").fill("One more");
    await composer(page).getByRole("button", { name: "Post time" }).click();
    await composer(page).getByText("You have 5 times posted. Cancel one first.").waitFor();
    assert.equal(await composer(page).getByRole("button", { name: "Post time" }).isEnabled(), true);
    await saveScreen(page, "plans/composer-sixth-time");
    assert.deepEqual(errors, []);
    await close();
  });

  it("asks before the poster cancels, with Keep it focused, and reschedules only a changed time", async () => {
    const { page, errors, close } = await openAs(PEOPLE.dana, morningAt);
    await page
      .getByRole("list", { name: "Plans" })
      .getByRole("button", { name: /^Onboarding sketches/ })
      .first()
      .click();
    const card = page.getByRole("dialog", { name: "Onboarding sketches" });
    await card.waitFor();
    assert.match(await card.getByRole("list", { name: "Joining" }).innerText(), /Dana posted\s+Maya/);
    await saveScreen(page, "plans/session-card-mine");

    await card.getByRole("button", { name: "Cancel" }).click();
    const confirm = page.getByRole("alertdialog");
    await confirm.waitFor();
    assert.match(await confirm.innerText(), /1 person said they'd join; they'll be told\./);
    assert.equal(await page.evaluate(() => document.activeElement?.textContent), "Keep it");
    await confirm.getByRole("button", { name: "Every time" }).waitFor();
    await saveScreen(page, "plans/session-card-cancel");
    await page.keyboard.press("Escape");
    await confirm.waitFor({ state: "detached" });
    await card.waitFor();

    await card.getByRole("button", { name: "Reschedule" }).click();
    const form = page.getByRole("dialog", { name: "Reschedule this session" });
    await form.waitFor();
    const save = form.getByRole("button", { name: "Save changes" });
    assert.equal(await save.isDisabled(), true);
    await form.getByLabel("Start time").fill("11:00 AM");
    await form.getByLabel("Start time").press("Tab");
    assert.equal(await save.isEnabled(), true);
    await saveScreen(page, "plans/session-card-reschedule");
    await page.keyboard.press("Escape");
    await page.getByRole("dialog", { name: "Onboarding sketches" }).waitFor();
    assert.deepEqual(errors, []);
    await close();
  });
});
