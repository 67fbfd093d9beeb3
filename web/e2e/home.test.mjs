// The home page and a user's day, in Chromium against the local backend in
// the real main window: Dana signs in with the e-mail code, finds HOME with
// the seat card and the rooms arc, is asked for a first item before she can
// sit, sits from her room's card, opens the room, chats, sees Leo arrive in
// her scene and the rail, stands up after the confirmation and leaves the
// room from the rail's menu, which leaves "Find your room" and only "New room". Sam's
// sit-down that the backend holds past 15 s ends in the toast, and "Move
// here" on his other room switches, sits and sets his status from his list.
// Each main state is saved under build/screens/home/.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { signInAs } from "./lib/backend.mjs";
import { saveScreen } from "./lib/screens.mjs";
import { leaveWelcome, signInWithCode, startLocalApp, waitForSnapshot } from "./lib/localApp.mjs";

const DANA = "00000000-0000-4000-8000-000000000001";
const LEO = "00000000-0000-4000-8000-000000000003";
const SAM = "00000000-0000-4000-8000-000000000004";
const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const STUDIO = "10000000-0000-4000-8000-0000000000b5";

let app;
/** Sam's main window, kept from the slow sit-down to the move. */
let samWindow;

before(async () => {
  app = await startLocalApp();
  const rows = (table, list) => app.control("/rows", { table, rows: list });
  for (const res of [
    await rows("rooms", [
      { id: STUDIO, name: "Night Studio", theme: "snowy_cabin", seat_count: 6, started_by: SAM, invite_code: "NSB5QP" },
    ]),
    await rows("room_members", [{ room_id: STUDIO, user_id: SAM, seat: 0 }]),
  ])
    assert.equal(res.status, 200, await res.text());
});

after(async () => {
  await app?.close();
});

async function signedInHome(email) {
  const { page, context } = await app.openMain(await app.newContext({ viewport: { width: 1280, height: 900 } }));
  await leaveWelcome(page);
  await signInWithCode(page, app.control, email);
  await page.getByTestId("app-frame").waitFor();
  const home = page.getByRole("region", { name: "Home" });
  await home.getByRole("heading", { level: 1, name: "HOME" }).waitFor();
  // The sign-in button sat where the centred room card now stands; resting there would flip it.
  await page.mouse.move(1, 1);
  return { page, context, home };
}

const roomCard = (home, name) => home.getByRole("list", { name: "Your rooms" }).getByRole("article", { name });

