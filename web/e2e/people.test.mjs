// The person card, the person menu, the hover card and room info in
// Chromium against the local backend: Dana (A) and Maya (B) in the demo
// room, each on the real engine with the room scene, the room chat and the
// card host on one page. A reads B's card from a chat head, adds B, B
// accepts from the person menu on A, A removes and undoes, invites B into
// another room and reports her; the scene's menu, hover card and room info;
// last A hides B, who leaves A's chat at once and the scene after a reload.
// Each main state is saved under build/screens/people/.

import assert from "node:assert/strict";
import { before, describe, it } from "node:test";
import { signInAs } from "./lib/backend.mjs";
import { harnessApp } from "./lib/harnessApp.mjs";
import { saveScreen } from "./lib/screens.mjs";

const app = harnessApp("people");
const DANA = "00000000-0000-4000-8000-000000000001";
const MAYA = "00000000-0000-4000-8000-000000000002";
const RAVI = "00000000-0000-4000-8000-000000000006";
const MORNING_PAGES = "10000000-0000-4000-8000-000000000002";

const rpc = async (client, name, args) => {
  const { data, error } = await client.rpc(name, args);
  if (error) throw new Error(`${name}: ${error.message}`);
  return data;
};

/** A person's page in a context of their own, its session handed over in local storage. */
async function openPage(email) {
  const { client, session } = await signInAs(app.backend, email);
  const context = await app.browser.newContext({ viewport: { width: 1280, height: 800 }, reducedMotion: "reduce" });
  const storageKey = `sb-${new URL(app.backend.url).hostname.split(".")[0]}-auth-token`;
  await context.addInitScript(
    ([key, value]) => {
      if (!localStorage.getItem(key)) localStorage.setItem(key, value);
    },
    [storageKey, JSON.stringify(session)],
  );
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error));
  await page.goto(`${app.server.url}/index.html`);
  await page.getByTestId("room-scene").waitFor({ timeout: 20_000 });
  await page.waitForFunction(() => window.peopleState().chat?.status === "ready");
  return { client, page, errors };
}

const dispatch = (page, command) => page.evaluate((c) => window.peopleEngine.dispatch(c), command);
const sitDown = async (page) => {
  await dispatch(page, { type: "sit_down" });
  await page.waitForFunction(() => window.peopleState().mySeat === "seated", null, { timeout: 10_000 });
};
const figure = (page, userId) => page.locator(`.scene-person[data-user="${userId}"]`);
const card = (page, name) => page.getByRole("dialog", { name: `About ${name}` });
const menu = (page) => page.getByTestId("person-menu");
const menuLabels = async (page) => (await menu(page).getByRole("menuitem").allTextContents()).map((t) => t.trim());

