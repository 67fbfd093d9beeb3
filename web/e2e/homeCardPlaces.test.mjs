// Where the small home cards stand, in the real main window against the local
// backend, in Chromium: Leo (no pet, in the Greenhouse with Maya since this
// morning, five people joined through his link, a new quillmoor in Sam)
// finds the pet prompt under the room, the cowork-again prompt between his
// today row and the room tabs, then in its place the new-quillmoor card, and
// the room tab's cards in their order: Done today, This room, Invite a friend
// with its joined line and faces, For you, Recently. The home page carries
// none of them. Each state is saved under build/screens/home-cards/.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import {
  GREENHOUSE,
  leaveWelcome,
  openGreenhouse,
  signInWithCode,
  startLocalApp,
  waitForSnapshot,
} from "./lib/localApp.mjs";
import { seemOnline } from "./lib/network.mjs";
import { saveScreen } from "./lib/screens.mjs";

const MAYA = "00000000-0000-4000-8000-000000000002";
const LEO = "00000000-0000-4000-8000-000000000003";
const SAM = "00000000-0000-4000-8000-000000000004";
const INES = "00000000-0000-4000-8000-000000000005";
const RAVI = "00000000-0000-4000-8000-000000000006";
const GIL = "00000000-0000-4000-8000-000000000007";

let app;
let page;

const ago = (minutes) => new Date(Date.now() - minutes * 60_000).toISOString();
const daysAgo = (days) => ago(days * 24 * 60);
// Leo's own calendar day, in his zone.
const leoToday = () => new Intl.DateTimeFormat("en-CA", { timeZone: "America/New_York" }).format(new Date());

before(async () => {
  seemOnline();
  app = await startLocalApp();
  const rows = (table, list) => app.control("/rows", { table, rows: list });
  for (const res of [
    // Newest first on the card: Gil, Ravi, Maya, Sam; Ines, the first, is only counted.
    await rows("referral_joins", [
      { referrer_id: LEO, user_id: INES, joined_at: daysAgo(5), gems_earned: 100 },
      { referrer_id: LEO, user_id: SAM, joined_at: daysAgo(4), gems_earned: 100 },
      { referrer_id: LEO, user_id: MAYA, joined_at: daysAgo(3), gems_earned: 100 },
      { referrer_id: LEO, user_id: RAVI, joined_at: daysAgo(2) },
      { referrer_id: LEO, user_id: GIL, joined_at: daysAgo(1) },
    ]),
    await rows("done_items", [
      { room_id: GREENHOUSE, user_id: LEO, day: leoToday(), text: "Outline chapter three", done_at: ago(20) },
    ]),
    // Sam and Leo said yes to each other; the card greets Sam once the prompt is out of the way.
    await rows("quillmoor_links", [
      { user_id: LEO, other_id: SAM, since: ago(60), via: "again", is_new: true },
      { user_id: SAM, other_id: LEO, since: ago(60), via: "again", is_new: true },
    ]),
  ])
    assert.equal(res.status, 200, await res.text());
  const main = await app.openMain(await app.newContext({ viewport: { width: 1440, height: 1100 } }));
  page = main.page;
  await leaveWelcome(page);
  await signInWithCode(page, app.control, "leo@rarederuza.test");
  await page.getByTestId("app-frame").waitFor();
});

after(async () => {
  await app?.close();
});

const side = () => page.getByRole("complementary", { name: "Today and your rooms" });

/** True when `a` comes before `b` in the page. */
const precedes = (a, b) =>
  a.evaluate((x, y) => Boolean(x.compareDocumentPosition(y) & Node.DOCUMENT_POSITION_FOLLOWING), b);

/** Asserts the locators stand in this order in the page, each once. */
async function assertOrder(named) {
  for (const [name, locator] of named) assert.equal(await locator.count(), 1, `${name} is shown once`);
  const handles = await Promise.all(named.map(([, l]) => l.elementHandle()));
  for (let i = 1; i < handles.length; i++) {
    assert.ok(await precedes(handles[i - 1], handles[i]), `${named[i - 1][0]} comes before ${named[i][0]}`);
  }
}

