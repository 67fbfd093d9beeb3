// A new user's onboarding against the local backend, in Chromium: the steps
// are driven by the commands the onboarding screens send over the bus, the
// sign-in and the consent through their real screens. What the flow saved is
// read back from the backend itself.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { saveScreen } from "./lib/screens.mjs";
import {
  leaveWelcome,
  sendCommand,
  startLocalApp,
  waitForSnapshot,
  waitForWindowSize,
  windowSizes,
} from "./lib/localApp.mjs";

const LOOK = {
  gender: "f",
  hair: "braids",
  hairColour: "black",
  facial: "none",
  accessory: "none",
  skin: "s3",
  outfit: "grey",
};

let app;

before(async () => {
  // Outside test mode the backend prints the e-mail codes, as it does for people.
  app = await startLocalApp({ testMode: false });
});

after(async () => {
  await app?.close();
});

/** Sends each command and waits for the step it leads to. */
async function steps(page, ...pairs) {
  for (const [command, step] of pairs) {
    await sendCommand(page, command);
    await waitForSnapshot(page, (s, want) => s.onboarding?.step === want && !s.onboarding.busy, step);
  }
}

/** The profile questions, answered as the step screens send them, from the character step to help. */
async function answerQuestions(page) {
  await steps(
    page,
    [{ type: "onboarding_set", patch: { look: LOOK } }, "character"],
    [{ type: "onboarding_next" }, "name"],
    [{ type: "onboarding_set", patch: { name: "Ada" } }, "name"],
    [{ type: "onboarding_next" }, "work"],
    [{ type: "onboarding_set", patch: { profession: "Designer", workLine: "Posters for bands" } }, "work"],
    [{ type: "onboarding_next" }, "pet"],
    [{ type: "onboarding_set", patch: { pet: "dog", noPet: false, petName: "Biscuit" } }, "pet"],
    [{ type: "onboarding_next" }, "struggle"],
    [{ type: "onboarding_set", patch: { struggles: ["alone", "start"] } }, "struggle"],
    [{ type: "onboarding_next" }, "help"],
  );
}

/** Signs in on the sign-in card with the code the backend printed in its log. */
async function signInWithPrintedCode(page, email) {
  await page.getByLabel("Email").fill(email);
  await page.getByRole("button", { name: "Send code" }).click();
  await page.getByLabel("6-digit code").waitFor();
  let code = null;
  for (let i = 0; i < 100 && !code; i += 1) {
    code = app.printedCode(email);
    if (!code) await sleep(50);
  }
  assert.match(code ?? "", /^\d{6}$/, "the backend printed the code");
  await page.getByLabel("6-digit code").fill(code);
  await page.getByRole("button", { name: "Sign in" }).click();
}

async function acceptConsent(page, screenshot) {
  const dialog = page.getByRole("dialog", { name: "Before you come in" });
  await dialog.waitFor();
  if (screenshot) {
    // As big as the window the page asked for.
    const [width, height] = (await windowSizes(page)).at(-1).split("x").map(Number);
    await page.setViewportSize({ width, height });
    await saveScreen(page, screenshot);
  }
  await dialog.getByRole("button", { name: "Agree and continue" }).click();
  await dialog.waitFor({ state: "detached" });
}

