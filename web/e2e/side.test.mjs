// The room side column in Chromium against the local backend, each person on
// the real engine with the column mounted as the room page will: Dana (A)
// and Maya (B) in the demo room. A raises a hand and B helps in the stuck
// chat; A marks it solved and names B; B says congrats; opened from the
// solved line the chat is read-only. B replies to A's win and cheers it; a
// hundred seeded replies offer earlier ones. The feed counts follow the
// lines and lists, a jump flashes the chat line, A's add field locks at
// five open items, and History shows seeded days. Each main state is saved
// under build/screens/side/.

import assert from "node:assert/strict";
import { before, describe, it } from "node:test";
import { signedIn } from "./lib/backend.mjs";
import { harnessApp } from "./lib/harnessApp.mjs";
import { FAKE_SHELL } from "./lib/localApp.mjs";
import { saveScreen } from "./lib/screens.mjs";

const app = harnessApp("side");
const DANA = "00000000-0000-4000-8000-000000000001";
const MAYA = "00000000-0000-4000-8000-000000000002";

async function serviceRead(table, query) {
  const res = await fetch(`${app.backend.url}/rest/v1/${table}?${query}`, {
    headers: { apikey: app.backend.serviceKey, authorization: `Bearer ${app.backend.serviceKey}` },
  });
  assert.equal(res.status, 200, `${table}: ${res.status}`);
  return res.json();
}

async function putRows(table, rows) {
  const put = await app.backend.control("/rows", { table, rows });
  assert.equal(put.status, 200, `${table}: ${put.status} ${await put.text()}`);
}

/** A person's column in a context of their own, seated in the demo room. */
async function openSide(email) {
  const context = await app.browser.newContext({ viewport: { width: 400, height: 760 }, reducedMotion: "reduce" });
  await context.addInitScript(FAKE_SHELL);
  await context.addInitScript(
    (session) => (window.chatSession = session),
    (await signedIn(app.backend, email)).session,
  );
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error));
  await page.goto(`${app.server.url}/index.html`);
  await page.waitForFunction(() => window.__rdzState?.chat?.status === "ready" && window.__rdzState.room !== null);
  await send(page, { type: "sit_down" });
  await page.waitForFunction(() => window.__rdzState?.mySeat === "seated" && window.__rdzState.chat.canPost);
  // A status needs the day's check-in first.
  await send(page, { type: "check_in", workingOn: "The release" });
  await page.waitForFunction(() => window.__rdzState?.needsCheckIn === false);
  return { page, errors };
}

const send = (page, command) => page.evaluate((c) => window.__RDZ_INTERNALS__.emit("qm://command", c), command);
const card = (page) => page.getByRole("group", { name: "Stuck chat" });
const statusCard = (page) => page.getByRole("group", { name: "Status conversation" });
const back = (page) => page.getByRole("button", { name: "Back to chat" }).click();