describe("the home cards' places", () => {
  it("keeps the room's cards off the home page", async () => {
    const home = page.getByRole("region", { name: "Home" });
    await home.getByRole("heading", { level: 1, name: "HOME" }).waitFor();
    // Once the rooms and the cards are in, so nothing is still on its way.
    await waitForSnapshot(page, (s, id) => s.room?.id === id && !s.busy, GREENHOUSE);
    await home.getByRole("list", { name: "Your rooms" }).getByRole("article", { name: "The Greenhouse" }).waitFor();
    await page.waitForFunction(() => document.querySelectorAll('[aria-busy="true"]').length === 0, null, {
      timeout: 15_000,
    });
    await saveScreen(page, "home-cards/home");
    for (const name of ["Cowork again", "Rarederuza", "Pick a desk buddy", "Invite a friend", "Recently"]) {
      assert.equal(await home.getByRole("region", { name, exact: true }).count(), 0, `${name} is not on HOME`);
    }
    assert.equal(await home.getByRole("list", { name: "Done today" }).count(), 0);
  });

  it("puts the pet prompt under the room and the cowork-again prompt above the room tabs", async () => {
    await openGreenhouse(page);
    const pet = page.getByRole("region", { name: "Pick a desk buddy" });
    await pet.waitFor({ timeout: 15_000 });
    // In the stage slot, under the scene, and not in the side column.
    assert.equal(await page.locator(".room-page-stage").getByRole("region", { name: "Pick a desk buddy" }).count(), 1);
    assert.equal(await side().getByRole("region", { name: "Pick a desk buddy" }).count(), 0);
    await assertOrder([
      ["the scene", page.getByTestId("room-scene")],
      ["the pet prompt", pet],
    ]);

    const walk = side().getByRole("region", { name: "Cowork again" });
    await walk.getByText("Would you cowork with Maya again?").waitFor({ timeout: 15_000 });
    await assertOrder([
      ["the today row", side().getByRole("region", { name: "Today", exact: true })],
      ["the cowork-again prompt", walk],
      ["the room tabs", side().getByRole("tab", { name: "Room" })],
    ]);
    await saveScreen(page, "home-cards/room-page");
    await saveScreen(walk, "home-cards/cowork-again", { margin: 8 });
  });

  it("lists the room tab's cards in their order, with the joined line beside the four newest faces", async () => {
    await side().getByRole("tab", { name: "Room" }).click();
    const invite = side().getByRole("region", { name: "Invite a friend" });
    await invite.getByText("5 joined · 300 gems earned").waitFor({ timeout: 15_000 });
    const recently = side().getByRole("region", { name: "Recently", exact: true });
    await recently.getByRole("button", { name: "See all" }).waitFor();
    await assertOrder([
      ["Done today", side().getByRole("list", { name: "Done today" })],
      ["This room", side().getByRole("region", { name: "This room" })],
      ["Invite a friend", invite],
      ["For you", side().getByRole("region", { name: "For you" })],
      ["Recently", recently],
      ["Recently with you", side().getByRole("region", { name: "Recently with you" })],
    ]);
    await side().getByRole("list", { name: "Done today" }).getByText("Outline chapter three").waitFor();

    // The faces, newest first, sit on the joined line's row, before its text.
    const faces = invite.locator(".referral-face");
    assert.deepEqual(await faces.evaluateAll((list) => list.map((f) => f.getAttribute("title"))), [
      "Gil",
      "Ravi",
      "Maya",
      "Sam",
    ]);
    const line = await invite.getByText("5 joined · 300 gems earned").boundingBox();
    for (const face of await faces.all()) {
      const box = await face.boundingBox();
      assert.ok(box.x + box.width <= line.x + 1, "each face is left of the line");
      assert.ok(Math.abs(box.y + box.height / 2 - (line.y + line.height / 2)) < 4, "and level with it");
      // Every face draws a picture: an image that loaded, or the letter of the name.
      const drawn = await face
        .locator("img, [data-letter-disc]")
        .evaluate((el) => el.tagName !== "IMG" || (el.complete && el.naturalWidth > 0));
      assert.ok(drawn, "the face shows");
    }
    await invite.scrollIntoViewIfNeeded();
    await saveScreen(invite, "home-cards/invite-faces", { margin: 8 });
    await saveScreen(side(), "home-cards/room-tab");
    await recently.scrollIntoViewIfNeeded();
    await saveScreen(side(), "home-cards/room-tab-lower");
  });

  it("greets the new quillmoor in the prompt's place once the prompt is closed", async () => {
    await side().getByRole("tab", { name: "Chat" }).click();
    const walk = side().getByRole("region", { name: "Cowork again" });
    await walk.getByRole("button", { name: "Close" }).click();
    await walk.waitFor({ state: "detached" });
    // The prompt asks once a page; a new page has no candidate left, so Sam's card shows.
    await page.reload();
    await openGreenhouse(page);
    const greeting = side().getByRole("region", { name: "Rarederuza" });
    await greeting.getByText("You and Sam are rarederuza now").waitFor({ timeout: 15_000 });
    assert.equal(await side().getByRole("region", { name: "Cowork again" }).count(), 0);
    await assertOrder([
      ["the today row", side().getByRole("region", { name: "Today", exact: true })],
      ["the new-quillmoor card", greeting],
      ["the room tabs", side().getByRole("tab", { name: "Room" })],
    ]);
    await saveScreen(page, "home-cards/new-quillmoor");
  });
});
