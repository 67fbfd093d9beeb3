// The Store in the real main window against the local backend, in Chromium:
// Maya (120 gems, the Greenhouse's host) opens it from the rail, draws her
// character from a tile, and its finished card opens the room maker in
// place; "Your characters" switches back to the built one and deletes the
// drawn one after asking. Dana's failing pet switch puts "In use" back.
// Screenshots go to build/screens/gems/.

import assert from "node:assert/strict";
import { randomUUID } from "node:crypto";
import { after, before, describe, it } from "node:test";
import { signInAs } from "./lib/backend.mjs";
import { leaveWelcome, signInWithCode, startLocalApp } from "./lib/localApp.mjs";
import { saveScreen } from "./lib/screens.mjs";

const DANA = { email: "demo@rarederuza.test", id: "00000000-0000-4000-8000-000000000001" };
const MAYA = { email: "maya@rarederuza.test", id: "00000000-0000-4000-8000-000000000002" };
const LEO = { email: "leo@rarederuza.test", id: "00000000-0000-4000-8000-000000000003" };
const FACE = new URL("../../local-backend/test/fixtures/photo-face.jpg", import.meta.url);

let app;

before(async () => {
  app = await startLocalApp();
  await app.control("/auth", { emailCodeResendSeconds: 0 });
});

after(async () => {
  await app?.close();
});

async function openAs(who) {
  const context = await app.browser.newContext({ viewport: { width: 1200, height: 900 }, reducedMotion: "reduce" });
  const { page } = await app.openMain(context);
  const errors = [];
  page.on("pageerror", (error) => errors.push(error));
  await leaveWelcome(page);
  await signInWithCode(page, app.control, who.email);
  await page.getByTestId("app-frame").waitFor();
  const rail = page.getByRole("navigation", { name: "Rarederuza" });
  return { page, context, errors, rail, store: page.getByRole("region", { name: "Store" }) };
}

const dialog = (page) => page.getByRole("dialog");

