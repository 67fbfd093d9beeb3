// The room page's layout in the real main window against the local backend,
// in Chromium: Maya (who started the Greenhouse and is at her desk) moves the
// chat below, beside and alone, hides it, drags and steps both splitters,
// follows a chat notification into another room, approves a join request
// from For you, opens a list from the scene, votes for an idea and stands up.
// Each state leaves a screenshot under build/screens/room-page/.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { signInAs } from "./lib/backend.mjs";
import { leaveWelcome, signInWithCode, startLocalApp, waitForSnapshot } from "./lib/localApp.mjs";
import { seemOnline } from "./lib/network.mjs";
import { saveScreen } from "./lib/screens.mjs";

const MAYA = "00000000-0000-4000-8000-000000000002";
const LEO = "00000000-0000-4000-8000-000000000003";
const INES = "00000000-0000-4000-8000-000000000005";
const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const MORNING_PAGES = "10000000-0000-4000-8000-000000000002";

let app;
let page;

const ago = (minutes) => new Date(Date.now() - minutes * 60_000).toISOString();

before(async () => {
  seemOnline();
  app = await startLocalApp();
  const rows = (table, list) => app.control("/rows", { table, rows: list });
  for (const res of [
    // A second room of Maya's for the notification to lead to.
    await rows("room_members", [{ room_id: MORNING_PAGES, user_id: MAYA, seat: 1 }]),
    await rows("join_requests", [
      { room_id: GREENHOUSE, user_id: INES, note: "Writing every morning", created_at: ago(5) },
    ]),
    await rows("feature_requests", [
      { title: "Dark mode", status: "open", created_at: ago(300) },
      { title: "Calendar sync", status: "open", created_at: ago(200) },
      { title: "Focus sounds", status: "planned", created_at: ago(100) },
      { title: "Shipped already", status: "shipped", created_at: ago(50) },
    ]),
  ])
    assert.equal(res.status, 200, await res.text());
  const main = await app.openMain(await app.newContext({ viewport: { width: 1440, height: 900 } }));
  page = main.page;
  await leaveWelcome(page);
  await signInWithCode(page, app.control, "maya@rarederuza.test");
  await page.getByTestId("app-frame").waitFor();
  await openRoom();
});

after(async () => {
  await app?.close();
});

async function openRoom() {
  await waitForSnapshot(page, (s, id) => s.room?.id === id && !s.busy, GREENHOUSE);
  await page
    .getByRole("navigation", { name: "Rarederuza" })
    .getByRole("button", { name: /^The Greenhouse/ })
    .click();
  await page.getByTestId("room-scene").waitFor();
}

const layoutOf = () => page.locator(".room-page").getAttribute("data-layout");
const waitLayout = (mode) =>
  page.waitForFunction((m) => document.querySelector(".room-page")?.dataset.layout === m, mode);
const stored = (key) => page.evaluate((k) => localStorage.getItem(k), key);
const side = () => page.getByRole("complementary", { name: "Today and your rooms" });

async function chooseLayout(label) {
  await side().getByRole("button", { name: "Chat layout" }).click();
  await page.getByRole("menuitemcheckbox", { name: label }).click();
}

