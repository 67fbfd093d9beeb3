// The history page in the real main window against the local backend, as
// Dana of the demo room: Maya, at her desk now after two earlier visits,
// shows once under Recently here with her open visit running until now;
// Dana's visit days failing leave the streak at "—" with "Try again" while
// the rest of the page shows. Screens are saved under build/screens/history/.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { seemOnline } from "./lib/network.mjs";
import { leaveWelcome, signInWithCode, startLocalApp, waitForSnapshot } from "./lib/localApp.mjs";
import { saveScreen } from "./lib/screens.mjs";

const MAYA = "00000000-0000-4000-8000-000000000002";
const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const HOUR = 3_600_000;
const ago = (ms) => new Date(Date.now() - ms).toISOString();

let app;
let page;
const errors = [];

before(async () => {
  seemOnline();
  app = await startLocalApp();
  const earlier = [
    { joined_at: ago(26 * HOUR), ended_at: ago(24 * HOUR) },
    { joined_at: ago(50 * HOUR), ended_at: ago(49 * HOUR) },
  ].map((times) => ({ room_id: GREENHOUSE, user_id: MAYA, status: "left", pose: "working", ...times }));
  const res = await app.control("/rows", { table: "visits", rows: earlier });
  assert.equal(res.status, 200, await res.text());
  ({ page } = await app.openMain(await app.newContext({ viewport: { width: 1120, height: 900 } })));
  page.on("pageerror", (error) => errors.push(error));
  await leaveWelcome(page);
  await signInWithCode(page, app.control, "demo@rarederuza.test");
  await page.getByTestId("app-frame").waitFor();
  await waitForSnapshot(page, (s, id) => s.room?.id === id && !s.busy, GREENHOUSE);
});

after(async () => {
  await app?.close();
});

const tile = (caption) =>
  page.locator(".history-tile", { has: page.getByText(caption, { exact: true }) }).locator(".history-tile-value");

describe("the history page", () => {
  it("lists each person once with an open visit as here until now, and keeps the page when the days fail", async () => {
    const fault = await app.control("/faults", {
      procedure: "get_person_history",
      error: { message: "Something went wrong. Try again." },
      times: 1,
    });
    assert.equal(fault.status, 200);
    await page.keyboard.press("Control+4");
    const region = page.getByRole("region", { name: "History" });
    await region.getByRole("heading", { level: 1, name: "History" }).waitFor();

    const recent = region.getByRole("group", { name: "Recently here" });
    const maya = recent.locator(".history-visit", { hasText: "Maya" });
    await maya.first().waitFor({ timeout: 15_000 });
    assert.equal(await maya.count(), 1, "one row per person");
    assert.match(await maya.locator(".history-visit-span").textContent(), /^\d{1,2}:\d{2} – now$/);
    assert.equal(await maya.locator(".history-visit-stay").textContent(), "Here");
    assert.equal(await recent.locator(".history-day").first().getAttribute("aria-label"), "Today");

    await region.getByText("Could not load your days. ").waitFor();
    assert.equal(await tile("days in a row").textContent(), "—");
    await region.getByRole("group", { name: "This week" }).waitFor();
    assert.equal(await region.locator(".history-bar").count(), 7);
    await saveScreen(page, "history/days-failed");

    await region.getByRole("button", { name: "Try again" }).click();
    await page.waitForFunction(() =>
      [...document.querySelectorAll(".history-tile")].some(
        (t) =>
          t.textContent.endsWith("days in a row") && /^\d+$/.test(t.querySelector(".history-tile-value").textContent),
      ),
    );
    assert.equal(await region.getByText("Could not load your days. ").count(), 0);
    await saveScreen(page, "history/page");
    assert.deepEqual(errors, []);
  });
});
