// The room page's own controls against the local backend, in Chromium, with
// two people: Maya, who started the Greenhouse, and Dana (the demo account),
// who is out of a desk. The join-request banner and its "×", the sit card and
// pill, sitting down to help a stuck Leo, the room actions menu, focus and
// joining it, invitations to other rooms, the connection banners, and the
// empty stage of someone without a room. Each state leaves a screenshot.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { signInAs } from "./lib/backend.mjs";
import { leaveWelcome, sendCommand, signInWithCode, startLocalApp, waitForSnapshot } from "./lib/localApp.mjs";
import { seemOnline } from "./lib/network.mjs";
import { saveScreen } from "./lib/screens.mjs";

const DANA = "00000000-0000-4000-8000-000000000001";
const MAYA = "00000000-0000-4000-8000-000000000002";
const SAM = "00000000-0000-4000-8000-000000000004";
const INES = "00000000-0000-4000-8000-000000000005";
const RAVI = "00000000-0000-4000-8000-000000000006";
const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const MORNING_PAGES = "10000000-0000-4000-8000-000000000002";
const FOUNDERS = "10000000-0000-4000-8000-000000000003";
const NIGHT_OWLS = "10000000-0000-4000-8000-0000000000c1";
const OWLS_INVITE = "40000000-0000-4000-8000-0000000000c1";
const PAGES_INVITE = "40000000-0000-4000-8000-0000000000c2";

let app;

/** A time `minutes` before now, as the backend's clock reads it (the tests never move it). */
const ago = (minutes) => new Date(Date.now() - minutes * 60_000).toISOString();

/** A second room of one desk, taken by Sam; two invitations to Dana; two people asking to join Maya's room. */
async function addFixture() {
  const rows = (table, list) => app.control("/rows", { table, rows: list });
  for (const res of [
    await rows("rooms", [
      { id: NIGHT_OWLS, name: "Night Owls", theme: "tatami", seat_count: 1, started_by: SAM, invite_code: "OWL5NT" },
    ]),
    await rows("room_members", [{ room_id: NIGHT_OWLS, user_id: SAM, seat: 0 }]),
    await rows("visits", [
      { room_id: NIGHT_OWLS, user_id: SAM, status: "seated", pose: "working", joined_at: ago(15) },
    ]),
    await rows("crew_invites", [
      { id: OWLS_INVITE, room_id: NIGHT_OWLS, inviter_id: SAM, invitee_id: DANA, created_at: ago(30) },
      { id: PAGES_INVITE, room_id: MORNING_PAGES, inviter_id: INES, invitee_id: DANA, created_at: ago(20) },
    ]),
    await rows("join_requests", [
      { room_id: GREENHOUSE, user_id: INES, note: "Writing every morning", created_at: ago(20) },
      { room_id: GREENHOUSE, user_id: RAVI, created_at: ago(10) },
    ]),
  ])
    assert.equal(res.status, 200, await res.text());
}

before(async () => {
  // The banners read the browser's online state; the tests' own namespace has no network.
  seemOnline();
  app = await startLocalApp();
  await addFixture();
});

after(async () => {
  await app?.close();
});

async function signIn(page, email) {
  await leaveWelcome(page);
  await signInWithCode(page, app.control, email);
  await page.getByTestId("app-frame").waitFor();
}

async function reopen(page, roomId, name) {
  await page.reload();
  await openRoom(page, roomId, name);
}

async function openRoom(page, roomId, name) {
  await waitForSnapshot(page, (s, id) => s.room?.id === id && !s.busy, roomId);
  await page
    .getByRole("navigation", { name: "Rarederuza" })
    .getByRole("button", { name: new RegExp(`^${name}`) })
    .click();
  await page.getByTestId("room-scene").waitFor();
}

const menuLabels = (page) =>
  page
    .getByRole("menu")
    .getByRole("menuitem")
    .evaluateAll((items) =>
      items.map(
        (item) =>
          item.querySelector(".ui-menu-item-label").textContent +
          (item.querySelector(".ui-menu-item-note")
            ? ` [${item.querySelector(".ui-menu-item-note").textContent}]`
            : ""),
      ),
    );

