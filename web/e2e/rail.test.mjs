// The navigation rail and the add-room dialog in the real main window,
// against the local backend, as Dana of the demo room with Maya at her
// desk: the room rows follow a raised hand, the notifications count keeps
// its full number past 99, the room menu mutes and leaves, and the dialog
// joins with a typed code and starts public rooms, listed or not. Each main
// state is saved under build/screens/rail/ and build/screens/add-room/.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { signInAs } from "./lib/backend.mjs";
import { seemOnline } from "./lib/network.mjs";
import { leaveWelcome, signInWithCode, startLocalApp, waitForSnapshot } from "./lib/localApp.mjs";
import { saveScreen } from "./lib/screens.mjs";

const DANA = "00000000-0000-4000-8000-000000000001";
const MAYA = "00000000-0000-4000-8000-000000000002";
const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const STUDIO = "10000000-0000-4000-8000-0000000000d1";
const MORNING_PAGES = "10000000-0000-4000-8000-000000000002";

let app;
let page;
const errors = [];

const mention = (i) => ({
  user_id: DANA,
  actor_id: MAYA,
  room_id: GREENHOUSE,
  kind: "mention",
  payload: { room_id: GREENHOUSE, message_id: crypto.randomUUID(), room_name: "The Greenhouse", author_name: "Maya" },
  created_at: new Date(Date.now() - (200 - i) * 60_000).toISOString(),
});

before(async () => {
  seemOnline();
  app = await startLocalApp();
  const rows = (table, list) => app.control("/rows", { table, rows: list });
  for (const res of [
    await rows("rooms", [
      { id: STUDIO, name: "Night Studio", theme: "tatami", seat_count: 6, started_by: DANA, invite_code: "NSD7QP" },
    ]),
    await rows("room_members", [{ room_id: STUDIO, user_id: DANA, seat: 0 }]),
    await rows(
      "notifications",
      Array.from({ length: 150 }, (_, i) => mention(i)),
    ),
  ])
    assert.equal(res.status, 200, await res.text());
  ({ page } = await app.openMain(await app.newContext({ viewport: { width: 1120, height: 720 } })));
  page.on("pageerror", (error) => errors.push(error));
  await leaveWelcome(page);
  await signInWithCode(page, app.control, "demo@rarederuza.test");
  await page.getByTestId("app-frame").waitFor();
  await waitForSnapshot(page, (s, ids) => ids.every((id) => s.rooms?.some((r) => r.id === id)), [GREENHOUSE, STUDIO]);
});

after(async () => {
  await app?.close();
});

const rail = () => page.getByRole("navigation", { name: "Rarederuza" });
const row = (name) => rail().locator(".frame-room", { has: page.locator(".frame-room-name", { hasText: name }) });
const roomNames = () => rail().locator(".frame-room-name").allTextContents();

/** Entering a room the user has not checked in to today opens its sit card; it is closed to go on. */
async function closeSitCard() {
  const card = page.locator(".list-dialog");
  await card.waitFor({ timeout: 10_000 });
  await card.getByRole("button", { name: "Close" }).click();
  await card.waitFor({ state: "detached" });
}

async function openRoomMenu(name) {
  await row(name).locator("button").click({ button: "right" });
  const menu = page.getByRole("menu", { name: `${name} room menu` });
  await menu.waitFor();
  return menu;
}

describe("the rail", () => {
  it("lists the current room first, and its line follows a hand Maya raises", async () => {
    assert.deepEqual(await roomNames(), ["The Greenhouse", "Night Studio"]);
    const line = row("The Greenhouse").locator(".frame-room-line");
    await line.filter({ hasText: /^\d+\u00a0here$/ }).waitFor({ timeout: 15_000 });
    const here = (await line.textContent()).split("\u00a0")[0];
    assert.equal(await row("The Greenhouse").locator(".frame-room-dot").getAttribute("class"), "frame-room-dot");
    assert.equal(await row("Night Studio").locator(".frame-room-line").textContent(), "Quiet");

    const { client: maya } = await signInAs(app.backend, "maya@rarederuza.test");
    const { error } = await maya.rpc("set_pose", { p_pose: "need_hand", p_text: "The login bug" });
    assert.equal(error, null, error?.message);
    await line.filter({ hasText: `${here}\u00a0here · 1\u00a0stuck` }).waitFor({ timeout: 15_000 });
    await row("The Greenhouse").locator(".frame-room-dot.is-stuck").waitFor();
    await saveScreen(page, "rail/stuck");
  });

  it("names 150 unread notifications in full while the badge reads 99+, also after opening the inbox", async () => {
    const button = rail().locator(".inbox-button").getByRole("button");
    await rail().locator(".inbox-button .ui-badge", { hasText: "99+" }).waitFor({ timeout: 15_000 });
    assert.equal(await button.getAttribute("aria-label"), "150 unread notifications");
    await button.click();
    const inbox = page.getByRole("dialog", { name: "Notifications" });
    await inbox.locator(".inbox-row").first().waitFor();
    await saveScreen(page, "rail/inbox");
    await page.waitForTimeout(500);
    assert.equal(await button.getAttribute("aria-label"), "150 unread notifications");
    await page.keyboard.press("Escape");
    await inbox.waitFor({ state: "detached" });
  });

  it("offers the invites, mute and leave in the room menu; mute turns into unmute", async () => {
    const menu = await openRoomMenu("The Greenhouse");
    await saveScreen(page, "rail/menu");
    const items = await menu.getByRole("menuitem").allTextContents();
    assert.deepEqual(items, ["Cowork now", "Plan a time", "Mute chat", "Leave room"], "someone else is present");
    await menu.getByRole("menuitem", { name: "Mute chat" }).click();
    await menu.waitFor({ state: "detached" });
    await waitForSnapshot(page, (s, id) => s.rooms.find((r) => r.id === id)?.chatMuted === true, GREENHOUSE);
    const again = await openRoomMenu("The Greenhouse");
    await again.getByRole("menuitem", { name: "Unmute chat" }).waitFor();
    await page.keyboard.press("Escape");
    await again.waitFor({ state: "detached" });

    const other = await openRoomMenu("Night Studio");
    assert.deepEqual(await other.getByRole("menuitem").allTextContents(), [
      "Plan a time",
      "Cowork now",
      "Mute chat",
      "Leave room",
    ]);
    await page.keyboard.press("Escape");
  });

  it("leaves a room once the question is answered, and its row goes", async () => {
    const menu = await openRoomMenu("Night Studio");
    await menu.getByRole("menuitem", { name: "Leave room" }).click();
    const question = page.getByRole("dialog", { name: "Leave Night Studio?" });
    await question.waitFor();
    await saveScreen(page, "rail/leave");
    await question.getByRole("button", { name: "Leave room" }).click();
    await row("Night Studio").waitFor({ state: "detached", timeout: 15_000 });
    await row("The Greenhouse").waitFor();
    assert.deepEqual(await roomNames(), ["The Greenhouse"]);
  });
});

