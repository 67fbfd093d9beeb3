// The room chat in Chromium against the local backend, each person on the
// real engine with the panel mounted: Dana (A) and Maya (B) in the demo room.
// Runs reach the other page, a mention picked with the keyboard names Dana,
// a raised hand fills the strip, a cheer shows at once and after the
// refresh, the pill counts only others' lines, an injected send failure
// offers the retry and is stored once, and a report and a hide keep B's
// lines away after a reload. Each main state is saved under build/screens/chat/.

import assert from "node:assert/strict";
import { before, describe, it } from "node:test";
import { signedIn } from "./lib/backend.mjs";
import { harnessApp } from "./lib/harnessApp.mjs";
import { FAKE_SHELL } from "./lib/localApp.mjs";
import { saveScreen } from "./lib/screens.mjs";

const app = harnessApp("chat");
const DANA = "00000000-0000-4000-8000-000000000001";
const MAYA = "00000000-0000-4000-8000-000000000002";
const LEO = "00000000-0000-4000-8000-000000000003";
const DEMO_ROOM = "10000000-0000-4000-8000-000000000001";
// More than a page of Leo's older lines, so the list opens with "Load earlier".
const OLDER_LINES = 60;

async function serviceRead(table, query) {
  const res = await fetch(`${app.backend.url}/rest/v1/${table}?${query}`, {
    headers: { apikey: app.backend.serviceKey, authorization: `Bearer ${app.backend.serviceKey}` },
  });
  assert.equal(res.status, 200, `${table}: ${res.status}`);
  return res.json();
}

/** A person's chat page in a context of their own (its keychain survives a reload), seated in the demo room. */
async function openChat(email) {
  const context = await app.browser.newContext({ viewport: { width: 360, height: 640 }, reducedMotion: "reduce" });
  await context.addInitScript(FAKE_SHELL);
  // The page's clock runs as usual until a test moves it on.
  await context.clock.install();
  await context.addInitScript(
    (session) => (window.chatSession = session),
    (await signedIn(app.backend, email)).session,
  );
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error));
  await page.goto(`${app.server.url}/index.html`);
  await page.waitForFunction(() => window.__rdzState?.chat?.status === "ready" && window.__rdzState.room !== null);
  return { page, errors, box: page.getByRole("textbox", { name: /^Message / }) };
}

const send = (page, command) => page.evaluate((c) => window.__RDZ_INTERNALS__.emit("qm://command", c), command);
const seated = (page) =>
  page.waitForFunction(() => window.__rdzState?.mySeat === "seated" && window.__rdzState.chat.canPost);
const lineOf = (page, text) => page.locator(".hm-chat-line", { hasText: text });

