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
import { seemOnline } from "./lib/network.mjs";
import { saveScreen } from "./lib/screens.mjs";
import { startLocalApp, waitForSnapshot } from "./lib/localApp.mjs";
import { openRoom, openRoomSettings, signedInPage } from "./lib/roomCard.mjs";

const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const LEO = "00000000-0000-4000-8000-000000000003";
const ART = "40000000-0000-4000-8000-000000000001";

let app;
let maya;
let dana;
before(async () => {
  // The screens' "offline" notice would cover every shot; the tests' own namespace has no network.
  seemOnline();
  app = await startLocalApp({ seed: "explore" });
  maya = await inGreenhouse("maya@rarederuza.test", "Europe/London");
  dana = await inGreenhouse("demo@rarederuza.test", "Europe/Berlin");
});
after(async () => {
  await app?.close();
});

async function inGreenhouse(email, timezoneId) {
  const page = await signedInPage(app, email, timezoneId);
  await openRoom(page, GREENHOUSE, "The Greenhouse");
  return page;
}
const openCard = (page, waiting) => openRoomSettings(page, "The Greenhouse", waiting);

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
    await openRoom(maya, GREENHOUSE, "The Greenhouse");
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
