// The room settings card in the main window against the local backend, in
// Chromium: Maya (London) started the Greenhouse, Dana (Berlin) sits in it.
// Maya lists the room, which needs a line first, with her usual weekdays,
// which Dana reads on her own clock; a new scene reaches Dana; Maya puts up
// the picture she drew and goes back to the scene; Dana sees the read-only
// card; Maya approves a request under Requests and the asker gains the room;
// last she removes Leo, whose code then no longer lets him in.
// Each main state is saved under build/screens/room-settings/.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { signInAs } from "./lib/backend.mjs";
import { saveScreen } from "./lib/screens.mjs";
import { leaveWelcome, startLocalApp, waitForSnapshot } from "./lib/localApp.mjs";

const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const LEO = "00000000-0000-4000-8000-000000000003";
const ART = "40000000-0000-4000-8000-000000000001";

let app;
let maya;
let dana;
before(async () => {
  app = await startLocalApp({ seed: "explore" });
  maya = await signedInPage("maya@rarederuza.test", "Europe/London");
  dana = await signedInPage("demo@rarederuza.test", "Europe/Berlin");
});
after(async () => {
  await app?.close();
});

async function signedInPage(email, timezoneId) {
  const context = await app.newContext({ timezoneId, viewport: { width: 1280, height: 860 }, reducedMotion: "reduce" });
  const { page } = await app.openMain(context);
  await leaveWelcome(page);
  await page.getByLabel("Email").fill(email);
  await page.getByRole("button", { name: "Send code" }).click();
  await page.getByLabel("6-digit code").waitFor();
  const { code } = await (await app.control(`/email-code?email=${encodeURIComponent(email)}`)).json();
  await page.getByLabel("6-digit code").fill(code);
  await page.getByRole("button", { name: "Sign in" }).click();
  await page.getByTestId("app-frame").waitFor();
  await waitForSnapshot(page, (s, id) => s.room?.id === id, GREENHOUSE);
  await openRoom(page);
  return page;
}

async function openRoom(page) {
  await page
    .getByRole("navigation", { name: "Rarederuza" })
    .getByRole("button", { name: /^The Greenhouse/ })
    .click();
  await page.getByRole("button", { name: "Room actions" }).waitFor();
  // Someone without a desk is offered the sit card over the stage first; these tests put it away.
  const { mySeat } = await waitForSnapshot(page, (s) => !s.busy);
  if (mySeat !== "seated") {
    const sitCard = page.getByTestId("list-dialog-backdrop");
    await sitCard.waitFor();
    await page.keyboard.press("Escape");
    await sitCard.waitFor({ state: "detached" });
  }
}

const card = (page) => page.getByRole("dialog", { name: "The Greenhouse settings" });
/** Opens the card from the room's actions menu; `waiting` is the request count its entry shows first. */
async function openCard(page, waiting = null) {
  await page.getByRole("button", { name: "Room actions" }).click();
  if (waiting) await page.getByRole("menu").getByText(`${waiting} want to join`).waitFor();
  await page.getByRole("menuitem", { name: /^Room settings/ }).click();
  await card(page).getByText("Loading...").waitFor({ state: "detached" });
  return card(page);
}

