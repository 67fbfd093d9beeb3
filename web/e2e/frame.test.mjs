// The signed-in frame against the local backend, in Chromium: the demo user,
// in two rooms, moves between them from the rail, mutes the room that is not
// open (the frame switches there first), and a mute that waits on a failed
// switch never lands later. Room links for someone else's room are refused,
// and the welcome-back notice shows and goes.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { saveScreen } from "./lib/screens.mjs";
import { sendCommand, startLocalApp, waitForSnapshot } from "./lib/localApp.mjs";

const DANA = "00000000-0000-4000-8000-000000000001";
const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const STUDIO = "10000000-0000-4000-8000-0000000000a2";
const STRANGERS = "10000000-0000-4000-8000-0000000000a3";

let app;

before(async () => {
  app = await startLocalApp();
  const rows = (table, list) => app.control("/rows", { table, rows: list });
  for (const res of [
    await rows("rooms", [
      { id: STUDIO, name: "Night Studio", theme: "greenhouse", seat_count: 6, started_by: DANA, invite_code: "NST7QP" },
      { id: STRANGERS, name: "Elsewhere", theme: "greenhouse", seat_count: 6, started_by: DANA, invite_code: "ELS3WH" },
    ]),
    await rows("room_members", [{ room_id: STUDIO, user_id: DANA, seat: 0 }]),
  ])
    assert.equal(res.status, 200, await res.text());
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

/** Right-clicks the room's row in the rail; resolves with the menu it opens. */
async function roomMenu(page, name) {
  const rail = page.getByRole("navigation", { name: "Rarederuza" });
  await rail.getByRole("button", { name: new RegExp(`^${name}`) }).click({ button: "right" });
  const menu = page.getByRole("menu", { name: `${name} room menu` });
  await menu.waitFor();
  return menu;
}

const muted = async (roomId) =>
  (await app.serviceRead("room_members", `room_id=eq.${roomId}&user_id=eq.${DANA}&select=chat_muted`))[0].chat_muted;

describe("signed-in frame", () => {
  it("moves between rooms, mutes through a switch, refuses other rooms' links and shows the notice", async () => {
    const { page, context } = await app.openMain();
    // A draft begun before signing in to an existing account brings the welcome-back notice.
    await waitForSnapshot(page, (s) => s.auth === "signed_out" && s.onboarding?.step === "welcome");
    await sendCommand(page, { type: "onboarding_set", patch: { name: "Ada" } });
    await sendCommand(page, { type: "onboarding_have_account" });
    await signIn(page, "demo@rarederuza.test");
    await page.getByTestId("app-frame").waitFor();
    await waitForSnapshot(page, (s, ids) => ids.every((id) => s.rooms?.some((r) => r.id === id)), [GREENHOUSE, STUDIO]);

    const rail = page.getByRole("navigation", { name: "Rarederuza" });
    const notice = page.getByText("Welcome back. We kept your existing profile.");
    await notice.waitFor();
    const names = await rail.locator(".frame-room-name").allTextContents();
    assert.deepEqual(names, ["The Greenhouse", "Night Studio"], "the current room first");
    await saveScreen(page, "frame/home");
    await page.getByRole("button", { name: "Dismiss" }).click();
    await notice.waitFor({ state: "detached" });

    // The other room, from the rail: its room place shows.
    await rail.getByRole("button", { name: /^Night Studio/ }).click();
    await waitForSnapshot(page, (s, id) => s.room?.id === id && !s.busy, STUDIO);
    const place = page.getByRole("region", { name: "Room" });
    await place.getByRole("heading", { level: 1, name: "Night Studio" }).waitFor();
    // Out of a desk there: the page's side column, without the desk's status bar.
    await place.getByRole("complementary", { name: "Today and your rooms" }).waitFor();
    await saveScreen(page, "frame/room");

    // Muting the room that is not open switches there, then mutes it.
    await (await roomMenu(page, "The Greenhouse")).getByRole("menuitem", { name: "Mute chat" }).click();
    await waitForSnapshot(page, (s, id) => s.room?.id === id, GREENHOUSE);
    await waitForSnapshot(page, (s, id) => s.rooms.find((r) => r.id === id)?.chatMuted === true, GREENHOUSE);
    await (await roomMenu(page, "The Greenhouse")).getByRole("menuitem", { name: "Unmute chat" }).waitFor();
    await page.keyboard.press("Escape");
    await place.getByRole("heading", { level: 1, name: "The Greenhouse" }).waitFor();
    for (let i = 0; i < 100 && !(await muted(GREENHOUSE)); i += 1) await sleep(50);
    assert.equal(await muted(GREENHOUSE), true);

    // A mute waiting on a switch that fails is dropped: entering that room later does not mute it.
    const fault = await app.control("/faults", {
      procedure: "set_active_crew",
      error: { message: "Something went wrong. Try again." },
      times: 1,
    });
    assert.equal(fault.status, 200);
    await (await roomMenu(page, "Night Studio")).getByRole("menuitem", { name: "Mute chat" }).click();
    await waitForSnapshot(page, (s) => !s.busy && s.error !== null);
    await place.getByRole("alert").waitFor();
    await rail.getByRole("button", { name: /^Night Studio/ }).click();
    await waitForSnapshot(page, (s, id) => s.room?.id === id && !s.busy, STUDIO);
    await sleep(500);
    assert.equal(await muted(STUDIO), false, "the dropped mute never landed");
    await (await roomMenu(page, "Night Studio")).getByRole("menuitem", { name: "Mute chat" }).waitFor();
    await page.keyboard.press("Escape");

    // A link to a room the user is not in is refused, and the queue moves on.
    await page.evaluate(
      (id) => window.dispatchEvent(new CustomEvent("qm:deeplink", { detail: `rarederuza://room/${id}` })),
      STRANGERS,
    );
    const toast = page.getByRole("region", { name: "Notifications" }).getByText("You're not in that room.");
    await toast.waitFor();
    await saveScreen(page, "frame/toast");
    await page.evaluate(
      (id) => window.dispatchEvent(new CustomEvent("qm:deeplink", { detail: `rarederuza://room/${id}` })),
      GREENHOUSE,
    );
    await waitForSnapshot(page, (s, id) => s.room?.id === id && !s.busy, GREENHOUSE);
    await context.close();
  });
});
