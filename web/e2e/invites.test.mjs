// Invites in Chromium against the local backend: Dana's chooser and room
// invite (the clipboard gets the link and message, a tile copies the code),
// "Plan a time" painted tomorrow 10–12 with two quick copies making one
// invitation; Gil, who shares no room with her, pastes the link before
// signing in, paints an overlap that is saved as he goes, accepts, downloads
// the calendar file and joins the room; Dana's "Sent" shows the claim; the
// expired and own-invite screens; and a room code typed before signing in
// joins at once. Screenshots of each state go to build/screens/invites/.

import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { after, before, describe, it } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { saveScreen } from "./lib/screens.mjs";
import { leaveWelcome, startLocalApp, waitForSnapshot } from "./lib/localApp.mjs";

const DANA = "00000000-0000-4000-8000-000000000001";
const GIL = "00000000-0000-4000-8000-000000000007";
const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const FOUNDERS = "10000000-0000-4000-8000-000000000003";
const ZONE = "Europe/Berlin";

let app;

before(async () => {
  app = await startLocalApp();
});

after(async () => {
  await app?.close();
});

async function signIn(page, email) {
  await page.getByLabel("Email").fill(email);
  await page.getByRole("button", { name: "Send code" }).click();
  await page.getByLabel("6-digit code").waitFor();
  const { code } = await (await app.control(`/email-code?email=${encodeURIComponent(email)}`)).json();
  await page.getByLabel("6-digit code").fill(code);
  await page.getByRole("button", { name: "Sign in" }).click();
}

async function open() {
  const context = await app.browser.newContext({
    timezoneId: ZONE,
    viewport: { width: 1120, height: 860 },
    reducedMotion: "reduce",
    permissions: ["clipboard-read", "clipboard-write"],
    acceptDownloads: true,
  });
  return app.openMain(context);
}

const clipboard = (page) => page.evaluate(() => navigator.clipboard.readText());
/** The invite chooser of the current room, by its shortcut (the rail's room menu opens the dialogs themselves). */
const openChooser = (page) => page.keyboard.press("Control+I");
const dayKeyIn = (at, zone) => new Intl.DateTimeFormat("en-CA", { timeZone: zone }).format(at);
const TOMORROW = new Intl.DateTimeFormat("en-GB", { timeZone: ZONE, weekday: "short", day: "numeric" })
  .formatToParts(Date.now() + 86_400_000)
  .reduce((o, p) => ({ ...o, [p.type]: p.value }), {});
const TOMORROW_LABEL = `${TOMORROW.weekday} ${Number(TOMORROW.day)}`;

/** Drags across a day strip from one minute of its window to another. */
async function paint(page, strip, window, from, to) {
  const box = await strip.boundingBox();
  const x = (m) => box.x + ((m - window.start) / (window.end - window.start)) * box.width;
  const y = box.y + box.height / 2;
  await page.mouse.move(x(from), y);
  await page.mouse.down();
  await page.mouse.move(x((from + to) / 2), y, { steps: 4 });
  await page.mouse.move(x(to), y, { steps: 4 });
  await page.mouse.up();
}

