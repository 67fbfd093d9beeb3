// A new user's onboarding against the local backend, in Chromium, clicking
// and typing as a person does: the step screens, the sign-in inside the
// save step, the consent, the room step's three ways and the first check-in.
// What the flow saved is read back from the backend itself. Each step leaves
// a screenshot under build/screens/onboarding/.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { saveScreen } from "./lib/screens.mjs";
import { leaveWelcome, startLocalApp, waitForSnapshot, waitForWindowSize, windowSizes } from "./lib/localApp.mjs";

let app;

before(async () => {
  // Outside test mode the backend prints the e-mail codes, as it does for people.
  app = await startLocalApp({ testMode: false });
});

after(async () => {
  await app?.close();
});

const WINDOW = { width: 880, height: 600 };

/** A main window as big as the onboarding's, on a fresh browser context. */
async function openOnboarding(options) {
  const opened = await app.openMain(undefined, options);
  await opened.page.setViewportSize(WINDOW);
  return opened;
}

const step = (page, want) => waitForSnapshot(page, (s, w) => s.onboarding?.step === w && !s.onboarding.busy, want);

/** The screenshot of a step once its pictures are in. */
async function shoot(page, name) {
  // The character's new pose loads beside the one shown and takes its place once in.
  await page.waitForLoadState("networkidle");
  await page.evaluate(async () => {
    await document.fonts.ready;
    await Promise.all(
      [...document.images].map((image) =>
        image.complete ? null : new Promise((done) => (image.onload = image.onerror = done)),
      ),
    );
    // The stage's cross-fades and the step's slide, not the spinners that never end.
    const ending = document.getAnimations().filter((a) => a.effect?.getComputedTiming().endTime !== Infinity);
    await Promise.all(ending.map((a) => a.finished.catch(() => null)));
  });
  await saveScreen(page, `onboarding/${name}`);
}

const button = (page, name) => page.getByRole("button", { name, exact: true });
const next = (page) => page.locator(".step-frame-foot").getByRole("button").first();

/** Signs in on the sign-in form with the code the backend printed in its log. */
async function signInWithPrintedCode(page, email) {
  await page.getByLabel("Email").fill(email);
  await button(page, "Send code").click();
  await page.getByLabel("6-digit code").waitFor();
  let code = null;
  for (let i = 0; i < 100 && !code; i += 1) {
    code = app.printedCode(email);
    if (!code) await sleep(50);
  }
  assert.match(code ?? "", /^\d{6}$/, "the backend printed the code");
  await page.getByLabel("6-digit code").fill(code);
  await button(page, "Sign in").click();
}

async function acceptConsent(page, screenshot) {
  const dialog = page.getByRole("dialog", { name: "Before you come in" });
  await dialog.waitFor();
  if (screenshot) {
    // As big as the window the page asked for.
    const [width, height] = (await windowSizes(page)).at(-1).split("x").map(Number);
    await page.setViewportSize({ width, height });
    await saveScreen(page, screenshot);
    await page.setViewportSize(WINDOW);
  }
  await dialog.getByRole("button", { name: "Agree and continue" }).click();
  await dialog.waitFor({ state: "detached" });
}

/**
 * Answers the profile questions from the character step to the plan, by
 * clicking and typing; `shots` names the screenshots when given.
 */
async function answerQuestions(page, { name, shots = false }) {
  await step(page, "character");
  // The character step stores its look at once, so the step is complete.
  await waitForSnapshot(page, (s) => !!s.onboarding.draft.look?.builder);
  await button(page, "Female body").click();
  await waitForSnapshot(page, (s) => s.onboarding.draft.look.builder.style.startsWith("f-"));
  const chosen = (await waitForSnapshot(page, (s) => s.onboarding.draft.look)).onboarding.draft.look;
  await button(page, "Shuffle").click();
  await waitForSnapshot(page, (s, c) => JSON.stringify(s.onboarding.draft.look) !== c, JSON.stringify(chosen));
  await button(page, "Undo").click();
  await waitForSnapshot(page, (s, c) => JSON.stringify(s.onboarding.draft.look) === c, JSON.stringify(chosen));
  if (shots) {
    // The clicks above may have scrolled the builder; the shot shows the step as it opens.
    await page.locator(".step-frame-scroll").evaluate((scroller) => scroller.scrollTo(0, 0));
    await shoot(page, "character");
  }
  await next(page).click();

  await step(page, "name");
  await page.getByLabel("Your first name").pressSequentially(name);
  if (shots) await shoot(page, "name");
  // Enter in the field takes the step's button.
  await page.getByLabel("Your first name").press("Enter");

  await step(page, "work");
  await page.getByLabel("Your profession").pressSequentially("des");
  await page.getByRole("group", { name: "Matching professions" }).waitFor();
  if (shots) await shoot(page, "work-matches");
  await button(page, "+ Other").click();
  await page.getByLabel("Your profession").pressSequentially("Bookbinder");
  await page.getByLabel("What do you make? (optional)").pressSequentially("Notebooks for field scientists");
  await page.getByText("How your room sees you: Bookbinder").waitFor();
  if (shots) await shoot(page, "work");
  await next(page).click();

  await step(page, "pet");
  await page.getByRole("button", { name: /^Dog\b/ }).click();
  await page.getByLabel("Name your dog").pressSequentially("Biscuit");
  if (shots) await shoot(page, "pet");
  await next(page).click();

  await step(page, "struggle");
  await button(page, "Feeling alone while I work").click();
  await page.getByRole("button", { name: /^Getting started and keeping it up/ }).click();
  await page.getByRole("button", { name: "Getting started and keeping it up 2nd" }).waitFor();
  if (shots) await shoot(page, "struggle");
  await next(page).click();

  await step(page, "help");
  await page.getByRole("heading", { name: `${name}'s plan` }).waitFor();
  if (shots) await shoot(page, "help");
  return chosen;
}