describe("room page controls", () => {
  let maya;
  let dana;

  it("shows the starter her join requests, and hides them until a newer one", async () => {
    maya = await app.openMain();
    await signIn(maya.page, "maya@rarederuza.test");
    await openRoom(maya.page, GREENHOUSE, "The Greenhouse");
    const banners = maya.page.getByRole("region", { name: "Room notices" });
    await banners.getByText("2 want to join").waitFor();
    await saveScreen(maya.page, "room-controls/join-banner");
    await banners.getByRole("button", { name: "Hide" }).click();
    await banners.getByText("2 want to join").waitFor({ state: "detached" });

    await reopen(maya.page, GREENHOUSE, "The Greenhouse");
    await maya.page.waitForTimeout(500);
    assert.equal(await maya.page.getByText("want to join").count(), 0, "hidden across a reload");

    const res = await app.control("/rows", {
      table: "join_requests",
      rows: [{ room_id: GREENHOUSE, user_id: SAM, created_at: ago(0) }],
    });
    assert.equal(res.status, 200);
    await reopen(maya.page, GREENHOUSE, "The Greenhouse");
    await maya.page.getByRole("region", { name: "Room notices" }).getByText("3 want to join").waitFor();
  });

  it("lists the starter's room actions in order and mutes the chat", async () => {
    const { page } = maya;
    await page.getByRole("button", { name: "Room actions" }).click();
    await page.getByRole("menu").getByText("3 want to join").waitFor();
    const labels = await menuLabels(page);
    const invites = labels.includes("Plan a time") ? ["Cowork now", "Plan a time"] : ["Cowork now"];
    assert.deepEqual(labels, [
      "Stand up · leave your desk",
      ...invites,
      "Post a time",
      "Switch layout",
      "Room settings [3 want to join]",
      "Mute chat",
    ]);
    await page.getByRole("button", { name: "Close menu" }).waitFor();
    await saveScreen(page, "room-controls/menu-starter");
    await page.getByRole("menuitem", { name: "Mute chat" }).click();
    await waitForSnapshot(page, (s) => s.chat.muted === true);
    await page.getByRole("button", { name: "Room actions" }).click();
    await page.getByRole("menuitem", { name: "Unmute chat" }).waitFor();
    await page.keyboard.press("Escape");

    // The invite button names its shortcut.
    await page.getByTestId("room-scene").getByRole("button", { name: "Invite", exact: true }).hover();
    await page.getByText("Invite someone (Ctrl+I)").waitFor();
  });

  it("starts a 50-minute focus, extends and ends it, and keeps 50 preselected after a reload", async () => {
    const { page } = maya;
    await page.getByRole("button", { name: "Focus", exact: true }).click();
    await page.getByRole("menuitemcheckbox", { name: "50 min" }).click();
    const bar = page.getByRole("group", { name: /^Focus, \d+m left\. End focus$/ });
    await bar.waitFor();
    await bar.getByText("50m left").waitFor();
    await saveScreen(page, "room-controls/focus-bar");
    await bar.getByRole("button", { name: "+5 min" }).click();
    await bar.getByText("55m left").waitFor();
    await bar.getByRole("button", { name: "End early" }).click();
    await bar.waitFor({ state: "detached" });

    await reopen(page, GREENHOUSE, "The Greenhouse");
    await page.getByRole("button", { name: "Focus", exact: true }).click();
    const fifty = page.getByRole("menuitemcheckbox", { name: "50 min" });
    assert.equal(await fifty.getAttribute("aria-checked"), "true");
    await saveScreen(page, "room-controls/focus-menu");
    // Maya focuses again, for Dana to join.
    await fifty.click();
    await bar.waitFor();
  });

  it("offers Dana the card, the pill on closing, and sitting down to help a stuck Leo", async () => {
    dana = await app.openMain();
    const { page } = dana;
    await signIn(page, "demo@rarederuza.test");
    await openRoom(page, GREENHOUSE, "The Greenhouse");
    const card = page.getByRole("dialog", { name: "Update your list" });
    await card.waitFor();
    await saveScreen(page, "room-controls/sit-card");
    await card.getByRole("button", { name: "Close" }).click();
    const pill = page.getByRole("button", { name: "Sit down in The Greenhouse" });
    await pill.waitFor();
    await saveScreen(page, "room-controls/sit-pill");

    // Leo comes back and asks for help.
    const { client: leo } = await signInAs(app.backend, "leo@rarederuza.test");
    for (const [name, args] of [
      ["sit_down", {}],
      ["set_pose", { p_pose: "need_hand", p_text: "The ending of chapter three" }],
    ]) {
      const { error } = await leo.rpc(name, args);
      assert.equal(error, null, `${name}: ${error?.message}`);
    }
    await waitForSnapshot(page, (s) => s.buddies.some((b) => b.name === "Leo" && b.status === "needs_hand"));
    await page.evaluate(() => window.addEventListener("qm:open-person", (e) => (window.__openedPerson = e.detail)));
    await pill.click();
    await card.waitFor();
    await card.getByLabel("Add something").fill("Onboarding sketches");
    await card.getByRole("button", { name: "Add", exact: true }).click();
    const help = card.getByRole("button", { name: "Leo is stuck · Sit down to help" });
    await help.waitFor();
    await saveScreen(page, "room-controls/sit-card-stuck");
    await help.click();
    await waitForSnapshot(page, (s) => s.mySeat === "seated");
    await waitForSnapshot(
      maya.page,
      (s, id) => s.buddies.some((b) => b.userId === id && b.text === "Onboarding sketches"),
      DANA,
    );
    await page.waitForFunction(() => window.__openedPerson?.view === "stuck");
    const opened = await page.evaluate(() => window.__openedPerson);
    assert.equal(opened.userId, "00000000-0000-4000-8000-000000000003");
  });

  it("lists a member's room actions in order", async () => {
    const { page } = dana;
    await page.keyboard.press("Escape");
    await page.getByRole("button", { name: "Room actions" }).click();
    const labels = await menuLabels(page);
    const invites = labels.includes("Plan a time") ? ["Cowork now", "Plan a time"] : ["Cowork now"];
    assert.deepEqual(labels, [
      "Stand up · leave your desk",
      ...invites,
      "Post a time",
      "Switch layout",
      "Room settings",
      "Mute chat",
    ]);
    await saveScreen(page, "room-controls/menu-member");
    await page.getByRole("menuitem", { name: "Stand up · leave your desk" }).click();
    const confirm = page.getByRole("alertdialog", { name: "Stand up from your desk?" });
    await confirm.waitFor();
    assert.equal(await page.evaluate(() => document.activeElement?.textContent), "Cancel");
    await saveScreen(page, "room-controls/stand-confirm");
    await confirm.getByRole("button", { name: "Cancel" }).click();
  });

  it("joins Maya's focus with a toast and shows whose it is", async () => {
    const { page } = dana;
    await sendCommand(page, { type: "join_focus", userId: MAYA });
    await page.getByText(/^You joined Maya's focus · \d+ min left$/).waitFor();
    await page.getByRole("group", { name: /^With Maya, \d+m left\. End focus$/ }).waitFor();
    await saveScreen(page, "room-controls/focus-joined");
    await page.getByRole("button", { name: "End early" }).click();
  });

  it("answers invitations: an expired one says so and reloads, joining switches to a full room with the pill", async () => {
    const { page } = dana;
    // Leo's stuck chat, opened above, holds the side column; the invitations sit above the room tabs.
    await page.getByRole("button", { name: "Back to chat" }).click();
    const card = page.locator(".room-invitations");
    await card.getByTitle("Ines invited you to Morning Pages · 1 person").waitFor();
    await card.getByTitle(/^Sam invited you to Night Owls · 1 here now$/).waitFor();
    await saveScreen(card, "room-controls/invitations", { margin: 8 });

    // Declined elsewhere, so no longer open here.
    await app.rpcAs(page, "respond_crew_invite", { p_invite_id: PAGES_INVITE, p_accept: false });
    const pagesRow = card.locator("li", { hasText: "Morning Pages" });
    await pagesRow.getByRole("button", { name: "Join" }).click();
    await card.getByRole("alert").filter({ hasText: "That invite is no longer open." }).waitFor();
    await pagesRow.waitFor({ state: "detached" });
    await saveScreen(card, "room-controls/invitation-expired", { margin: 8 });

    await card.locator("li", { hasText: "Night Owls" }).getByRole("button", { name: "Join" }).click();
    await waitForSnapshot(page, (s, id) => s.room?.id === id && !s.busy, NIGHT_OWLS);
    await page.getByRole("button", { name: "Sit down in Night Owls" }).waitFor();
    assert.equal(
      await page.getByRole("dialog", { name: "Update your list" }).count(),
      0,
      "a full room opens with the pill",
    );
    await saveScreen(page, "room-controls/full-room-pill");
  });

  it("says reconnecting while the room channel is kept down, and offline when the browser is", async () => {
    const { page, context } = dana;
    await waitForSnapshot(page, (s) => s.connection === "SUBSCRIBED");
    const res = await app.control("/channels/close", { topic: `room:${NIGHT_OWLS}`, holdMs: 6000, error: true });
    assert.equal(res.status, 200);
    const banners = page.getByRole("region", { name: "Room notices" });
    await banners.getByText("Reconnecting…", { exact: true }).waitFor({ timeout: 10_000 });
    await saveScreen(page, "room-controls/reconnecting");
    await banners.getByText("Reconnecting…", { exact: true }).waitFor({ state: "detached", timeout: 30_000 });

    await context.setOffline(true);
    await page.getByText("You're offline. Reconnecting…").waitFor();
    await saveScreen(page, "room-controls/offline");
    await context.setOffline(false);
    await page.getByText("You're offline. Reconnecting…").waitFor({ state: "detached" });
  });

  it("shows the empty stage to someone without a room", async () => {
    const { page, context } = await app.openMain();
    await signIn(page, "ravi@rarederuza.test");
    await app.rpcAs(page, "leave_crew", { p_room_id: FOUNDERS });
    await page.reload();
    await waitForSnapshot(page, (s) => s.auth === "signed_in" && (s.rooms ?? []).length === 0);
    await page.getByTestId("app-frame").waitFor();
    // The frame's way to the room place from anywhere (the rail lists no room to click).
    await page.waitForFunction(() => {
      window.dispatchEvent(new CustomEvent("qm:sit-card-show"));
      return document.querySelector('[aria-label="No room yet"]') !== null;
    });
    await page.getByRole("region", { name: "No room yet" }).waitFor();
    await saveScreen(page, "room-controls/no-room");
    await context.close();
  });
});
