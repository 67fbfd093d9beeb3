// The main window driven from the keyboard, against the local backend in
// Chromium: the quick switcher (Ctrl+K, typing, Enter), keys inside the chat
// box, sitting down and raising the hand by key as Dana while Maya watches,
// stepping rooms with Ctrl+], and Escape. Each state leaves a screenshot.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { leaveWelcome, signInWithCode, startLocalApp, waitForSnapshot } from "./lib/localApp.mjs";
import { seemOnline } from "./lib/network.mjs";
import { saveScreen } from "./lib/screens.mjs";

const DANA = "00000000-0000-4000-8000-000000000001";
const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const QUIET_CORNER = "10000000-0000-4000-8000-0000000000d1";

let app;
let dana;
let maya;

before(async () => {
  seemOnline();
  app = await startLocalApp();
  // A second room of Dana's, for stepping between rooms.
  for (const res of [
    await app.control("/rows", {
      table: "rooms",
      rows: [
        {
          id: QUIET_CORNER,
          name: "Quiet Corner",
          theme: "tatami",
          seat_count: 4,
          started_by: DANA,
          invite_code: "QCR7NR",
        },
      ],
    }),
    await app.control("/rows", { table: "room_members", rows: [{ room_id: QUIET_CORNER, user_id: DANA, seat: 0 }] }),
  ])
    assert.equal(res.status, 200, await res.text());
});

after(async () => {
  await app?.close();
});

async function signIn(page, email) {
  await leaveWelcome(page);
  await signInWithCode(page, app.control, email);
  await page.getByTestId("app-frame").waitFor();
}

async function openGreenhouse(page) {
  await waitForSnapshot(page, (s, id) => s.room?.id === id && !s.busy, GREENHOUSE);
  await page
    .getByRole("navigation", { name: "Rarederuza" })
    .getByRole("button", { name: /^The Greenhouse/ })
    .click();
  await page.getByTestId("room-scene").waitFor();
}

/** A heading of the room page: clicking it leaves any text field without pressing anything. */
const pageHeading = (page) =>
  page.getByRole("complementary", { name: "Today and your rooms" }).getByRole("heading", { level: 2, name: "Today" });

const pageShown = (page) => page.locator(".frame-page").getAttribute("data-page");

describe("keyboard shortcuts", () => {
  it("Ctrl+K opens the switcher; typing “set” and Enter opens Settings", async () => {
    dana = await app.openMain();
    const { page } = dana;
    await signIn(page, "demo@rarederuza.test");
    await openGreenhouse(page);
    await page.keyboard.press("Control+k");
    const palette = page.getByRole("dialog", { name: "Command palette" });
    const field = palette.getByRole("combobox", { name: "Command palette" });
    await field.waitFor();
    assert.equal(await field.evaluate((el) => el === document.activeElement), true);
    await palette.getByRole("option", { name: /^The Greenhouse/ }).waitFor();
    await saveScreen(page, "shortcuts/palette");
    await page.keyboard.type("set");
    const rows = palette.getByRole("option");
    await page.waitForFunction(() => document.querySelectorAll("[role=option]").length === 1);
    assert.match(await rows.first().textContent(), /^Settings/);
    await saveScreen(page, "shortcuts/palette-set");
    await page.keyboard.type("zz");
    await palette.getByText("No matches").waitFor();
    await saveScreen(page, "shortcuts/palette-empty");
    await page.keyboard.press("Backspace");
    await page.keyboard.press("Backspace");
    await page.keyboard.press("Enter");
    await palette.waitFor({ state: "detached" });
    await page.getByRole("region", { name: "Settings" }).waitFor();
  });

  it("Ctrl+Shift+S without a status opens the sit card, with one it seats Dana and Maya sees it", async () => {
    maya = await app.openMain();
    await signIn(maya.page, "maya@rarederuza.test");
    await openGreenhouse(maya.page);

    const { page } = dana;
    await openGreenhouse(page);
    await waitForSnapshot(page, (s) => s.mySeat === "out" && !(s.myStatus?.workingOn ?? "").trim());
    // The room offers its card on arrival; closed, only the key brings it back.
    const card = page.getByRole("dialog", { name: "Update your list" });
    await card.getByRole("button", { name: "Close" }).click();
    await card.waitFor({ state: "detached" });
    await page.keyboard.press("Control+Shift+S");
    await card.waitFor();
    await saveScreen(page, "shortcuts/seat-sit-card");
    await card.getByLabel("Add something").fill("Chapter four notes");
    await card.getByRole("button", { name: "Add", exact: true }).click();
    await card.getByRole("button", { name: "Sit down", exact: true }).click();
    await waitForSnapshot(page, (s) => s.mySeat === "seated");

    // Seated, the key asks before standing up.
    await page.keyboard.press("Control+Shift+S");
    const confirm = page.getByRole("alertdialog", { name: "Stand up from your desk?" });
    await confirm.waitFor();
    await confirm.getByRole("button", { name: "Stand up" }).click();
    await waitForSnapshot(page, (s) => s.mySeat === "out" && (s.myStatus?.workingOn ?? "").trim() !== "");
    await waitForSnapshot(maya.page, (s, id) => !s.buddies.some((b) => b.userId === id), DANA);

    // With a status kept, the key sits straight down.
    await pageHeading(page).click();
    await page.keyboard.press("Control+Shift+S");
    await waitForSnapshot(page, (s) => s.mySeat === "seated");
    await waitForSnapshot(maya.page, (s, id) => s.buddies.some((b) => b.userId === id), DANA);
    assert.equal(await card.count(), 0);
  });

  it("in the chat box Ctrl+K opens the switcher and Ctrl+1 does nothing; Escape closes it", async () => {
    const { page } = dana;
    const composer = page.locator("[data-chat-composer]");
    await composer.click();
    await page.keyboard.press("Control+1");
    await page.waitForTimeout(300);
    assert.equal(await pageShown(page), "room");
    await page.keyboard.press("Control+k");
    const palette = page.getByRole("dialog", { name: "Command palette" });
    await palette.waitFor();
    await page.keyboard.press("Escape");
    await palette.waitFor({ state: "detached" });
    assert.equal(await pageShown(page), "room");
  });

  it("Ctrl+Shift+H opens the status editor on the stuck pose", async () => {
    const { page } = dana;
    await pageHeading(page).click();
    await page.keyboard.press("Control+Shift+H");
    const editor = page.getByRole("dialog", { name: "Update your status" });
    await editor.waitFor();
    const stuck = editor.getByRole("radio", { name: "Stuck" });
    assert.equal(await stuck.getAttribute("aria-checked"), "true");
    await saveScreen(page, "shortcuts/hand-status-editor");
    await page.keyboard.press("Escape");
    await editor.waitFor({ state: "detached" });
  });

  it("Ctrl+] steps to the next room and back around", async () => {
    const { page } = dana;
    await pageHeading(page).click();
    await page.keyboard.press("Control+]");
    await waitForSnapshot(page, (s, id) => s.room?.id === id && !s.busy, QUIET_CORNER);
    await page.getByRole("heading", { level: 1, name: "Quiet Corner" }).waitFor();
    await saveScreen(page, "shortcuts/next-room");
    // The new room offers its sit card, whose field keeps the keys; closed, they step on.
    const card = page.getByRole("dialog", { name: "Update your list" });
    await card.getByRole("button", { name: "Close" }).click();
    await card.waitFor({ state: "detached" });
    await page.keyboard.press("Control+]");
    await waitForSnapshot(page, (s, id) => s.room?.id === id && !s.busy, GREENHOUSE);
  });
});