describe("the home page and a day in the room", () => {
  it("goes from signing in to sitting, chatting, standing up and leaving", async () => {
    const { page, context, home } = await signedInHome("demo@rarederuza.test");
    await waitForSnapshot(page, (s, id) => s.room?.id === id && !s.busy, GREENHOUSE);

    // Not at a desk: the seat card asks her to sit down in her room; the arc holds it and "New room".
    const seat = home.getByRole("region", { name: "Not at a desk" });
    await seat.getByRole("heading", { name: /^Sit down in The Greenhouse · / }).waitFor();
    const card = roomCard(home, "The Greenhouse");
    await card.getByText(/^\d here$/).waitFor();
    await home.getByRole("button", { name: "Add a room" }).waitFor();
    // Maya is at her desk in the seed, so the card names her.
    await card.getByText("Maya is in").waitFor();
    await saveScreen(page, "home/sit");

    // An empty list does not sit: it asks for a first item and puts the cursor in the add field.
    await seat.getByRole("button", { name: "Sit down", exact: true }).click();
    await seat.getByText("Add what you’ll work on first, then sit down.").waitFor();
    const add = seat.getByRole("textbox", { name: "Add an item" });
    assert.equal(await add.evaluate((el) => el === document.activeElement), true);
    await saveScreen(page, "home/sit-empty-list");
    await sleep(300);
    assert.equal(await page.evaluate(() => window.__rdzState.mySeat), "out", "nothing was sent");

    // With an item she sits from her room's card, and her status is the item.
    await add.fill("Draw the welcome screen");
    await seat.getByRole("button", { name: "Add", exact: true }).click();
    await seat.getByRole("checkbox", { name: "Done: Draw the welcome screen" }).waitFor();
    await card.getByRole("button", { name: "Sit down" }).click();
    await waitForSnapshot(page, (s) => s.mySeat === "seated" && s.myStatus?.workingOn === "Draw the welcome screen");
    const seated = home.getByRole("region", { name: "At your desk" });
    await seated.getByRole("heading", { name: /^You’re at your desk in The Greenhouse/ }).waitFor();
    await card.getByText("Your desk").waitFor();
    await home.getByRole("region", { name: "Today" }).getByText("0 of 1 done").waitFor();
    await saveScreen(page, "home/seated");

    // Resting on the card flips it to who is in; "Back" turns it round.
    await card.getByRole("button", { name: "Who’s in" }).click();
    await card.getByText(/^\d of 5 desks$/).waitFor();
    await card.getByText("Now: Fixing the login bug").waitFor();
    await saveScreen(page, "home/card-back");
    await card.getByRole("button", { name: "Back" }).click();

    // The room opens from its card; her chat line reaches Sam.
    // Either face may show: the pointer rests on the card after "Back".
    await card.getByRole("button", { name: "Go to room" }).filter({ visible: true }).click();
    const place = page.getByRole("region", { name: "Room" });
    await place.getByRole("heading", { level: 1, name: "The Greenhouse" }).waitFor();
    // Leo ends his break and leaves, so that he arrives afresh later.
    const leo = await signInAs(app.backend, "leo@rarederuza.test");
    assert.equal((await leo.client.rpc("leave_room")).error, null);
    await waitForSnapshot(page, (s, id) => !s.buddies.some((b) => b.userId === id), LEO);
    const rail = page.getByRole("navigation", { name: "Rarederuza" });
    await rail.getByText("2\u00a0here").waitFor();
    const box = page.getByRole("textbox", { name: /^Message / });
    await box.fill("Morning all, drawing the welcome screen");
    await box.press("Enter");
    let line = [];
    for (let i = 0; i < 100 && line.length === 0; i += 1) {
      const { data } = await leo.client
        .from("messages")
        .select("body, author_id")
        .eq("room_id", GREENHOUSE)
        .eq("body", "Morning all, drawing the welcome screen");
      line = data ?? [];
      if (line.length === 0) await sleep(100);
    }
    assert.equal(line[0]?.author_id, DANA, "Leo reads Dana's line");

    // Leo sits down: he shows in her scene, and the rail counts him.
    const { error } = await leo.client.rpc("sit_down");
    assert.equal(error, null);
    await waitForSnapshot(page, (s, id) => s.buddies.some((b) => b.userId === id && b.status === "working"), LEO);
    await rail.getByText("3\u00a0here").waitFor();
    await place.getByText("Leo", { exact: true }).first().waitFor();
    await saveScreen(page, "home/room-with-leo");

    // Standing up asks first.
    await page.getByRole("button", { name: "Room actions" }).click();
    await page.getByRole("menuitem", { name: "Stand up · leave your desk" }).click();
    const confirm = page.getByRole("alertdialog", { name: "Stand up from your desk?" });
    await confirm.waitFor();
    await saveScreen(page, "home/stand-confirm");
    await confirm.getByRole("button", { name: "Stand up" }).click();
    await waitForSnapshot(page, (s) => s.mySeat === "out" && !s.busy);

    // She leaves through the rail's room menu: with no room left, the room page asks her to find one.
    await rail.getByRole("button", { name: /^The Greenhouse/ }).click({ button: "right" });
    await page
      .getByRole("menu", { name: "The Greenhouse room menu" })
      .getByRole("menuitem", { name: "Leave room" })
      .click();
    const leave = page.getByRole("dialog", { name: "Leave The Greenhouse?" });
    await leave.waitFor();
    await saveScreen(page, "home/leave-confirm");
    await leave.getByRole("button", { name: "Leave room" }).click();
    await waitForSnapshot(page, (s) => s.room === null && (s.rooms?.length ?? 0) === 0 && !s.busy);
    await page.getByRole("heading", { level: 1, name: "Find your room" }).waitFor();
    assert.equal(await rail.locator(".frame-room-name").count(), 0, "no room row is left on the rail");
    await saveScreen(page, "home/find-your-room");
    // Home then has no seat card and "New room" stands alone in the arc.
    await rail.getByRole("button", { name: "Home" }).click();
    const arc = home.getByRole("list", { name: "Your rooms" });
    await arc.getByRole("button", { name: "Add a room" }).waitFor();
    assert.equal(await arc.getByRole("article").count(), 0);
    assert.equal(await home.getByRole("region", { name: /^(Not at a desk|At your desk)/ }).count(), 0);
    assert.equal(await home.getByRole("button", { name: "Manage rooms" }).count(), 0);
    await saveScreen(page, "home/no-rooms");
    await leo.client.rpc("leave_room");
    await leo.client.removeAllChannels();
    await context.close();
  });

  it("says so when a sit-down takes more than 15 s, and frees the buttons", async () => {
    const { page, context, home } = await signedInHome("sam@rarederuza.test");
    await waitForSnapshot(page, (s) => s.room !== null && s.mySeat === "out" && !s.busy);
    const seat = home.getByRole("region", { name: "Not at a desk" });
    await seat.getByRole("textbox", { name: "Add an item" }).fill("Flashcards for the exam");
    await seat.getByRole("button", { name: "Add", exact: true }).click();
    await seat.getByRole("checkbox", { name: "Done: Flashcards for the exam" }).waitFor();
    const held = await app.control("/faults", { procedure: "sit_down", delayMs: 17_000, times: 1 });
    assert.equal(held.status, 200, await held.text());
    await seat.getByRole("button", { name: "Sit down", exact: true }).click();
    // The engine shows the desk at once; the other room's card waits for the backend's answer.
    const move = roomCard(home, "Night Studio").getByRole("button", { name: "Move here" });
    await move.waitFor();
    assert.equal(await move.isDisabled(), true, "one sit-down at a time");
    await page.getByText("Sitting down is taking a while. Try again.").waitFor({ timeout: 25_000 });
    await saveScreen(page, "home/sit-slow-toast");
    assert.equal(await move.isEnabled(), true, "the buttons are free again");
    // The held call lands in the end; the seat follows the backend.
    await waitForSnapshot(page, (s) => s.mySeat === "seated" && s.myVisitJoinedAt !== null);
    samWindow = { page, context, home };
  });

  it("moves to another room from its card: switches, sits and sets the status from the list", async () => {
    assert.ok(samWindow, "Sam's window from the slow sit-down");
    const { page, context, home } = samWindow;
    await waitForSnapshot(page, (s, id) => s.room?.id === id && s.mySeat === "seated" && !s.busy, GREENHOUSE);
    await waitForSnapshot(page, (s, id) => s.rooms?.some((r) => r.id === id), STUDIO);
    const studio = roomCard(home, "Night Studio");
    await studio.getByRole("button", { name: "Move here" }).waitFor();
    // A context click on the card's picture opens its room menu there.
    await studio
      .getByRole("button", { name: "Who's in Night Studio" })
      .click({ button: "right", position: { x: 40, y: 30 } });
    const menu = page.getByRole("menu");
    await menu.getByRole("menuitem", { name: "Mute chat" }).waitFor();
    const [art, box] = [
      await studio.getByRole("button", { name: "Who's in Night Studio" }).boundingBox(),
      await menu.boundingBox(),
    ];
    assert.ok(
      Math.abs(box.x - (art.x + 40)) < 24 && Math.abs(box.y - (art.y + 30)) < 24,
      "the menu opens at the pointer",
    );
    await saveScreen(page, "home/card-menu");
    await page.keyboard.press("Escape");
    await menu.waitFor({ state: "detached" });
    await saveScreen(page, "home/move-here");
    // The pointer rests on the card after the menu, so it may have flipped: both faces offer the action.
    await studio.getByRole("button", { name: "Move here" }).filter({ visible: true }).click();
    await waitForSnapshot(
      page,
      (s, id) => s.room?.id === id && s.mySeat === "seated" && s.myStatus?.workingOn === "Flashcards for the exam",
      STUDIO,
    );
    // The pointer rests where the button was, over the card that now stands in the middle: it flips.
    await roomCard(home, "Night Studio").getByText("1 of 6 desks").waitFor();
    await page.mouse.move(5, 5);
    await roomCard(home, "Night Studio").getByText("Your desk").waitFor();
    await roomCard(home, "The Greenhouse").getByRole("button", { name: "Move here" }).waitFor();
    await saveScreen(page, "home/moved");
    await context.close();
  });
  it("centres the current room in an arc too long for the page", async () => {
    const MAYA = "00000000-0000-4000-8000-000000000002";
    const names = ["Atlas", "Birch", "Cedar", "Dune", "Ember"];
    const ids = names.map((_, i) => `10000000-0000-4000-8000-0000000000e${i + 1}`);
    const rooms = names.map((name, i) => ({
      id: ids[i],
      name,
      theme: "snowy_cabin",
      seat_count: 6,
      started_by: MAYA,
      invite_code: `ARC${i}QZ`,
    }));
    for (const res of [
      await app.control("/rows", { table: "rooms", rows: rooms }),
      await app.control("/rows", {
        table: "room_members",
        rows: ids.map((id) => ({ room_id: id, user_id: MAYA, seat: 0 })),
      }),
    ])
      assert.equal(res.status, 200, await res.text());
    const { page, context, home } = await signedInHome("maya@rarederuza.test");
    await waitForSnapshot(page, (s, id) => s.room?.id === id && (s.rooms?.length ?? 0) === 6, GREENHOUSE);
    const arc = home.getByRole("list", { name: "Your rooms" });
    await roomCard(home, "Ember").waitFor();
    const middle = arc.locator('[data-offset="0"]');
    await middle.getByRole("article", { name: "The Greenhouse" }).waitFor();
    const [list, card, overflows] = [
      await arc.boundingBox(),
      await middle.boundingBox(),
      await arc.evaluate((el) => el.scrollWidth > el.clientWidth),
    ];
    assert.ok(overflows, "six rooms and New room overflow the arc");
    const off = card.x + card.width / 2 - (list.x + list.width / 2);
    assert.ok(Math.abs(off) < 24, `the current room stands ${off} px from the arc's centre`);
    await saveScreen(page, "home/long-arc");
    await context.close();
  });
});