describe("onboarding a new user", () => {
  it("goes from Pull up a chair through every step, signs in on save, starts a room in a chosen scene and checks in", async () => {
    const { page, context } = await openOnboarding();
    await step(page, "welcome");
    await waitForWindowSize(page, "880x600");
    await page.getByRole("heading", { name: "Work next to people who get it." }).waitFor();
    await shoot(page, "welcome");
    await button(page, "Pull up a chair").click();
    const look = await answerQuestions(page, { name: "Ada", shots: true });
    assert.match(look.builder.style, /^f-/);
    await button(page, "Let's do it").click();

    await step(page, "save");
    await shoot(page, "save");
    assert.equal(await page.locator(".step-frame-foot").getByRole("button", { name: "Next" }).count(), 0);
    const email = `ada-${Date.now()}@example.test`;
    await signInWithPrintedCode(page, email);
    await acceptConsent(page, "onboarding/consent");

    // The answers made before sign-in are saved at once; the room comes next.
    await waitForSnapshot(
      page,
      (s) => s.auth === "onboarding" && s.onboarding?.step === "room" && s.onboarding.draft.saved,
    );
    await waitForWindowSize(page, "880x600");
    await page.getByRole("heading", { name: "Find your room" }).waitFor();
    // Past saving there is no way back, nor a fresh start.
    assert.equal(await button(page, "Back").count(), 0);
    assert.equal(await button(page, "Start over").count(), 0);
    await shoot(page, "room");

    await button(page, "Start a room Pick a scene, then invite people").click();
    assert.equal(await page.getByLabel("Name", { exact: true }).inputValue(), "Ada's room");
    // Pointing at a scene shows it on the stage; choosing one keeps it there.
    const stage = page.getByTestId("onboarding-stage");
    const backdrop = () => stage.locator(".stage-picture").last().getAttribute("src");
    await page.locator(".scene-tile", { hasText: "Snowy cabin" }).hover();
    await page.waitForFunction(() =>
      document.querySelector(".stage-picture:last-child")?.getAttribute("src")?.includes("snowy_cabin"),
    );
    await page.locator(".scene-tile", { hasText: "Tatami" }).click();
    await page.mouse.move(0, 0);
    await page.waitForFunction(() =>
      document.querySelector(".stage-picture:last-child")?.getAttribute("src")?.includes("tatami"),
    );
    assert.match(await backdrop(), /tatami/);
    await shoot(page, "room-start");
    await button(page, "Create room").click();

    await step(page, "notify");
    await page.getByText("A quillmoor just sat down.").waitFor();
    await shoot(page, "notify");
    await button(page, "Continue").click();

    await step(page, "checkin");
    await page.getByLabel("Working on").pressSequentially("The tour poster");
    await page.locator(".stage-bubble", { hasText: "The tour poster" }).waitFor();
    await shoot(page, "checkin");
    await button(page, "Sit down").click();

    const landed = await waitForSnapshot(page, (s) => s.auth === "signed_in" && s.mySeat === "seated" && s.room);
    assert.equal(landed.room.name, "Ada's room");
    assert.equal(landed.room.theme, "tatami");
    assert.equal(landed.myStatus?.workingOn, "The tour poster");
    await page.getByTestId("app-frame").waitFor({ state: "attached" });
    await waitForWindowSize(page, "1120x720");
    assert.equal(await page.evaluate(() => localStorage.getItem("rarederuza.onboardingDraft")), null);

    const [saved] = await app.serviceRead(
      "profiles",
      `id=eq.${landed.me.userId}&select=name,profession,work_line,pet,pet_name,struggles,build_style,build_skin,build_hair,build_eye,onboarded_at`,
    );
    assert.deepEqual(
      { ...saved, onboarded_at: typeof saved.onboarded_at },
      {
        name: "Ada",
        profession: "Bookbinder",
        work_line: "Notebooks for field scientists",
        pet: "dog",
        pet_name: "Biscuit",
        struggles: ["alone", "start"],
        build_style: look.builder.style,
        build_skin: look.builder.skin,
        build_hair: look.builder.hair,
        build_eye: look.builder.eye,
        onboarded_at: "string",
      },
    );
    const [prefs] = await app.rpcAs(page, "get_push_prefs");
    assert.equal(prefs.heads_up, true);

    // The next start of the window goes straight to the app.
    await page.reload();
    await waitForSnapshot(page, (s) => s.auth === "signed_in" && s.room);
    assert.deepEqual(await page.evaluate(() => window.__rdzAuths), ["loading", "signed_in"]);
    await context.close();
  });

  it("keeps every character typed fast while the bus is slow", async () => {
    const { page, context } = await openOnboarding({ busDelayMs: 25 });
    await step(page, "welcome");
    await button(page, "Pull up a chair").click();
    await step(page, "character");
    await waitForSnapshot(page, (s) => !!s.onboarding.draft.look?.builder);
    await next(page).click();
    await step(page, "name");
    const name = "Maximiliane-Josephine Okonkwo";
    await page.getByLabel("Your first name").pressSequentially(name);
    assert.equal(await page.getByLabel("Your first name").inputValue(), name);
    await waitForSnapshot(page, (s, want) => s.onboarding.draft.name === want, name);
    await page.getByLabel("Your first name").press("Enter");
    await step(page, "work");
    const work = "Restorer of antique harpsichords";
    await button(page, "+ Other").click();
    await page.getByLabel("Your profession").pressSequentially(work);
    assert.equal(await page.getByLabel("Your profession").inputValue(), work);
    await waitForSnapshot(page, (s, want) => s.onboarding.draft.profession === want, work);
    await context.close();
  });

  it("an invite code typed on the welcome step makes the room step skip itself", async () => {
    const { page, context } = await openOnboarding();
    await step(page, "welcome");
    await page.getByLabel("Invite link or code").fill("kp7-q2m");
    await button(page, "Continue").click();
    await page.getByText("Code saved. We check it once you are signed in.").waitFor();
    await button(page, "Pull up a chair").click();
    await answerQuestions(page, { name: "Cy" });
    await button(page, "Let's do it").click();
    await step(page, "save");
    await signInWithPrintedCode(page, `cy-${Date.now()}@example.test`);
    await acceptConsent(page);

    // Saved, the room step passes on by itself; the invite waits for after onboarding.
    await waitForSnapshot(page, (s) => s.auth === "onboarding" && s.onboarding?.step === "notify");
    assert.deepEqual(JSON.parse(await page.evaluate(() => localStorage.getItem("rarederuza.pendingInvite"))), {
      kind: "code",
      value: "KP7Q2M",
    });
    await button(page, "Continue").click();
    // Without a room there is nowhere to check in: the flow ends at the notify step.
    const landed = await waitForSnapshot(page, (s) => s.auth === "signed_in");
    assert.equal(landed.room, null);
    await context.close();
  });

  it("lists the seeded public rooms and asks to join one that approves requests", async () => {
    const { page, context } = await openOnboarding();
    await leaveWelcome(page);
    await signInWithPrintedCode(page, `bo-${Date.now()}@example.test`);
    await acceptConsent(page);
    await waitForSnapshot(page, (s) => s.auth === "onboarding" && s.onboarding?.step === "character");
    // Signed in, the first step has no way back to the welcome.
    assert.equal(await button(page, "Back").count(), 0);
    await answerQuestions(page, { name: "Bo" });
    // Onboarding after sign-in: the plan's button saves at once.
    await button(page, "Let's do it").click();
    await step(page, "room");

    await button(page, "Find a public room Join a room that is listed for anyone to ask.").click();
    const list = page.getByRole("list", { name: "Public rooms" });
    await list.getByRole("listitem").first().waitFor();
    const rows = await list.getByRole("listitem").evaluateAll((items) => items.map((item) => item.innerText));
    assert.equal(rows.length, 2, rows.join(" | "));
    assert.match(rows.join("\n"), /Founders Table · \d+ here/);
    assert.match(rows.join("\n"), /Morning Pages · \d+ here/);
    const asking = list.getByRole("listitem").filter({ hasText: "Founders Table" });
    assert.equal(await asking.getByRole("button").textContent(), "Ask to join");
    assert.equal(
      await list.getByRole("listitem").filter({ hasText: "Morning Pages" }).getByRole("button").textContent(),
      "Join",
    );
    await shoot(page, "room-public");
    await asking.getByRole("button", { name: "Ask to join" }).click();

    await step(page, "notify");
    await button(page, "Continue").click();
    const landed = await waitForSnapshot(page, (s) => s.auth === "signed_in");
    assert.equal(landed.room, null);
    await page.getByTestId("app-frame").waitFor({ state: "attached" });
    const listed = await app.rpcAs(page, "list_public_crews", { p_limit: 30 });
    assert.equal(listed.find((room) => room.name === "Founders Table")?.my_request, "pending");
    const [me] = await app.rpcAs(page, "get_me");
    assert.equal(typeof me.onboarded_at, "string");
    assert.equal(me.checked_in_today, false);
    await context.close();
  });
});