describe("the room chat, two people on the real engine", () => {
  let a;
  let b;

  before(async () => {
    const start = Date.now() - 3 * 3_600_000;
    const rows = Array.from({ length: OLDER_LINES }, (_, i) => ({
      room_id: DEMO_ROOM,
      author_id: LEO,
      kind: "chat",
      body: `Older line ${i + 1}`,
      created_at: new Date(start + i * 60_000).toISOString(),
    }));
    const put = await app.backend.control("/rows", { table: "messages", rows });
    assert.equal(put.status, 200);
    a = await openChat("demo@rarederuza.test");
    b = await openChat("maya@rarederuza.test");
  });

  it("opens an empty room on its starters, which fill the text box", async () => {
    const ines = await openChat("ines@rarederuza.test");
    await ines.page.getByText("No messages yet").waitFor();
    await send(ines.page, { type: "sit_down" });
    await seated(ines.page);
    const starter = ines.page.getByRole("button", { name: "Morning! Today I'm working on…" });
    await starter.waitFor();
    await saveScreen(ines.page, "chat/empty");
    await starter.click();
    await ines.page.waitForFunction(() => document.activeElement?.tagName === "TEXTAREA");
    assert.equal(await ines.box.inputValue(), "Morning! Today I'm working on ");
    await ines.page.context().close();
  });

  it("offers the sit-down first, then the composer once seated", async () => {
    await a.page.getByRole("button", { name: "Sit down to reply" }).waitFor();
    await saveScreen(a.page, "chat/not-seated");
    await send(a.page, { type: "sit_down" });
    await seated(a.page);
    await seated(b.page);
    await a.box.waitFor();
  });

  it("shows B's run of lines to A, under one head", async () => {
    for (const text of ["First of a run", "Second of a run"]) {
      await b.box.fill(text);
      await b.box.press("Enter");
    }
    await lineOf(a.page, "Second of a run").waitFor();
    assert.match(await lineOf(a.page, "First of a run").getAttribute("class"), /is-head/);
    assert.match(await lineOf(a.page, "Second of a run").getAttribute("class"), /is-cont/);
    await saveScreen(a.page, "chat/conversation");
  });

  it("keeps the line under the reader's eye when earlier lines load", async () => {
    const list = a.page.getByRole("log");
    await list.evaluate((el) => el.scrollTo({ top: 0 }));
    const earlier = a.page.getByRole("button", { name: "Load earlier" });
    await earlier.waitFor();
    const marker = a.page.locator(".hm-chat-line").first();
    const id = await marker.getAttribute("data-msg-id");
    const offset = () =>
      a.page.evaluate((msg) => {
        const line = document.querySelector(`[data-msg-id="${msg}"]`);
        return line.getBoundingClientRect().top - document.querySelector("[role=log]").getBoundingClientRect().top;
      }, id);
    const before = await offset();
    const count = await a.page.locator(".hm-chat-line").count();
    await earlier.click();
    await a.page.waitForFunction((n) => document.querySelectorAll(".hm-chat-line").length > n, count);
    // The button leaves once everything is loaded, so the place may move by its height at most.
    assert.ok(Math.abs((await offset()) - before) <= 48, `moved from ${before} to ${await offset()}`);
    await saveScreen(a.page, "chat/earlier-loaded");
    await list.evaluate((el) => el.scrollTo({ top: el.scrollHeight }));
  });

  it("lets B pick A with @ and the keyboard; A sees the mention as their own", async () => {
    await b.box.fill("");
    await b.box.pressSequentially("thanks @Da");
    const list = b.page.getByRole("listbox");
    await list.getByRole("option", { name: /Dana/ }).waitFor();
    await saveScreen(b.page, "chat/picker");
    await b.box.press("Enter");
    assert.equal(await b.box.inputValue(), "thanks @Dana ");
    await b.box.press("Enter");
    const mention = lineOf(a.page, "thanks").locator(".hm-mention");
    await mention.waitFor();
    assert.equal(await mention.textContent(), "@Dana");
    assert.match(await mention.getAttribute("class"), /is-me/);
  });

  it("puts B's raised hand in A's strip, and A's cheer on B's celebration shows at once and after the refresh", async () => {
    await send(b.page, { type: "set_pose", pose: "need_hand", text: "The build fails" });
    const strip = a.page.getByRole("group", { name: "Open stuck conversations" });
    await strip.getByText("Maya is stuck").waitFor();
    await saveScreen(a.page, "chat/strip");

    await send(b.page, { type: "set_pose", pose: "celebrating", text: "Fixed it" });
    // The backend answers the cheer late, so the change shown before its answer is the page's own.
    await app.backend.control("/faults", { procedure: "toggle_status_cheer", delayMs: 1500, times: 1 });
    await a.page.getByRole("button", { name: "Cheer Maya" }).click();
    const cheered = a.page.getByRole("button", { name: "Remove your cheer for Maya" });
    assert.equal(await cheered.getAttribute("aria-pressed"), "true");
    assert.match(await a.page.locator(".hm-status-row.is-celebrating").textContent(), /Cheered by You/);
    await saveScreen(a.page, "chat/cheer");
    // Once stored, the backend's names stand in for the page's "You".
    await a.page.locator(".hm-status-row.is-celebrating", { hasText: "Cheered by Dana" }).waitFor();
    await a.page.reload();
    await cheered.waitFor();
    await a.page.locator(".hm-status-row.is-celebrating", { hasText: "Cheered by Dana" }).waitFor();
    assert.equal(await a.page.getByText("Maya is stuck").count(), 0, "a celebration ends the stuck entry");
    await send(b.page, { type: "set_pose", pose: "working" });
  });

  it("raises the pill for B's new line while A reads higher up, not for A's own", async () => {
    await a.box.waitFor();
    for (let i = 1; i <= 12; i += 1) {
      await b.box.fill(`Filler line ${i}`);
      await b.box.press("Enter");
    }
    await lineOf(a.page, "Filler line 12").waitFor();
    const list = a.page.getByRole("log");
    await list.evaluate((el) => el.scrollTo({ top: 0 }));
    await a.page.waitForTimeout(100);
    // A's own line while scrolled up brings A to the bottom and no pill.
    await list.evaluate((el) => el.scrollTo({ top: 0 }));
    await b.box.fill("Are you there?");
    await b.box.press("Enter");
    await a.page.getByRole("button", { name: "New messages" }).waitFor();
    await saveScreen(a.page, "chat/new-messages");
    await a.page.getByRole("button", { name: "New messages" }).click();
    await a.page.getByRole("button", { name: "New messages" }).waitFor({ state: "detached" });
    await list.evaluate((el) => el.scrollTo({ top: 0 }));
    await a.box.fill("Here I am");
    await a.box.press("Enter");
    await lineOf(a.page, "Here I am").waitFor();
    await a.page.waitForTimeout(300);
    assert.equal(await a.page.getByRole("button", { name: "New messages" }).count(), 0);
  });

  it("offers the retry for a line whose send failed, and stores it once", async () => {
    await app.backend.control("/faults", { procedure: "send_message", error: { message: "network down" }, times: 1 });
    await a.box.fill("Through a bad network");
    await a.box.press("Enter");
    const retry = a.page.getByRole("button", { name: "Not sent · Try again" });
    await retry.waitFor();
    await saveScreen(a.page, "chat/send-failed");
    await retry.click();
    await retry.waitFor({ state: "detached" });
    await lineOf(b.page, "Through a bad network").waitFor();
    const stored = await serviceRead("messages", `body=eq.${encodeURIComponent("Through a bad network")}&select=id`);
    assert.equal(stored.length, 1);
  });

  it("reports B's message from its menu, then hides B's messages for good", async () => {
    await lineOf(a.page, "Are you there?").click({ button: "right" });
    const menu = a.page.getByRole("menu", { name: "Message options" });
    await menu.waitFor();
    await saveScreen(a.page, "chat/menu");
    await menu.getByRole("menuitem", { name: "Report message" }).click();
    await menu.getByRole("menuitem", { name: "Report", exact: true }).click();
    await menu.getByText("Thanks, we got it").waitFor();
    await saveScreen(a.page, "chat/menu-thanks");
    await menu.waitFor({ state: "detached" });
    const reports = await serviceRead("reports", `reporter_id=eq.${DANA}&kind=eq.message&select=reported_id`);
    assert.deepEqual(reports, [{ reported_id: MAYA }]);

    await lineOf(a.page, "Are you there?").click({ button: "right" });
    await menu.getByRole("menuitem", { name: "Hide Maya's messages" }).click();
    await menu.waitFor({ state: "detached" });
    assert.equal(await lineOf(a.page, "Are you there?").count(), 0);
    assert.equal(await a.page.locator(".hm-status-row", { hasText: "Maya" }).count(), 0);
    await a.page.reload();
    await lineOf(a.page, "Here I am").waitFor();
    assert.equal(await lineOf(a.page, "Filler line").count(), 0);
    assert.equal(await a.page.locator(".hm-status-row", { hasText: "Maya" }).count(), 0);
    assert.deepEqual([...a.errors, ...b.errors], []);
  });

  it("holds A's desk while away, then says it was released", async () => {
    await send(a.page, { type: "set_away", away: true });
    await a.page.getByText(/^Away · desk held \d+ more min$/).waitFor();
    await saveScreen(a.page, "chat/desk-held");
    await a.page.getByRole("button", { name: "I'm back" }).click();
    await seated(a.page);
    await send(a.page, { type: "set_away", away: true });
    await a.page.getByText(/^Away · desk held/).waitFor();
    // Half an hour later on both clocks, the desk is given up and the chat says why.
    await app.backend.control("/clock", { advanceMs: 31 * 60_000 });
    await a.page.clock.fastForward("31:00");
    await a.page.getByText("Your desk was released after 30 min away. You can still read.").waitFor();
    await saveScreen(a.page, "chat/released");
  });
});
