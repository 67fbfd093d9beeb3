// Explore in the main window against the local backend, in Chromium: Dana
// searches the listed rooms, finds Night Owls full, joins Morning Pages and
// is switched there, asks Founders Table with a note and takes it back,
// and sits down at the drop-in writing table with her status.
// Each main state is saved under build/screens/explore/.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { saveScreen } from "./lib/screens.mjs";
import { leaveWelcome, startLocalApp, waitForSnapshot } from "./lib/localApp.mjs";

const MORNING_PAGES = "10000000-0000-4000-8000-000000000002";
const FOUNDERS = "10000000-0000-4000-8000-000000000003";
const WRITING = "10000000-0000-4000-8000-000000000005";
const DANA = "00000000-0000-4000-8000-000000000001";

let app;
let page;
before(async () => {
  app = await startLocalApp({ seed: "explore" });
  const context = await app.newContext({
    timezoneId: "Europe/Berlin",
    viewport: { width: 1280, height: 860 },
    reducedMotion: "reduce",
  });
  ({ page } = await app.openMain(context));
  await leaveWelcome(page);
  await page.getByLabel("Email").fill("demo@rarederuza.test");
  await page.getByRole("button", { name: "Send code" }).click();
  await page.getByLabel("6-digit code").waitFor();
  const { code } = await (await app.control("/email-code?email=demo%40rarederuza.test")).json();
  await page.getByLabel("6-digit code").fill(code);
  await page.getByRole("button", { name: "Sign in" }).click();
  await page.getByTestId("app-frame").waitFor();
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

  it("asks with a note, shows the request, and takes it back", async () => {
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
    await ask.getByRole("button", { name: "Close" }).click();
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
