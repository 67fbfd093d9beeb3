// Explore in the main window against the local backend, in Chromium: Dana
// searches the listed rooms, finds Night Owls full, joins Morning Pages and
// is switched there, asks Founders Table with a note and takes it back,
// asks again and is let in by its host Ravi from his room settings card,
// and sits down at the drop-in writing table with her status.
// Each main state is saved under build/screens/explore/.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { seemOnline } from "./lib/network.mjs";
import { saveScreen } from "./lib/screens.mjs";
import { startLocalApp, waitForSnapshot } from "./lib/localApp.mjs";
import { openRoom, openRoomSettings, signedInPage } from "./lib/roomCard.mjs";

const MORNING_PAGES = "10000000-0000-4000-8000-000000000002";
const FOUNDERS = "10000000-0000-4000-8000-000000000003";
const WRITING = "10000000-0000-4000-8000-000000000005";
const DANA = "00000000-0000-4000-8000-000000000001";

let app;
let page;
before(async () => {
  // The screens' "offline" notice would cover every shot; the tests' own namespace has no network.
  seemOnline();
  app = await startLocalApp({ seed: "explore" });
  page = await signedInPage(app, "demo@rarederuza.test", "Europe/Berlin");
});
after(async () => {
  await app?.close();
});

const rail = () => page.getByRole("navigation", { name: "Rarederuza" });
async function openExplore() {
  await rail()
    .getByRole("button", { name: /^Explore/ })
    .click();
  await page.getByRole("heading", { name: "Explore", level: 1 }).waitFor();
}
const sheet = (name) => page.getByRole("dialog", { name });

describe("explore, against the demo data with more listed rooms", () => {
  it("searches, shows a full room, joins an open one and switches to it", async () => {
    await openExplore();
    await page.getByRole("heading", { name: "Drop-in rooms" }).waitFor();
    await page.getByRole("button", { name: /^Night Owls.*Full · 2 here/ }).waitFor();
    await saveScreen(page, "explore/rooms");

    await page.getByLabel("Search rooms").fill("night");
    await page.getByRole("button", { name: /^Morning Pages/ }).waitFor({ state: "detached" });
    await page.getByRole("button", { name: /^Night Owls/ }).click();
    const full = sheet("Night Owls");
    await full.getByText("Full · 2 here · 1 stuck · Desks free up through the day").waitFor();
    await full.getByText("Omar", { exact: true }).waitFor();
    assert.equal(await full.getByRole("button", { name: "Full" }).isDisabled(), true);
    await saveScreen(page, "explore/full-room");
    await full.getByRole("button", { name: "Close" }).click();

    await page.getByLabel("Search rooms").fill("");
    await page.getByRole("button", { name: /^Morning Pages/ }).click();
    await sheet("Morning Pages").getByRole("button", { name: "Join" }).click();
    await waitForSnapshot(page, (s, id) => s.room?.id === id, MORNING_PAGES);
    await page.getByRole("heading", { name: "Morning Pages", level: 1 }).waitFor();
    await saveScreen(page, "explore/joined");
  });

  it("asks with a note, shows the request, takes it back, and joins once the host approves", async () => {
    await openExplore();
    await page.getByRole("button", { name: /^Founders Table/ }).click();
    const ask = sheet("Founders Table");
    await ask.getByLabel("Note").fill("Building a small shop");
    await ask.getByRole("button", { name: "Ask to join" }).click();
    await ask.getByText("Requested, waiting for a reply").waitFor();
    const [request] = await app.serviceRead(
      "join_requests",
      `room_id=eq.${FOUNDERS}&user_id=eq.${DANA}&select=note,status`,
    );
    assert.deepEqual(request, { note: "Building a small shop", status: "pending" });
    await saveScreen(page, "explore/requested");
    await ask.getByRole("button", { name: "Cancel request" }).click();
    await ask.getByRole("button", { name: "Ask to join" }).waitFor();
    assert.deepEqual(
      await app.serviceRead("join_requests", `room_id=eq.${FOUNDERS}&user_id=eq.${DANA}&status=eq.pending&select=id`),
      [],
    );

    // Asked again, Ravi approves it from his room's settings, on his own clock, and Dana has the room.
    await ask.getByLabel("Note").fill("Building a small shop");
    await ask.getByRole("button", { name: "Ask to join" }).click();
    await ask.getByText("Requested, waiting for a reply").waitFor();
    await ask.getByRole("button", { name: "Close" }).click();
    const ravi = await signedInPage(app, "ravi@rarederuza.test", "Asia/Kolkata");
    await openRoom(ravi, FOUNDERS, "Founders Table");
    const requests = await openRoomSettings(ravi, "Founders Table", 1);
    await requests.getByRole("tab", { name: "Requests · 1", selected: true }).waitFor();
    await requests.getByText("“Building a small shop”").waitFor();
    await saveScreen(ravi, "explore/host-sees-the-request");
    await requests.getByRole("button", { name: "Approve" }).click();
    await requests.getByText("No requests right now.").waitFor();
    await ravi.context().close();

    await page.reload();
    await page.getByTestId("app-frame").waitFor();
    await waitForSnapshot(page, (s, id) => s.rooms?.some((r) => r.id === id), FOUNDERS);
    await rail()
      .getByRole("button", { name: /^Founders Table/ })
      .waitFor();
    // Dana stays in the room she was in.
    await waitForSnapshot(page, (s, id) => s.room?.id === id, MORNING_PAGES);
  });

  it("sits down at the drop-in table with a status", async () => {
    await openExplore();
    await page.getByRole("button", { name: /^Writing table/ }).click();
    const drop = sheet("Writing table");
    await drop.getByText("Pia", { exact: true }).waitFor();
    assert.equal(await drop.getByRole("button", { name: "Sit down" }).isDisabled(), true);
    await drop.getByLabel("What are you working on?").fill("The second chapter");
    await saveScreen(page, "explore/drop-in");
    await drop.getByRole("button", { name: "Sit down" }).click();
    await waitForSnapshot(
      page,
      (s, id) => s.room?.id === id && s.myStatus?.workingOn === "The second chapter",
      WRITING,
    );
  });
});

describe("up next and the ideas board", () => {
  it("lists the house session with a reminder, and keeps a vote through a reload", async () => {
    await openExplore();
    const upNext = page.getByRole("group", { name: "Up next" });
    // A session of two weekdays: a row for each in the coming week.
    await upNext.getByText("Morning writing sprint").first().waitFor();
    await upNext.getByRole("button", { name: "Remind me" }).first().click();
    await upNext.getByRole("button", { name: "Reminder on" }).waitFor();
    await saveScreen(page, "explore/up-next");

    await page.getByRole("tab", { name: "Ideas" }).click();
    await page.getByText("5 ideas · nobody sees who voted").waitFor();
    await page.getByText("Pets that wander is in progress").waitFor();
    await page.getByRole("button", { name: "Vote, 2 votes" }).click();
    await page.getByRole("button", { name: "Remove your vote, 3 votes" }).waitFor();
    await saveScreen(page, "explore/ideas");
    await page.reload();
    await page.getByTestId("app-frame").waitFor();
    await openExplore();
    await page.getByRole("tab", { name: "Ideas" }).click();
    await page.getByRole("button", { name: "Remove your vote, 3 votes" }).waitFor();
    await page.getByRole("tab", { name: "Planned" }).click();
    await page.getByText("In progress", { exact: true }).waitFor();
  });
});