describe("the room settings card, the host and a member in two zones", () => {
  it("lists the room with its hours, changes the scene and the picture, and leaves the member read-only", async () => {
    const host = await openCard(maya);
    await host.getByRole("tab", { name: "Room" }).waitFor();
    await saveScreen(host, "room-settings/host-room-tab");
    await host.getByRole("radio", { name: /^Public/ }).check();
    await host.getByRole("button", { name: "Save" }).click();
    await host.getByText("A public room needs a line about what it is for.").waitFor();
    await saveScreen(host, "room-settings/needs-a-line");

    await host.getByLabel("WHAT'S THIS ROOM FOR?").fill("Plants, code and quiet mornings");
    for (const day of ["Mon", "Tue", "Wed", "Thu", "Fri"])
      await host.getByRole("button", { name: day, exact: true }).click();
    assert.equal(await host.getByLabel("FROM").inputValue(), "09:00");
    assert.equal(await host.getByLabel("TO").inputValue(), "17:00");
    await host.getByText("Times are in London time.").waitFor();
    await host.getByRole("button", { name: "Save" }).click();
    await host.getByRole("status").filter({ hasText: "Saved" }).waitFor();
    await saveScreen(host, "room-settings/saved");

    // Dana reads Maya's hours on her own clock.
    const member = await openCard(dana);
    await member.getByText("Maya started this room. Only Maya can change it.").waitFor();
    assert.equal(await member.getByRole("tablist").count(), 0);
    assert.equal(await member.getByRole("button", { name: "Save" }).count(), 0);
    await member.getByText("Maya is usually here Weekdays 10am–6pm (9am–5pm in London)").waitFor();
    await member.getByText("Plants, code and quiet mornings").waitFor();
    await saveScreen(member, "room-settings/member-read-only");
    await member.getByRole("button", { name: "Close" }).click();

    // A new scene reaches the room.
    await host.getByRole("radio", { name: "Space deck" }).click();
    await waitForSnapshot(dana, (s) => s.room?.theme === "space_deck");

    // The picture Maya drew, then back to the scene.
    const pictures = host.getByRole("group", { name: "Your rooms" });
    await pictures.getByRole("button", { name: /^Room 1/ }).click();
    await pictures.getByText("On now").waitFor();
    const art = await app.serviceRead("rooms", `id=eq.${GREENHOUSE}&select=art_id`);
    assert.equal(art[0].art_id, ART);
    await saveScreen(host, "room-settings/own-picture-on");
    await pictures.getByRole("button", { name: "Back to Space deck theme" }).click();
    await pictures.getByRole("button", { name: "Back to Space deck theme", disabled: true }).waitFor();
    assert.equal((await app.serviceRead("rooms", `id=eq.${GREENHOUSE}&select=art_id`))[0].art_id, null);
    await host.getByRole("button", { name: "Close" }).click();
  });

  it("approves a request under Requests, and a removed member's code no longer lets him in", async () => {
    // The listed room now asks Maya first.
    let host = await openCard(maya);
    await host.getByRole("switch", { name: /Approve each request/ }).check();
    await host.getByRole("button", { name: "Save" }).click();
    await host.getByRole("status").filter({ hasText: "Saved" }).waitFor();
    await host.getByRole("button", { name: "Close" }).click();

    const { client: kimClient } = await signInAs(app.backend, "kim@rarederuza.test");
    const asked = await kimClient.rpc("request_to_join", { p_room: GREENHOUSE, p_note: "Evenings, mostly" });
    assert.deepEqual([asked.error, asked.data], [null, "requested"]);

    await maya.reload();
    await maya.getByTestId("app-frame").waitFor();
    await openRoom(maya);
    host = await openCard(maya, 1);
    await host.getByRole("tab", { name: "Requests · 1", selected: true }).waitFor();
    await host.getByText("“Evenings, mostly”").waitFor();
    await saveScreen(host, "room-settings/requests");
    await host.getByRole("button", { name: "Approve" }).click();
    await host.getByText("No requests right now.").waitFor();
    const { data: crews } = await kimClient.rpc("get_my_crews");
    assert.ok(crews.some((c) => c.room_id === GREENHOUSE));

    await host.getByRole("tab", { name: "People" }).click();
    await host.getByText("Members · 5").waitFor();
    await saveScreen(host, "room-settings/people");
    await host.getByRole("button", { name: "Remove Leo from the room" }).click();
    await host.getByText("They'll leave the room and can't rejoin with the invite link or code.").waitFor();
    await host.getByRole("button", { name: "Remove Leo" }).click();
    await host.getByText("Members · 4").waitFor();

    const { client: leo } = await signInAs(app.backend, "leo@rarederuza.test");
    const { error } = await leo.rpc("join_crew", { p_token: "GRN4ZX" });
    assert.match(error?.message ?? "", /invite_off/);
    const members = await app.serviceRead("room_members", `room_id=eq.${GREENHOUSE}&user_id=eq.${LEO}`);
    assert.deepEqual(members, []);
  });
});