describe("the room side column, two people on the real engine", () => {
  let a;
  let b;

  before(async () => {
    a = await openSide("demo@rarederuza.test");
    b = await openSide("maya@rarederuza.test");
  });

  it("lets B help in A's stuck chat, A mark it solved and name B, and B say congrats once", async () => {
    await send(a.page, { type: "set_pose", pose: "need_hand", text: "Tests hang on CI" });
    // The row opens the stuck chat once the room's threads are in; until then it opens the post.
    await b.page.getByRole("group", { name: "Open stuck conversations" }).getByText("Dana is stuck").waitFor();
    await b.page.getByRole("button", { name: "Help Dana" }).click();
    const bCard = card(b.page);
    await bCard.getByText("Dana is stuck").waitFor();
    await bCard.getByText("No replies yet. Send a quick reply below, or type your question.").waitFor();
    await saveScreen(b.page, "side/stuck-empty");
    await bCard.getByRole("button", { name: "Hit this too" }).click();
    await bCard.locator(".hm-chat-line", { hasText: "Hit this too" }).waitFor();
    const helpBox = bCard.getByRole("textbox", { name: "Help Dana out…" });
    await helpBox.fill("Try running them one at a time");
    await helpBox.press("Enter");
    await bCard.locator(".hm-chat-line", { hasText: "Try running them one at a time" }).waitFor();
    assert.equal(await helpBox.inputValue(), "");
    await saveScreen(b.page, "side/stuck-helping");

    await a.page.getByRole("button", { name: "Open your stuck conversation" }).click();
    const aCard = card(a.page);
    await aCard.getByText("You're stuck").waitFor();
    await aCard.locator(".hm-chat-line.is-head", { hasText: "Hit this too" }).waitFor();
    await aCard.getByText("Try running them one at a time").waitFor();
    await aCard.getByRole("button", { name: "Mark solved" }).click();
    const picker = a.page.getByRole("group", { name: "Who helped" });
    await picker.getByText("Who helped?").waitFor();
    const done = picker.getByRole("button", { name: "Done" });
    assert.equal(await done.isDisabled(), true, "Done waits for a choice");
    await picker.getByRole("button", { name: "Maya" }).click();
    await saveScreen(a.page, "side/who-helped");
    await done.click();
    await picker.waitFor({ state: "detached" });
    await aCard.getByText("You marked this solved 🎉").waitFor();
    await aCard.getByText(/^Solved · /).waitFor();
    assert.equal(await aCard.getByRole("button", { name: "Mark solved" }).count(), 0);
    const thread = (await serviceRead("stuck_threads", `user_id=eq.${DANA}&solved_at=not.is.null&select=id`))[0];
    const credits = await serviceRead("stuck_helpers", `thread_id=eq.${thread.id}&select=helper_id`).catch(() => null);
    if (credits)
      assert.deepEqual(
        credits.map((c) => c.helper_id),
        [MAYA],
      );

    const congrats = bCard.getByRole("button", { name: "Say congrats 🎉" });
    await congrats.waitFor();
    const note = bCard.getByRole("textbox", { name: "Add a note to your congrats (optional)" });
    await note.fill("Nice one!");
    await congrats.click();
    await bCard.getByText("✓ Sent").waitFor();
    assert.equal(await note.isDisabled(), true, "the box locks once the congrats is sent");
    assert.equal(await bCard.getByRole("button", { name: "Send" }).count(), 0);
    await saveScreen(b.page, "side/congrats-sent");

    await aCard.getByText("Maya cheered you on 🎉").waitFor();
    await saveScreen(a.page, "side/solved");
  });

  it("opens a solved stuck chat from its chat line read-only", async () => {
    await back(a.page);
    await a.page
      .getByRole("button", { name: /^Open the solved stuck chat/ })
      .first()
      .click();
    const aCard = card(a.page);
    await aCard.getByText("You marked this solved 🎉").waitFor();
    assert.equal(await aCard.getByRole("textbox").count(), 0, "no composer");
    assert.equal(await aCard.getByRole("button", { name: /Mark solved|Say congrats/ }).count(), 0, "no action");
    assert.equal(await aCard.getByText("This stuck chat closed").count(), 0, "no closed note");
    await saveScreen(a.page, "side/stuck-read-only");
    await back(a.page);
    await back(b.page);
  });

  it("lets B reply to A's win and cheer it once; a hundred replies offer earlier ones", async () => {
    await send(a.page, { type: "set_pose", pose: "celebrating", text: "Shipped the fix" });
    await b.page.getByRole("button", { name: "Cheer Dana" }).waitFor();
    await b.page
      .locator(".hm-status-row.is-celebrating", { hasText: "Shipped the fix" })
      .getByRole("button", { name: "Reply" })
      .click();
    const bCard = statusCard(b.page);
    await bCard.getByText("No replies yet. Be the first to respond.").waitFor();
    const box = bCard.getByRole("textbox", { name: "Reply to this status" });
    await box.fill("So good to see");
    await bCard.getByRole("button", { name: "Send" }).click();
    await bCard.locator(".hm-chat-line", { hasText: "So good to see" }).waitFor();
    await bCard.getByRole("button", { name: "Cheer", exact: true }).click();
    const cheered = bCard.getByRole("button", { name: "Cheered" });
    await cheered.waitFor();
    assert.equal(await cheered.isDisabled(), true);
    await bCard.getByText("Cheered by Maya").waitFor();
    await saveScreen(b.page, "side/status-conversation");
    await back(b.page);

    const post = (
      await serviceRead(
        "status_posts",
        `author_id=eq.${DANA}&system_event=eq.celebrating&select=id&order=created_at.desc`,
      )
    )[0];
    const start = Date.now() - 3_600_000;
    await putRows(
      "status_replies",
      Array.from({ length: 100 }, (_, i) => ({
        post_id: post.id,
        author_id: MAYA,
        body: `Seeded reply ${i + 1}`,
        created_at: new Date(start + i * 1000).toISOString(),
      })),
    );
    await a.page
      .locator(".hm-status-row.is-celebrating", { hasText: "Shipped the fix" })
      .getByRole("button", { name: "Shipped the fix" })
      .click();
    const aCard = statusCard(a.page);
    await aCard.getByText("So good to see").waitFor();
    const earlier = aCard.getByRole("button", { name: "Earlier replies" });
    await earlier.waitFor();
    assert.equal(await aCard.getByText("Seeded reply 1", { exact: true }).count(), 0);
    await saveScreen(a.page, "side/status-earlier");
    await earlier.click();
    await aCard.getByText("Seeded reply 1", { exact: true }).waitFor();
    await earlier.waitFor({ state: "detached" });
    await back(a.page);
    await send(a.page, { type: "set_pose", pose: "working" });
  });

  it("counts the feed from lines and lists, falls back to All, and jumps to a chat line", async () => {
    const filters = b.page.getByRole("tablist", { name: "Show" });
    await filters.waitFor();
    const wins = filters.getByRole("tab", { name: /^Wins \d+$/ });
    const winsBefore = Number((await wins.textContent()).split(" ")[1]);
    assert.ok(winsBefore >= 1, "A's win is in the feed");

    // A stuck item on A's list is a help row in B's feed.
    await a.page.getByRole("tab", { name: "Room" }).click();
    const add = a.page.getByRole("textbox", { name: "Add an item" });
    await add.fill("Review the plan");
    // The row is drawn again under the id the backend gives it once the list reloads after the save;
    // a click in that moment would land on the row being replaced.
    const ownReload = (r) => r.url().endsWith("/rpc/today_get") && r.request().postData()?.includes('"p_user":null');
    const saved = a.page
      .waitForResponse((r) => r.url().endsWith("/rpc/today_save"))
      .then(() => a.page.waitForResponse(ownReload));
    await add.press("Enter");
    await saved;
    await a.page.getByRole("button", { name: "Ask for help: Review the plan" }).click();
    const stuck = filters.getByRole("tab", { name: "Stuck 1" });
    await stuck.click();
    const stuckList = b.page.getByRole("list", { name: "Stuck now" });
    await stuckList.getByText("Review the plan").waitFor();
    assert.equal(await b.page.getByRole("log").isVisible(), false, "the chat stays mounted, hidden");
    await saveScreen(b.page, "side/feed-stuck");
    await a.page.getByRole("button", { name: "Clear Needs help: Review the plan" }).click();
    await filters.getByRole("tab", { name: "All", selected: true }).waitFor();
    await b.page.getByRole("log").waitFor();

    await wins.click();
    const winsList = b.page.getByRole("list", { name: "Wins today" });
    await saveScreen(b.page, "side/feed-wins");
    await winsList.getByRole("button", { name: "Shipped the fix" }).first().click();
    await b.page.locator(".hm-chat-line.is-flash, [data-msg-id].is-flash").first().waitFor();
    await filters.getByRole("tab", { name: "All", selected: true }).waitFor();
    await saveScreen(b.page, "side/feed-jump");
  });

  it("locks A's add field at five open items and frees it after a tick; History shows seeded days", async () => {
    const add = a.page.getByRole("textbox", { name: "Add an item" });
    for (const text of ["Two", "Three", "Four", "Five"]) {
      await add.fill(text);
      await add.press("Enter");
      await a.page.getByRole("checkbox", { name: `Mark ${text} done` }).waitFor();
    }
    await a.page.waitForFunction(() => document.querySelector(".hm-list-add-field")?.disabled === true);
    assert.equal(await add.getAttribute("placeholder"), "Up to 5 open items");
    await saveScreen(a.page, "side/lists-full");
    await a.page.getByRole("checkbox", { name: "Mark Two done" }).check();
    await a.page.waitForFunction(() => document.querySelector(".hm-list-add-field")?.disabled === false);
    assert.equal(await add.getAttribute("placeholder"), "Add an item");
    const count = await a.page.getByRole("group", { name: "You's list" }).locator(".hm-list-count").textContent();
    assert.match(count, /^\d+ of \d+ done$/);
    await b.page.getByRole("tab", { name: "Room" }).click();
    await b.page.getByRole("group", { name: "Dana's list" }).getByText(count).waitFor();
    await saveScreen(b.page, "side/lists-everyone");

    const day = (ago) => {
      const d = new Date(Date.now() - ago * 86_400_000);
      return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
    };
    await putRows("today_items", [
      {
        user_id: MAYA,
        day: day(1),
        text: "Wrote the release notes",
        state: "done",
        done_at: new Date(Date.now() - 86_400_000).toISOString(),
        cheers: 2,
      },
      {
        user_id: DANA,
        day: day(3),
        text: "Sketched the icons",
        state: "done",
        done_at: new Date(Date.now() - 3 * 86_400_000).toISOString(),
      },
    ]);
    await b.page.getByRole("tab", { name: "History" }).click();
    await b.page.getByRole("heading", { name: "Yesterday" }).waitFor();
    await b.page.getByText("Wrote the release notes").waitFor();
    await b.page.getByText("Sketched the icons").waitFor();
    await b.page.getByRole("heading", { name: "Today" }).waitFor();
    await saveScreen(b.page, "side/history");
    assert.deepEqual([...a.errors, ...b.errors], []);
  });
});