describe("the Store", () => {
  it("draws Maya's character from its tile, chains the room maker, and lets her go back and delete it", async () => {
    const { page, context, errors, rail, store } = await openAs(MAYA);
    // The rail's badge shows the balance once signed in, before the Store opens.
    await rail.getByRole("img", { name: "120 gems" }).waitFor();
    await rail.getByRole("button", { name: "Store", exact: true }).click();
    await store.getByRole("img", { name: "120 gems" }).waitFor();
    await store.getByText("120 → 20").waitFor();
    await store.getByRole("region", { name: "Your collection" }).getByText("Pet", { exact: true }).waitFor();
    await saveScreen(page, "gems/store");

    await store.getByRole("button", { name: /^Photo character/ }).click();
    await dialog(page).getByText("Make your character from a photo").waitFor();
    await page.getByTestId("photo-chooser").setInputFiles(FACE.pathname);
    await dialog(page).getByLabel("This is a photo of me, I'm 18 or older, and I agree to this.").check();
    await dialog(page).getByRole("button", { name: "Continue" }).click();
    await dialog(page).getByText("120 → 20").waitFor();
    await dialog(page)
      .getByRole("button", { name: /Draw my character/ })
      .click();
    await dialog(page).getByText("Is this you?").waitFor({ timeout: 30_000 });
    await dialog(page).getByRole("button", { name: "Looks like me" }).click();
    await dialog(page).getByText("You're in").waitFor();
    await saveScreen(page, "gems/store-character-settled");
    // The poses finish while the dialog follows the job; then its hold is settled.
    await page.waitForFunction(
      () =>
        document.querySelectorAll(".maker-poses small").length === 5 &&
        [...document.querySelectorAll(".maker-poses small")].every((s) => s.textContent === "done"),
      null,
      { timeout: 30_000 },
    );

    // The finished card's next step opens the room maker in its place.
    await dialog(page).getByRole("button", { name: "Start" }).click();
    await dialog(page).getByText("Choose a photo of a place").waitFor();
    await saveScreen(page, "gems/store-room-next");
    await page.keyboard.press("Escape");
    await dialog(page).waitFor({ state: "detached" });
    // The balance block (the item tile's cost is also "20 gems").
    await store
      .locator(".store-balance")
      .and(store.getByRole("img", { name: "20 gems" }))
      .waitFor();

    await store.getByRole("button", { name: /^Your characters/ }).click();
    await store.getByRole("heading", { name: "Your characters" }).waitFor();
    await store.getByText(/^Photo character · made [A-Z][a-z]{2} \d{1,2}$/).waitFor();
    await saveScreen(page, "gems/your-characters");
    await store.getByRole("button", { name: "Use", exact: true }).click();
    await store.getByRole("button", { name: "Use", exact: true }).waitFor();
    const { client } = await signInAs(app.backend, DANA.email);
    const look = async () => (await client.rpc("get_looks_custom", { p_user_ids: [MAYA.id] })).data[0];
    assert.equal((await look()).character_kind, "look");

    await store.getByRole("button", { name: "More" }).click();
    await page.getByRole("menuitem", { name: "Delete photo character" }).click();
    const asking = page.getByRole("dialog", { name: "Delete this character?" });
    await asking
      .getByText("It's removed from every room within a minute, and your built character comes back.", { exact: false })
      .waitFor();
    await saveScreen(page, "gems/delete-character");
    await asking.getByRole("button", { name: "Delete photo character" }).click();
    await asking.waitFor({ state: "detached" });
    await store.getByText(/^Photo character · made/).waitFor({ state: "detached" });
    assert.equal((await look()).photo_character_id, null);

    await store.getByRole("button", { name: "← Gems" }).click();
    await store.getByRole("heading", { name: "Store" }).waitFor();

    // Nothing drawn is left: the Gems page shows the ghosts, and her spending under "Spent".
    await rail.getByRole("button", { name: "Gems", exact: true }).click();
    const gems = page.getByRole("region", { name: "Gems" });
    await gems.getByText("Nothing here yet. Make your first one.").waitFor();
    await gems.getByText("You'd have 0 left").waitFor();
    await saveScreen(page, "gems/gems-ghosts");
    await gems.getByRole("button", { name: "See all" }).click();
    await gems.getByRole("heading", { name: "Gems › History" }).waitFor();
    await gems.getByRole("group", { name: "Filter history" }).getByRole("button", { name: "Spent" }).click();
    await gems.getByText("Character kept").waitFor();
    await gems.getByText("Held for a character").waitFor();
    assert.equal(await gems.getByText("Welcome gems").count(), 0, "the adjustments are not spending");
    await saveScreen(page, "gems/gems-history-spent");
    assert.deepEqual(errors, []);
    await context.close();
  });

  it("puts Dana's In use mark back when switching pets fails", async () => {
    const MISO = randomUUID();
    const TOFU = randomUUID();
    const res = await app.control("/rows", {
      table: "custom_pets",
      rows: [
        { id: MISO, user_id: DANA.id, name: "Miso", created_at: "2026-11-02T10:00:00Z" },
        { id: TOFU, user_id: DANA.id, name: "Tofu", created_at: "2026-11-01T10:00:00Z" },
      ],
    });
    assert.equal(res.status, 200, await res.text());
    const { client } = await signInAs(app.backend, DANA.email);
    const used = await client.rpc("use_custom_pet", { p_id: MISO });
    assert.equal(used.error, null);

    const { page, context, errors, rail, store } = await openAs(DANA);
    await rail.getByRole("button", { name: "Store", exact: true }).click();
    const strip = store.getByRole("region", { name: "Your collection" });
    await strip.getByRole("button", { name: "Use Tofu" }).waitFor();
    await app.control("/faults", { procedure: "use_custom_pet", error: { message: "network down" }, times: 1 });
    await strip.getByRole("button", { name: "Use Tofu" }).click();
    await strip.getByText("Could not switch pets. Check your connection and try again.").waitFor();
    const inUse = await strip
      .locator(".store-slot", { hasText: "In use" })
      .locator(".store-slot-label")
      .allTextContents();
    assert.deepEqual(inUse, ["Miso"]);
    await saveScreen(page, "gems/collection-use-failed");
    assert.deepEqual(errors, []);
    await context.close();
  });

  it("takes Leo, owing gems, straight into his unfinished pet drawing on the Gems page", async () => {
    // A pet drawing Leo started, with its hold, and a refund taken back that leaves him owing.
    const job = randomUUID();
    const hoursAgo = (n) => new Date(Date.now() - n * 3_600_000).toISOString();
    const hold = randomUUID();
    for (const [table, rows] of [
      [
        "gen_jobs",
        [
          {
            id: job,
            user_id: LEO.id,
            kind: "pet",
            status: "drawing",
            step: "draw",
            input: { source: "photo", name: "Pip" },
            expires_at: new Date(Date.now() + 3_600_000).toISOString(),
            hold_id: hold,
            cost: 80,
          },
        ],
      ],
      [
        "gem_ledger",
        [
          { user_id: LEO.id, delta: 80, kind: "adjustment", note: "Test gems", created_at: hoursAgo(3) },
          {
            user_id: LEO.id,
            delta: -80,
            kind: "hold",
            product: "pet",
            hold_id: hold,
            job_id: job,
            created_at: hoursAgo(2),
          },
          { user_id: LEO.id, delta: -110, kind: "adjustment", note: "Refund taken back", created_at: hoursAgo(1) },
        ],
      ],
    ]) {
      const res = await app.control("/rows", { table, rows });
      assert.equal(res.status, 200, await res.text());
    }
    const { page, context, errors, rail } = await openAs(LEO);
    await rail.getByRole("button", { name: "Gems", exact: true }).click();
    await page.getByRole("dialog").getByText("Drawing your pet…").waitFor();
    await saveScreen(page, "gems/gems-unfinished-pet");
    await page.getByRole("dialog").getByRole("button", { name: "Cancel (your 80 come back)" }).click();
    await page.getByRole("dialog").waitFor({ state: "detached" });
    const gems = page.getByRole("region", { name: "Gems" });
    await gems.getByText("Owing 30: your next gems cover this first").waitFor();
    await gems.getByText("100 more gems needed").waitFor();
    await gems.getByText("Refund taken back").waitFor();
    await gems.getByText("Came back").waitFor();
    await saveScreen(page, "gems/gems-owing");
    assert.deepEqual(errors, []);
    await context.close();
  });
});