describe("the add-room dialog", () => {
  const dialog = () => page.locator(".add-room-dialog");

  it("joins a room with its code typed in pairs and switches there", async () => {
    await rail().getByRole("button", { name: "+ Add a room" }).click();
    await dialog().getByRole("heading", { name: "Add a room" }).waitFor();
    await dialog().getByLabel("Have a code or link?").fill("zz-zz-zz");
    await dialog().getByRole("button", { name: "Join" }).click();
    await dialog().getByText("That code doesn't match a room. Check it and try again.").waitFor();
    await saveScreen(page, "add-room/no-match");
    await dialog().getByLabel("Have a code or link?").fill("pg-s7-km");
    await dialog().getByRole("button", { name: "Join" }).click();
    await waitForSnapshot(page, (s, id) => s.room?.id === id && !s.busy, MORNING_PAGES);
    await dialog().waitFor({ state: "detached" });
    await closeSitCard();
    assert.equal((await roomNames())[0], "Morning Pages");
    await saveScreen(page, "add-room/joined");
  });

  it("starts a blank-named public room, lists it, and Done makes My room current", async () => {
    await rail().getByRole("button", { name: "+ Add a room" }).click();
    await dialog().getByRole("button", { name: "Start a new room ›" }).click();
    await dialog().getByRole("heading", { name: "Start a new room" }).waitFor();
    await dialog()
      .getByRole("radio", { name: /^Public/ })
      .check();
    await dialog().getByRole("button", { name: "Create room" }).click();
    await dialog().getByText("Add one line about your room. It shows in Explore.").waitFor();
    await saveScreen(page, "add-room/needs-line");
    await dialog().getByLabel("What's this room for?").fill("Quiet writing blocks");
    await dialog().locator("label", { hasText: "Snowy cabin" }).click();
    await dialog().getByRole("button", { name: "Create room" }).click();
    await dialog().getByText("It's listed in Explore. Share it to fill desks faster.").waitFor({ timeout: 15_000 });
    await dialog().getByRole("button", { name: "Done" }).waitFor({ timeout: 15_000 });
    await saveScreen(page, "add-room/listed");
    await dialog().getByRole("button", { name: "Done" }).click();
    await waitForSnapshot(page, (s) => s.room?.name === "My room" && !s.busy);
    await closeSitCard();
    assert.equal((await roomNames())[0], "My room");
    const [listed] = await app.serviceRead("rooms", "name=eq.My%20room&select=visibility,about,approve_requests,theme");
    assert.deepEqual(listed, {
      visibility: "public",
      about: "Quiet writing blocks",
      approve_requests: true,
      theme: "snowy_cabin",
    });
    await saveScreen(page, "add-room/done");
  });

  it("still reaches the invite step when the listing fails, saying so", async () => {
    const fault = await app.control("/faults", {
      procedure: "set_crew_visibility",
      error: { message: "Something went wrong. Try again." },
      times: 1,
    });
    assert.equal(fault.status, 200);
    await rail().getByRole("button", { name: "+ Add a room" }).click();
    await dialog().getByRole("button", { name: "Start a new room ›" }).click();
    await dialog().getByLabel("Name", { exact: true }).fill("Thesis sprint");
    await dialog()
      .getByRole("radio", { name: /^Public/ })
      .check();
    await dialog().getByLabel("What's this room for?").fill("Chapters, one block at a time");
    await dialog().getByRole("button", { name: "Create room" }).click();
    await dialog()
      .getByText("Your room is ready, but it isn't listed in Explore yet. Try again from Room settings.")
      .waitFor({ timeout: 15_000 });
    await dialog().getByText("Share it so people can sit down with you.").waitFor();
    await saveScreen(page, "add-room/list-failed");
    // Closed without Done: the new room still becomes the current one.
    await dialog().getByRole("button", { name: "Close" }).click();
    await waitForSnapshot(page, (s) => s.room?.name === "Thesis sprint" && !s.busy);
    await closeSitCard();
    const [room] = await app.serviceRead("rooms", "name=eq.Thesis%20sprint&select=visibility");
    assert.equal(room.visibility, "invite_only");
    assert.deepEqual(errors, []);
  });
});