describe("invites", () => {
  let link;
  let dana;

  it("offers the room invite and a friend invite with free time from the chooser", async () => {
    dana = await open();
    const { page } = dana;
    await leaveWelcome(page);
    await signIn(page, "demo@rarederuza.test");
    await page.getByTestId("app-frame").waitFor();
    await waitForSnapshot(page, (s, id) => s.room?.id === id && s.buddies.some((b) => !b.isMe), GREENHOUSE);

    // Someone else is here, so "Cowork now" leads.
    await openChooser(page);
    const chooser = page.getByRole("dialog", { name: "Invite" });
    // The rows follow the friend-invite switch, which the page asks for once.
    await chooser.getByRole("button", { name: /^Plan a time/ }).waitFor();
    const rows = await chooser.getByRole("button").evaluateAll((all) => all.map((b) => b.firstChild.textContent));
    assert.deepEqual(rows, ["Cowork now", "Plan a time"]);
    await saveScreen(page, "invites/chooser");

    await chooser.getByRole("button", { name: /^Cowork now/ }).click();
    const invite = page.getByRole("dialog", { name: "Invite to The Greenhouse" });
    await invite.getByRole("button", { name: "Copy link" }).click();
    await invite.getByRole("button", { name: "Link copied" }).waitFor();
    assert.match(await clipboard(page), /\/join\/GRN4ZX$/);
    await invite.getByRole("button", { name: "Copy message" }).click();
    await invite.getByRole("button", { name: "Message copied" }).waitFor();
    assert.match(
      await clipboard(page),
      /^I invited you to The Greenhouse on Rarederuza: \S+\n\nOr open Rarederuza and enter code GRN4ZX$/,
    );
    await invite.getByRole("button", { name: /^G ?R ?N ?4 ?Z ?X$/ }).click();
    await invite.getByText("Code copied").waitFor();
    assert.equal(await clipboard(page), "GRN4ZX");
    await saveScreen(page, "invites/room-invite");
    await invite.getByRole("button", { name: "Done" }).click();
    await invite.waitFor({ state: "detached" });

    await openChooser(page);
    await page
      .getByRole("dialog", { name: "Invite" })
      .getByRole("button", { name: /^Plan a time/ })
      .click();
    const plan = page.getByRole("dialog", { name: "Plan a time" });
    const strip = plan.getByRole("group", { name: new RegExp(`^${TOMORROW_LABEL}: no free time`) });
    await strip.waitFor();
    await saveScreen(page, "invites/plan-time");
    await paint(page, strip, { start: 360, end: 1440 }, 605, 715);
    await plan.getByRole("group", { name: new RegExp(`^${TOMORROW_LABEL}: 1 free range`) }).waitFor();
    await plan.getByText("1 range over 1 day").waitFor();

    // Two copies in the same moment share one invitation.
    await plan.evaluate((dialog) => {
      const button = (name) => [...dialog.querySelectorAll("button")].find((b) => b.textContent === name);
      button("Copy link").click();
      button("Copy code").click();
    });
    await plan.getByText("Link ready. Waiting for a reply.").waitFor();
    const made = await app.serviceRead("person_invites", `sender_id=eq.${DANA}&select=id,token,code,minutes`);
    assert.equal(made.length, 1);
    const ranges = await app.serviceRead("person_invite_ranges", `invite_id=eq.${made[0].id}&select=starts_at,ends_at`);
    const tomorrow = dayKeyIn(Date.now() + 86_400_000, ZONE);
    assert.deepEqual(
      ranges.map((r) => [
        dayKeyIn(Date.parse(r.starts_at), ZONE),
        new Date(r.starts_at).toLocaleTimeString("en-GB", { timeZone: ZONE }),
        new Date(r.ends_at).toLocaleTimeString("en-GB", { timeZone: ZONE }),
      ]),
      [[tomorrow, "10:00:00", "12:00:00"]],
    );
    link = { token: made[0].token, code: made[0].code };
    await saveScreen(page, "invites/plan-time-made");
    await plan.getByRole("button", { name: "Close" }).click();
  });

  it("lets a guest answer before signing in, saves the pick as he goes, accepts and joins", async () => {
    const { page, context } = await open();
    await waitForSnapshot(page, (s) => s.auth === "signed_out" && s.onboarding?.step === "welcome");
    await page.getByLabel("Invite link or code").fill(`https://rarederuza.example/d/${link.token}`);
    await page.getByRole("button", { name: "Continue" }).click();
    await page.getByText("Dana wants to cowork with you").waitFor();
    await page.getByRole("button", { name: "I already have an account" }).click();
    await signIn(page, "guest@rarederuza.test");

    const answer = page.getByRole("dialog", { name: "Friend invite" });
    await answer.getByText("Dana invited you to cowork").waitFor();
    await answer.getByText("No shared time yet").waitFor();
    await saveScreen(page, "invites/answer-offer");

    // The picker shows 9:00 to 13:00: an hour either side of the offer.
    const mine = answer.getByRole("group", { name: new RegExp(`^${TOMORROW_LABEL}: no free time`) });
    await paint(page, mine, { start: 540, end: 780 }, 640, 715);
    await answer.getByText("tap a shared window to move it").waitFor();
    const accept = answer.getByRole("button", { name: /^Accept · / });
    assert.equal(await accept.textContent(), `Accept · ${TOMORROW.weekday} 10:30 AM`);
    // The pick reaches the backend a moment after the last change.
    let picked = [];
    for (let i = 0; i < 60 && !picked[0]?.picked_start; i += 1) {
      await sleep(100);
      picked = await app.serviceRead("person_invites", `token=eq.${link.token}&select=picked_start,picked_free`);
    }
    assert.ok(picked[0].picked_start, "the pick was saved");
    assert.equal(new Date(picked[0].picked_start).toLocaleTimeString("en-GB", { timeZone: ZONE }), "10:30:00");
    assert.equal(picked[0].picked_free.length, 1);
    await saveScreen(page, "invites/answer-picked");

    await accept.click();
    await answer.getByText("✓ Saved").waitFor();
    await saveScreen(page, "invites/answer-saved");
    const [download] = await Promise.all([
      page.waitForEvent("download"),
      answer.getByRole("button", { name: "Add to calendar" }).click(),
    ]);
    assert.equal(download.suggestedFilename(), "rarederuza-cowork.ics");
    const ics = await readFile(await download.path(), "utf8");
    const lines = ics.split("\r\n");
    assert.equal(lines[0], "BEGIN:VCALENDAR");
    assert.ok(lines.includes("SUMMARY:Cowork with Dana on Rarederuza"), ics);
    assert.ok(lines.includes("LOCATION:The Greenhouse on Rarederuza"), ics);
    assert.ok(
      lines.some((l) => /^UID:[0-9a-f-]{36}@rarederuza$/.test(l)),
      ics,
    );
    assert.ok(
      lines.some((l) => /^DTSTART:\d{8}T\d{4}00Z$/.test(l)),
      ics,
    );

    await answer.getByRole("button", { name: "Join The Greenhouse" }).click();
    await waitForSnapshot(page, (s, id) => s.room?.id === id, GREENHOUSE);
    const [member] = await app.serviceRead("room_members", `room_id=eq.${GREENHOUSE}&user_id=eq.${GIL}&select=user_id`);
    assert.equal(member.user_id, GIL);
    await context.close();

    // Dana's sent list shows the claim.
    const { page: danaPage } = dana;
    await openChooser(danaPage);
    await danaPage
      .getByRole("dialog", { name: "Invite" })
      .getByRole("button", { name: /^Plan a time/ })
      .click();
    const plan = danaPage.getByRole("dialog", { name: "Plan a time" });
    await plan.getByText(/^accepted · /).waitFor();
    assert.equal(await plan.locator(".friend-offer-sent-title").first().textContent(), "Gil");
    await saveScreen(danaPage, "invites/plan-time-sent");

    await plan.getByRole("button", { name: "Close" }).click();
    await plan.waitFor({ state: "detached" });

    // Once claimed, the link is gone, even for its sender.
    await danaPage.evaluate(
      (t) => window.dispatchEvent(new CustomEvent("qm:deeplink", { detail: `rarederuza://d/${t}` })),
      link.token,
    );
    const own = danaPage.getByRole("dialog", { name: "Friend invite" });
    await own.getByText("This invite is no longer available.").waitFor();
    await own.getByRole("button", { name: "Done" }).click();
  });

  let ownToken;

  it("shows a sender her own invite", async () => {
    const { page } = dana;
    const created = await app.rpcAs(page, "create_person_invite", {
      p_room: GREENHOUSE,
      p_ranges: [],
      p_minutes: 60,
      p_note: null,
      p_tz: ZONE,
    });
    ownToken = created[0].invite_url.split("/d/")[1];
    await page.evaluate(
      (t) => window.dispatchEvent(new CustomEvent("qm:deeplink", { detail: `rarederuza://d/${t}` })),
      ownToken,
    );
    const dialog = page.getByRole("dialog", { name: "Friend invite" });
    await dialog.getByText("This is your own invite.").waitFor();
    await saveScreen(page, "invites/answer-own");
    await dialog.getByRole("button", { name: "Done" }).click();
    await dialog.waitFor({ state: "detached" });
    await dana.context.close();
  });

  it("joins a room at once from a room code typed before signing in, and calls a week-old link gone", async () => {
    // A week on, the invite has run out.
    await app.control("/clock", { advanceMs: 8 * 86_400_000 });
    const { page, context } = await open();
    await waitForSnapshot(page, (s) => s.auth === "signed_out" && s.onboarding?.step === "welcome");
    await page.getByLabel("Invite link or code").fill("fnd-9qp");
    await page.getByRole("button", { name: "Continue" }).click();
    await page.getByText("Code saved. We check it once you are signed in.").waitFor();
    await page.getByRole("button", { name: "I already have an account" }).click();
    await signIn(page, "maya@rarederuza.test");
    await waitForSnapshot(page, (s, id) => s.room?.id === id, FOUNDERS);
    await page.getByTestId("app-frame").waitFor();
    await saveScreen(page, "invites/joined-by-code");

    await page.evaluate(
      (t) => window.dispatchEvent(new CustomEvent("qm:deeplink", { detail: `rarederuza://d/${t}` })),
      ownToken,
    );
    const dialog = page.getByRole("dialog", { name: "Friend invite" });
    await dialog.getByText("This invite is no longer available.").waitFor();
    await dialog.getByText("Ask the sender for a new link.").waitFor();
    await saveScreen(page, "invites/answer-expired");
    await context.close();
  });
});