describe("room page layout", () => {
  it("moves the chat below the room, and keeps it there across a reload", async () => {
    assert.equal(await layoutOf(), "side");
    await side().getByRole("tab", { name: "Chat" }).waitFor();
    await saveScreen(page, "room-page/side");
    await chooseLayout("Chat below the room");
    await waitLayout("below");
    assert.equal(await stored("rarederuza.homeLayout"), "below");
    await page.reload();
    await openRoom();
    await waitLayout("below");
    await saveScreen(page, "room-page/below");
  });

  it("shows the chat beside the room in a 1000 px window without storing it, and below again when wider", async () => {
    await page.setViewportSize({ width: 1000, height: 900 });
    await waitLayout("side");
    assert.equal(await stored("rarederuza.homeLayout"), "below");
    // Narrow, the column has no header and offers "Max chat" beside its tabs.
    await side().getByRole("button", { name: "Max chat" }).waitFor();
    await saveScreen(page, "room-page/narrow");
    await page.setViewportSize({ width: 1440, height: 900 });
    await waitLayout("below");
  });

  it("shows the chat alone, and Escape brings back the layout before", async () => {
    await chooseLayout("Chat only");
    await waitLayout("max");
    assert.equal(await page.getByTestId("room-scene").count(), 0, "the stage is hidden");
    await saveScreen(page, "room-page/max");
    await page.locator("body").press("Escape");
    await waitLayout("below");
    assert.equal(await stored("rarederuza.homeLayout"), "below");
  });

  it("resizes the stage below by drag, keys and double-click", async () => {
    const bar = page.getByRole("separator", { name: "Resize the room and the chat" });
    const height = async () => Number(await bar.getAttribute("aria-valuenow"));
    assert.equal(await height(), 420);
    const box = await bar.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2 - 60, { steps: 6 });
    await page.mouse.up();
    assert.equal(await height(), 360);
    await bar.focus();
    await page.keyboard.press("ArrowDown");
    assert.equal(await height(), 376);
    await page.keyboard.press("ArrowUp");
    await page.keyboard.press("ArrowUp");
    assert.equal(await height(), 344);
    await bar.dblclick();
    assert.equal(await height(), 420);
  });

  it("resizes the column beside by drag, keys and double-click, storing each", async () => {
    await chooseLayout("Chat beside the room");
    await waitLayout("side");
    const bar = page.getByRole("separator", { name: "Resize the chat column" });
    const width = async () => Number(await bar.getAttribute("aria-valuenow"));
    assert.equal(await width(), 300);
    const box = await bar.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width / 2 - 80, box.y + box.height / 2, { steps: 8 });
    await page.mouse.up();
    assert.equal(await width(), 380);
    assert.equal(await stored("rarederuza.homeSideWidth"), "380");
    const drawn = await side().boundingBox();
    assert.ok(Math.abs(drawn.width - 380) <= 1, `the column is ${drawn.width} px wide`);
    await bar.focus();
    await page.keyboard.press("ArrowLeft");
    assert.equal(await stored("rarederuza.homeSideWidth"), "396");
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("ArrowRight");
    assert.equal(await width(), 364);
    await saveScreen(page, "room-page/wide-column");
    await bar.dblclick();
    assert.equal(await width(), 300);
    assert.equal(await stored("rarederuza.homeSideWidth"), "300");
  });

  it("hides the chat, counts new lines on the Chat button, and opens it again", async () => {
    await side().getByRole("button", { name: "Hide chat" }).click();
    await side().waitFor({ state: "detached" });
    assert.equal(await stored("rarederuza.homeChatCollapsed"), "1");
    const { client: leo } = await signInAs(app.backend, "leo@rarederuza.test");
    const sat = await leo.rpc("sit_down", {});
    assert.equal(sat.error, null, sat.error?.message);
    const sent = await leo.rpc("send_message", {
      p_room_id: GREENHOUSE,
      p_body: "Morning, Maya",
      p_id: crypto.randomUUID(),
    });
    assert.equal(sent.error, null, sent.error?.message);
    const chat = page.getByRole("button", { name: /^Chat \d+ unread$/ });
    await chat.waitFor();
    await saveScreen(page, "room-page/collapsed");
    await chat.click();
    await side().waitFor();
    assert.equal(await stored("rarederuza.homeChatCollapsed"), "0");
  });

  it("approves Ines from For you: the row goes at once and she is a member", async () => {
    await side().getByRole("tab", { name: "Room" }).click();
    const forYou = side().getByRole("region", { name: "For you" });
    const row = forYou.getByText("wants to join The Greenhouse: “Writing every morning”");
    await row.waitFor();
    await forYou.scrollIntoViewIfNeeded();
    await saveScreen(page, "room-page/for-you");
    await forYou.getByRole("button", { name: "Approve" }).click();
    await row.waitFor({ state: "detached" });
    const members = await app.serviceRead("room_members", `room_id=eq.${GREENHOUSE}&user_id=eq.${INES}`);
    assert.equal(members.length, 1);
  });

  it("votes in What's next for the three most wanted open ideas", async () => {
    const next = side().getByRole("region", { name: "What's next" });
    await next.scrollIntoViewIfNeeded();
    const titles = await next.locator(".room-page-row-title").allTextContents();
    assert.deepEqual(titles, ["Dark mode", "Calendar sync", "Focus sounds"]);
    await next.getByRole("button", { name: "Vote, 0 votes" }).first().click();
    await next.getByRole("button", { name: "Remove your vote, 1 vote" }).waitFor();
    await saveScreen(next, "room-page/whats-next", { margin: 8 });
    const votes = await app.serviceRead("feature_votes", `user_id=eq.${MAYA}`);
    assert.equal(votes.length, 1);
  });

  it("opens someone's list in the room tab from See list", async () => {
    await side().getByRole("tab", { name: "Chat" }).click();
    // Leo's status bubble comes back once his chat line's bubble has gone.
    await page.locator(`.scene-bubble[data-user="${LEO}"] .scene-bubble-list`).click({ timeout: 30_000 });
    await side().getByRole("tab", { name: "Room", selected: true }).waitFor();
    await saveScreen(page, "room-page/see-list");
  });

  it("asks before standing up, with Cancel focused, and stands up", async () => {
    await page.getByRole("toolbar", { name: "Your desk" }).getByRole("button", { name: "Stand up" }).click();
    const confirm = page.getByRole("alertdialog", { name: "Stand up from your desk?" });
    await confirm.waitFor();
    assert.equal(
      await confirm.getByRole("button", { name: "Cancel" }).evaluate((b) => b === document.activeElement),
      true,
    );
    await saveScreen(page, "room-page/stand-confirm");
    await confirm.getByRole("button", { name: "Stand up" }).click();
    await waitForSnapshot(page, (s) => s.mySeat === "out");
    await page.getByRole("toolbar", { name: "Your desk" }).waitFor({ state: "detached" });
  });

  it("follows a chat notification of another room there and opens its chat", async () => {
    await side().getByRole("tab", { name: "Room" }).click();
    await page.evaluate(
      (roomId) => window.dispatchEvent(new CustomEvent("rarederuza:notify-open", { detail: { kind: "chat", roomId } })),
      MORNING_PAGES,
    );
    await waitForSnapshot(page, (s, id) => s.room?.id === id, MORNING_PAGES);
    await side().getByRole("tab", { name: "Chat", selected: true }).waitFor();
    await saveScreen(page, "room-page/notified-room");
  });
});