describe("the person card and the scene's pop-ups, two people on the real engine", () => {
  let a;
  let b;

  before(async () => {
    await app.ready;
    // Dana also sits in Morning Pages, a room Maya is not in, to invite her there.
    const put = await app.backend.control("/rows", {
      table: "room_members",
      rows: [{ room_id: MORNING_PAGES, user_id: DANA, seat: 1 }],
    });
    assert.equal(put.status, 200);
    a = await openPage("demo@rarederuza.test");
    b = await openPage("maya@rarederuza.test");
    // Links as an older client could have stored them, before the backend held links to one form:
    // the card shows only the sound one.
    const stored = await fetch(`${app.backend.url}/rest/v1/profiles?id=eq.${MAYA}`, {
      method: "PATCH",
      headers: {
        apikey: app.backend.serviceKey,
        authorization: `Bearer ${app.backend.serviceKey}`,
        "content-type": "application/json",
      },
      body: JSON.stringify({
        links: ["https://www.Maya.dev/work", "http://plain.example.com", "https://me@evil.example.com", "https://x.y"],
      }),
    });
    assert.ok(stored.ok, await stored.text());
    await rpc(b.client, "save_workroom_profile", {
      p_name: "Maya",
      p_profession: "Developer",
      p_work_line: "The login rewrite",
      p_ask_me_about: "React, auth; testing",
    });
    await rpc(a.client, "check_in", { p_working_on: "Onboarding sketches" });
  });

  it("offers only the sit-down entries to someone not seated", async () => {
    await figure(a.page, MAYA).click({ button: "right" });
    await menu(a.page).waitFor();
    assert.deepEqual(await menuLabels(a.page), ["Sit down to reply", "View profile", "Report or hide Maya"]);
    // The menu takes focus; arrows wrap over the entries.
    await a.page.keyboard.press("ArrowUp");
    assert.equal(await a.page.evaluate(() => document.activeElement?.textContent), "Report or hide Maya");
    await saveScreen(a.page, "people/menu-not-seated");
    await a.page.keyboard.press("Escape");
    await menu(a.page).waitFor({ state: "detached" });
  });

  it("shows B's card from a chat head: presence, today, her list, rooms, links, recent days and her counts", async () => {
    await sitDown(a.page);
    await sitDown(b.page);
    await b.page.evaluate(async () => {
      await window.peopleToday.add("Ship the login fix");
      await window.peopleToday.add("OAuth redirect");
      const item = window.peopleToday.mine().items.find((i) => i.text === "OAuth redirect" && !/^t\d+$/.test(i.id));
      await window.peopleToday.askHelp(item.id, "It loops forever");
    });

    await a.page.getByRole("button", { name: "Open Maya" }).first().click();
    const maya = card(a.page, "Maya");
    await maya.waitFor();
    await maya.getByText("TODAY'S LIST").waitFor({ timeout: 10_000 });
    const text = await maya.textContent();
    assert.match(text, /Here (now|\d+h( \d+m)? today|\d+m today)/);
    assert.match(text, /Developer · \d{1,2}:\d{2} (AM|PM) in London/);
    assert.match(text, /BUILDING\s*The login rewrite/);
    assert.match(text, /WORKING ON\s*Fixing the login bug/);
    assert.match(text, /It loops forever/);
    assert.match(text, /Rooms together\s*The Greenhouse/);
    assert.match(text, /RECENTLY\s*Today/);
    const chips = await maya.getByRole("group", { name: "Links" }).getByRole("button").allTextContents();
    assert.deepEqual(chips, ["maya.dev"]);
    assert.deepEqual(await maya.locator(".person-card-chips").last().locator(".ui-chip").allTextContents(), [
      "React",
      "auth",
      "testing",
    ]);
    const facts = await maya.getByRole("list", { name: "Stats" }).locator("strong").allTextContents();
    assert.deepEqual(facts.slice(0, 3), ["–", "–", "–"]);
    assert.ok(Number(facts[3]) >= 1, `a real streak, got ${facts[3]}`);
    assert.equal(await maya.getByRole("button", { name: "Help" }).count(), 1);

    // Cheer an item of hers: the count shows on the button.
    await maya.getByRole("button", { name: "Cheer" }).first().click();
    await maya.getByRole("button", { name: "Cheer · 1" }).waitFor({ timeout: 10_000 });
    await saveScreen(maya, "people/card-other");
    await a.page.keyboard.press("Escape");
    await maya.waitFor({ state: "detached" });
  });

  it("shows the user's own card with real counts and no help or cheer", async () => {
    await a.page.evaluate(() => window.peopleToday.add("Sketch the welcome step"));
    await a.page.evaluate((id) => window.openPerson({ userId: id, name: "Dana", avatarId: 4, look: null }), DANA);
    const dana = card(a.page, "Dana");
    await dana.getByText("TODAY'S LIST").waitFor({ timeout: 10_000 });
    const facts = await dana.getByRole("list", { name: "Stats" }).locator("strong").allTextContents();
    assert.ok(
      facts.every((f) => /^\d+$/.test(f)),
      `numbers, got ${facts}`,
    );
    assert.equal(await dana.getByRole("button", { name: /^(Help|Cheer)/ }).count(), 0);
    assert.equal(await dana.getByText("RECENTLY").count(), 0);
    await saveScreen(dana, "people/card-own");
    await dana.getByRole("button", { name: "Close" }).click();
    await dana.waitFor({ state: "detached" });
  });

  it("gives someone never met the explanation but no add button", async () => {
    await a.page.evaluate((id) => window.openPerson({ userId: id, name: "Ravi", avatarId: 5, look: null }), RAVI);
    const ravi = card(a.page, "Ravi");
    await ravi.getByText("Ravi gets a request and can accept or ignore it.").waitFor({ timeout: 10_000 });
    assert.equal(await ravi.getByRole("button", { name: "Add as quillmoor" }).count(), 0);
    await saveScreen(ravi, "people/card-stranger");
    await a.page.keyboard.press("Escape");
  });

  it("adds B, who accepts from the person menu; A's card then shows the link since today", async () => {
    await a.page.getByRole("button", { name: "Open Maya" }).first().click();
    const maya = card(a.page, "Maya");
    await maya.getByRole("button", { name: "Add as quillmoor" }).click();
    await maya.getByText("Request sent. Maya can accept or ignore it.").waitFor({ timeout: 10_000 });
    await maya.getByRole("button", { name: "Cancel request" }).waitFor();
    await a.page.keyboard.press("Escape");

    await figure(b.page, DANA).click({ button: "right" });
    await menu(b.page).getByRole("menuitem", { name: "Accept quillmoor" }).waitFor({ timeout: 10_000 });
    await saveScreen(b.page, "people/menu-accept");
    await menu(b.page).getByRole("menuitem", { name: "Accept quillmoor" }).click();
    await menu(b.page).getByRole("menuitem", { name: "Rarederuza now" }).waitFor({ timeout: 10_000 });
    await b.page.keyboard.press("Escape");

    await a.page.getByRole("button", { name: "Open Maya" }).first().click();
    await maya.getByText("RAREDERUZA", { exact: true }).waitFor({ timeout: 10_000 });
    const today = await a.page.evaluate(() =>
      new Date().toLocaleDateString("en-US", { month: "short", day: "numeric" }),
    );
    await maya.getByText(`since ${today}`).waitFor();
    await saveScreen(maya, "people/card-rarederuza");
  });

  it("removes B and undoes it within 5 s, keeping since and the mute switch", async () => {
    const maya = card(a.page, "Maya");
    await maya.getByRole("button", { name: "More for Maya" }).click();
    await maya.getByRole("switch", { name: "Mute heads-ups" }).click();
    const since = await maya.locator(".person-card-linked").textContent();
    await maya.getByRole("button", { name: "Remove quillmoor" }).click();
    await maya.getByText("Maya is no longer a quillmoor").waitFor({ timeout: 10_000 });
    await saveScreen(maya, "people/card-removed");
    await maya.getByRole("button", { name: "Undo" }).click();
    await maya.getByText("RAREDERUZA", { exact: true }).waitFor({ timeout: 10_000 });
    assert.equal(await maya.locator(".person-card-linked").textContent(), since);
    await maya.getByRole("button", { name: "More for Maya" }).click();
    const mute = maya.getByRole("switch", { name: "Mute heads-ups" });
    await a.page.waitForFunction(() => document.querySelector(".person-card-more input")?.checked === true, null, {
      timeout: 10_000,
    });
    assert.equal(await mute.isChecked(), true);
  });

  it("invites B to another of A's rooms, and B has the invite", async () => {
    const maya = card(a.page, "Maya");
    await maya.getByRole("button", { name: "Invite to my room" }).click();
    await maya.getByRole("button", { name: "Invite Maya to Morning Pages" }).click();
    await maya.getByRole("button", { name: "Invited to Morning Pages" }).waitFor({ timeout: 10_000 });
    await maya.getByText("Invite sent to Maya").waitFor();
    await saveScreen(maya, "people/card-invited");
    const invites = await rpc(b.client, "my_crew_invites");
    assert.ok(
      invites.some((i) => i.room_id === MORNING_PAGES),
      `Maya's invites: ${JSON.stringify(invites)}`,
    );
  });

  it("reports B and thanks the user", async () => {
    const maya = card(a.page, "Maya");
    await maya.getByRole("button", { name: "Report", exact: true }).click();
    await maya.getByText("Maya won't see what you choose here.").waitFor();
    await saveScreen(maya, "people/card-safety");
    await maya.getByRole("button", { name: "Report Maya" }).click();
    await maya.getByText("Thanks, we got it").waitFor({ timeout: 10_000 });
    await saveScreen(maya, "people/card-reported");
    await maya.getByRole("button", { name: "Back to the room" }).click();
    await maya.waitFor({ state: "detached" });
  });

  it("offers the seated entries, counts the poke down, and shows the hover card and room info", async () => {
    await figure(a.page, MAYA).click({ button: "right" });
    await menu(a.page).waitFor();
    // Rarederuza already: no quillmoor entry.
    assert.deepEqual(await menuLabels(a.page), [
      "Poke Maya",
      "Throw a paper ball",
      "Reply",
      "View profile",
      "Report or hide Maya",
    ]);
    await saveScreen(a.page, "people/menu-seated");
    await menu(a.page).getByRole("menuitem", { name: "Poke Maya" }).click();
    await menu(a.page).waitFor({ state: "detached" });
    await a.page.waitForFunction((id) => (window.peopleState().pokeReady?.[id] ?? 0) > Date.now(), MAYA, {
      timeout: 10_000,
    });
    await figure(a.page, MAYA).click({ button: "right" });
    const poked = menu(a.page).getByRole("menuitem", { name: /^Poked · \d+s$/ });
    await poked.waitFor();
    assert.equal(await poked.getAttribute("aria-disabled"), "true");
    await saveScreen(a.page, "people/menu-poked");
    await a.page.keyboard.press("Escape");

    // Hover: the card comes after a rest on the figure and goes when the pointer leaves.
    await a.page.mouse.move(5, 5);
    await figure(a.page, MAYA).hover();
    const hover = a.page.getByTestId("hover-card");
    await hover.waitFor({ timeout: 5_000 });
    assert.match(await hover.textContent(), /^Maya/);
    assert.match(await hover.textContent(), /Click to open$/);
    await saveScreen(a.page, "people/hover-card");
    await a.page.mouse.move(5, 5);
    await hover.waitFor({ state: "detached" });

    // Room info with its choices; the primary one asks for the invite chooser.
    await a.page.evaluate(() => {
      window.chooser = [];
      window.addEventListener("qm:open-invite-chooser", (e) => window.chooser.push(e.detail));
    });
    await a.page.getByRole("button", { name: "About The Greenhouse" }).click();
    const info = a.page.getByRole("dialog", { name: "About The Greenhouse" });
    await info.getByText("Started by Maya").waitFor({ timeout: 10_000 });
    const choices = await info.getByRole("button").allTextContents();
    assert.ok(choices[0] === "Cowork now" || choices[0] === "Plan a time", `choices ${choices}`);
    await saveScreen(a.page, "people/room-info");
    await info.getByRole("button").first().click();
    await info.waitFor({ state: "detached" });
    assert.deepEqual(await a.page.evaluate(() => window.chooser), [choices[0] === "Cowork now" ? "now" : "plan"]);
  });

  it("hides B: the done box, her lines leave the chat at once, and she is gone from the scene after a reload", async () => {
    const line = a.page.locator(".hm-chat-line", { hasText: "Morning! Today I'm working on the login bug" });
    await line.waitFor();
    await figure(a.page, MAYA).click({ button: "right" });
    await menu(a.page).getByRole("menuitem", { name: "Report or hide Maya" }).click();
    const maya = card(a.page, "Maya");
    await maya.getByRole("button", { name: "Hide Maya from my room" }).click();
    await maya.getByText("Maya is hidden for you").waitFor({ timeout: 10_000 });
    await line.waitFor({ state: "detached", timeout: 2_000 });
    await saveScreen(maya, "people/card-hidden");
    await maya.getByRole("button", { name: "Back to the room" }).click();

    await a.page.reload();
    await a.page.getByTestId("room-scene").waitFor({ timeout: 20_000 });
    await a.page.waitForFunction(() => window.peopleState().chat?.status === "ready");
    await figure(a.page, DANA).waitFor({ timeout: 10_000 });
    assert.equal(await figure(a.page, MAYA).count(), 0);
    assert.equal(await a.page.getByText("Morning! Today I'm working on the login bug").count(), 0);
    assert.deepEqual(a.errors, []);
    assert.deepEqual(b.errors, []);
  });
});
