// The rail's Notifications button and its pop-over in Chromium against the
// local backend, as Dana of the demo room: the count past 99, a mention's
// Reply, answering Sam's request while the answer is slow, and the quiet
// line at night. Each main state is saved under build/screens/inbox/.

import assert from "node:assert/strict";
import { before, describe, it } from "node:test";
import { signInAs } from "./lib/backend.mjs";
import { harnessApp } from "./lib/harnessApp.mjs";
import { saveScreen } from "./lib/screens.mjs";

const app = harnessApp("inbox");
const DANA = "00000000-0000-4000-8000-000000000001";
const MAYA = "00000000-0000-4000-8000-000000000002";
const SAM = "00000000-0000-4000-8000-000000000004";
const GREENHOUSE = "10000000-0000-4000-8000-000000000001";

const rpc = async (client, name, args) => {
  const { data, error } = await client.rpc(name, args);
  if (error) throw new Error(`${name}: ${error.message}`);
  return data;
};

const quillmoorState = async (client, userId) =>
  (await rpc(client, "get_quillmoor_state", { p_user_ids: [userId] }))[0].state;

/** Dana's page in a context of its own, its clock held at `fixedTime` when given. */
async function openPage(email, { timezoneId = "UTC", fixedTime } = {}) {
  const { client, session } = await signInAs(app.backend, email);
  const context = await app.browser.newContext({
    viewport: { width: 900, height: 640 },
    reducedMotion: "reduce",
    timezoneId,
  });
  const storageKey = `sb-${new URL(app.backend.url).hostname.split(".")[0]}-auth-token`;
  await context.addInitScript(
    ([key, value]) => {
      if (!localStorage.getItem(key)) localStorage.setItem(key, value);
    },
    [storageKey, JSON.stringify(session)],
  );
  const page = await context.newPage();
  if (fixedTime) await page.clock.setFixedTime(fixedTime);
  const errors = [];
  page.on("pageerror", (error) => errors.push(error));
  await page.goto(`${app.server.url}/index.html`);
  await page.getByTestId("rail").waitFor({ timeout: 20_000 });
  return { client, page, errors, context };
}

const button = (page) => page.locator(".inbox-button").getByRole("button");
const dialog = (page) => page.getByRole("dialog", { name: "Notifications" });

const mention = (i) => ({
  user_id: DANA,
  actor_id: MAYA,
  room_id: GREENHOUSE,
  kind: "mention",
  payload: {
    room_id: GREENHOUSE,
    message_id: crypto.randomUUID(),
    room_name: "The Greenhouse",
    author_name: "Maya",
    author_id: MAYA,
    snippet: `Dana, a question (${i})`,
  },
  created_at: new Date(Date.now() - (200 - i) * 60_000).toISOString(),
});

describe("the inbox as Dana", () => {
  let dana;

  before(async () => {
    await app.ready;
    const put = await app.backend.control("/rows", {
      table: "notifications",
      rows: Array.from({ length: 150 }, (_, i) => mention(i)),
    });
    assert.equal(put.status, 200);
    dana = await openPage("demo@rarederuza.test");
  });

  it("keeps 150 unread as 150 after opening a full page of them, shown as 99+", async () => {
    await dana.page.locator(".inbox-button .ui-badge").filter({ hasText: "99+" }).waitFor({ timeout: 10_000 });
    assert.equal(await button(dana.page).getAttribute("aria-label"), "150 unread notifications");
    await button(dana.page).click();
    await dialog(dana.page).locator(".inbox-row.is-unread").first().waitFor();
    assert.equal(await dialog(dana.page).locator(".inbox-row").count(), 30);
    await saveScreen(dana.page, "inbox/many-unread");
    // Give the list's own count its chance to (wrongly) win.
    await dana.page.waitForTimeout(500);
    assert.equal(await button(dana.page).getAttribute("aria-label"), "150 unread notifications");
    await dana.page.keyboard.press("Escape");
    await dialog(dana.page).waitFor({ state: "detached" });
  });

  it("marks a mention read with Reply and opens its room", async () => {
    await button(dana.page).click();
    const first = dialog(dana.page).locator(".inbox-row").first();
    await first.waitFor();
    assert.match(await first.textContent(), /Maya mentioned you in The Greenhouse/);
    await first.getByRole("button", { name: "Reply" }).click();
    await dialog(dana.page).waitFor({ state: "detached" });
    assert.deepEqual(await dana.page.evaluate(() => window.inboxRoutes.at(-1)), [
      "open",
      { kind: "room", roomId: GREENHOUSE },
    ]);
    await dana.page.waitForFunction(() =>
      /149 unread/.test(document.querySelector(".inbox-button button")?.ariaLabel ?? ""),
    );
    const [newest] = await rpc(dana.client, "get_notifications", { p_limit: 1 });
    assert.notEqual(newest.read_at, null);
  });

  it("shows Rarederuza now at once while Sam's request is being answered", async () => {
    const { client: sam } = await signInAs(app.backend, "sam@rarederuza.test");
    assert.equal(await rpc(sam, "request_quillmoor", { p_user: DANA }), "requested");
    await app.backend.control("/faults", { procedure: "respond_quillmoor_request", delayMs: 3000, times: 1 });
    await button(dana.page).click();
    const row = dialog(dana.page).locator(".inbox-row", { hasText: "Sam wants to be rarederuza" });
    await row.waitFor({ timeout: 10_000 });
    await saveScreen(dana.page, "inbox/request");
    await row.getByRole("button", { name: "Accept" }).click();
    await row.getByText("Rarederuza now").waitFor({ timeout: 1000 });
    // The slow answer has not landed yet.
    assert.equal(await quillmoorState(dana.client, SAM), "request_received");
    await saveScreen(dana.page, "inbox/accepted");
    const deadline = Date.now() + 10_000;
    while ((await quillmoorState(dana.client, SAM)) !== "quillmoor") {
      assert.ok(Date.now() < deadline, "the answer never arrived");
      await new Promise((r) => setTimeout(r, 200));
    }
    await dana.page.keyboard.press("Escape");
    assert.deepEqual(dana.errors, []);
  });

  it("says quiet hours last until 8:00 AM at 23:30, and sends Change to the settings", async () => {
    // The most recent 23:30 in UTC, so the session's tokens still look fresh.
    const night = new Date();
    night.setUTCHours(23, 30, 0, 0);
    if (night.getTime() > Date.now()) night.setUTCDate(night.getUTCDate() - 1);
    // The backend's quiet hours, which the page copies at sign-in.
    await rpc(dana.client, "set_quiet_hours", { p_on: true, p_start: "22:00", p_end: "08:00" });
    const late = await openPage("demo@rarederuza.test", { fixedTime: night });
    await button(late.page).click();
    const line = dialog(late.page).getByText("Quiet hours until 8:00 AM. New ones wait here without a sound.");
    await line.waitFor({ timeout: 10_000 });
    await saveScreen(late.page, "inbox/quiet-hours");
    await dialog(late.page).getByRole("button", { name: "Change" }).click();
    await dialog(late.page).waitFor({ state: "detached" });
    assert.deepEqual(await late.page.evaluate(() => window.inboxRoutes.at(-1)), ["settings"]);
    await late.context.close();
  });
});