describe("onboarding a new user", () => {
  it("answers before signing in, saves after it, starts a room, checks in and stays signed in after a reload", async () => {
    const { page, context } = await app.openMain();
    await waitForSnapshot(page, (s) => s.auth === "signed_out" && s.onboarding?.step === "welcome");
    await waitForWindowSize(page, "880x600");
    await steps(page, [{ type: "onboarding_start" }, "character"]);
    await answerQuestions(page);
    await steps(page, [{ type: "onboarding_next" }, "save"]);
    // Saving needs an account: nothing goes to the backend yet.
    await sendCommand(page, { type: "onboarding_next" });
    await waitForSnapshot(page, (s) => s.onboarding?.error === "Sign in to save your desk.");

    const email = `ada-${Date.now()}@example.test`;
    await signInWithPrintedCode(page, email);
    await acceptConsent(page, "onboarding-engine/consent");
    // The answers made before sign-in are saved at once; the room comes next.
    await waitForSnapshot(
      page,
      (s) => s.auth === "onboarding" && s.onboarding?.step === "room" && s.onboarding.draft.saved,
    );
    await waitForWindowSize(page, "880x600");

    await steps(
      page,
      [{ type: "onboarding_create_room", name: "", theme: "tatami" }, "notify"],
      [{ type: "onboarding_next" }, "checkin"],
    );
    await sendCommand(page, { type: "onboarding_check_in", workingOn: "The tour poster" });
    const landed = await waitForSnapshot(page, (s) => s.auth === "signed_in" && s.mySeat === "seated" && s.room);
    assert.equal(landed.room.name, "Ada's room");
    assert.deepEqual(landed.myStatus?.workingOn, "The tour poster");
    await page.getByTestId("app-frame").waitFor({ state: "attached" });
    await waitForWindowSize(page, "1120x720");
    assert.equal(await page.evaluate(() => localStorage.getItem("rarederuza.onboardingDraft")), null);

    const [saved] = await app.serviceRead(
      "profiles",
      `id=eq.${landed.me.userId}&select=name,profession,work_line,pet,pet_name,avatar_id,struggles,gender,hair,hair_colour,facial,accessory,skin,outfit,onboarded_at`,
    );
    assert.deepEqual(
      { ...saved, onboarded_at: typeof saved.onboarded_at },
      {
        name: "Ada",
        profession: "Designer",
        work_line: "Posters for bands",
        pet: "dog",
        pet_name: "Biscuit",
        avatar_id: 6,
        struggles: ["alone", "start"],
        gender: "f",
        hair: "braids",
        hair_colour: "black",
        facial: "none",
        accessory: "none",
        skin: "s3",
        outfit: "grey",
        onboarded_at: "string",
      },
    );

    // The next start of the window goes straight to the app.
    await page.reload();
    await waitForSnapshot(page, (s) => s.auth === "signed_in" && s.room);
    assert.deepEqual(await page.evaluate(() => window.__rdzAuths), ["loading", "signed_in"]);
    await context.close();
  });

  it("a new user who only asks to join a room that approves requests lands signed in without a check-in", async () => {
    const { page, context } = await app.openMain();
    await leaveWelcome(page);
    await signInWithPrintedCode(page, `bo-${Date.now()}@example.test`);
    await acceptConsent(page);
    await waitForSnapshot(page, (s) => s.auth === "onboarding" && s.onboarding?.step === "character");
    await answerQuestions(page);
    // Onboarding after sign-in: Next on help saves at once.
    await steps(page, [{ type: "onboarding_next" }, "room"]);

    // The room step lists the public rooms as its screen would.
    const listed = await app.rpcAs(page, "list_public_crews", { p_limit: 30 });
    const asking = listed.find((room) => room.approve_requests);
    assert.ok(asking && listed.some((room) => !room.approve_requests), "one open and one asking room are listed");
    await steps(page, [
      { type: "onboarding_join_public", roomId: asking.room_id, note: "Hi, I design posters." },
      "notify",
    ]);
    await sendCommand(page, { type: "onboarding_next" });
    const landed = await waitForSnapshot(page, (s) => s.auth === "signed_in");
    assert.equal(landed.room, null);
    await page.getByTestId("app-frame").waitFor({ state: "attached" });
    const after = await app.rpcAs(page, "list_public_crews", { p_limit: 30 });
    assert.equal(after.find((room) => room.room_id === asking.room_id)?.my_request, "pending");
    const [me] = await app.rpcAs(page, "get_me");
    assert.equal(typeof me.onboarded_at, "string");
    assert.equal(me.checked_in_today, false);
    await context.close();
  });
});
