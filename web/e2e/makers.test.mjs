// The makers in Chromium against the local backend, as the demo room's Dana
// (180 gems, not the room's host) and Maya (its host): a character from a
// picked photo through consent, the receipt, its parts drawn, a redraw
// and keeping it; pets left at the preview, refused, and slow (the page's
// clock); drop, paste and the fake camera; Maya's room from a style going
// live for Dana, and her item; Dana's gates. Screenshots go to
// build/screens/makers/.

import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { describe, it } from "node:test";
import { signedIn } from "./lib/backend.mjs";
import { harnessApp } from "./lib/harnessApp.mjs";
import { saveScreen } from "./lib/screens.mjs";
import { Raster, encodePng } from "../../supabase/functions/gen-job/png.js";

const app = harnessApp("makers", {
  browserArgs: ["--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream"],
});
const ROOM = "10000000-0000-4000-8000-000000000001";
const DANA = { email: "demo@rarederuza.test", id: "00000000-0000-4000-8000-000000000001" };
const MAYA = { email: "maya@rarederuza.test", id: "00000000-0000-4000-8000-000000000002" };
const FACE = new URL("../../local-backend/test/fixtures/photo-face.jpg", import.meta.url);

async function openAs(who, { context: given, clock = false } = {}) {
  const { client, session } = await signedIn(app.backend, who.email);
  const context =
    given ?? (await app.browser.newContext({ viewport: { width: 1100, height: 900 }, reducedMotion: "reduce" }));
  if (clock) await context.clock.install();
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error));
  await page.addInitScript((s) => (window.makersSession = s), session);
  await page.goto(`${app.server.url}/index.html`);
  await page.getByTestId("makers-harness").waitFor();
  return { page, client, context, errors, close: () => (given ? page.close() : context.close()) };
}

const dialog = (page) => page.getByRole("dialog");
const pickFile = async (page, path) => page.getByTestId("photo-chooser").setInputFiles(path);
const script = (rows) => app.backend.control("/rows", { table: "gen_job_scripts", rows });

async function balanceOf(client) {
  const { data } = await client.rpc("gem_balance");
  return data[0];
}

/** Records every count the drawing's progress bar shows from now on, as "done/total". */
async function followParts(page) {
  await page.evaluate(() => {
    window.partsSeen = [];
    window.partsObserver?.disconnect();
    const look = () => {
      const bar = document.querySelector('[role="progressbar"][aria-label="Drawing progress"]');
      if (!bar) return;
      const count = `${bar.getAttribute("aria-valuenow")}/${bar.getAttribute("aria-valuemax")}`;
      if (window.partsSeen.at(-1) !== count) window.partsSeen.push(count);
    };
    window.partsObserver = new MutationObserver(look);
    window.partsObserver.observe(document.body, { subtree: true, childList: true, attributes: true });
  });
}

const partsSeen = (page) => page.evaluate(() => window.partsSeen);

/** The counts shown rose part by part, never back, through at least one part on its way, to all of them. */
function assertRose(seen, total) {
  const done = seen.map((c) => Number(c.split("/")[0]));
  assert.ok(
    done.some((d) => d > 0 && d < total),
    `the bar showed no part on its way: ${seen.join(", ")}`,
  );
  assert.ok(
    seen.every((c) => c.endsWith(`/${total}`)),
    seen.join(", "),
  );
  assert.ok(done[0] < total, seen.join(", "));
  assert.ok(
    done.every((d, i) => i === 0 || d >= done[i - 1]),
    seen.join(", "),
  );
  assert.equal(done.at(-1), total);
}

describe("the makers", () => {
  // People sign in again for each part; the e-mail codes may follow each other quickly here.
  it("lets codes be sent back to back", async () => {
    await app.ready;
    await app.backend.control("/auth", { emailCodeResendSeconds: 0 });
  });

  it("draws Dana's character from a picked photo, with consent, a redraw and keeping it", async () => {
    const dana = await openAs(DANA);
    const { page } = dana;
    await page.getByRole("button", { name: "Make character" }).click();
    await dialog(page).getByText("Make your character from a photo").waitFor();
    await dialog(page).getByText("Tick the box and pick a photo to continue.").waitFor();
    await saveScreen(page, "makers/character-pick");
    await pickFile(page, FACE.pathname);
    await dialog(page).getByText("Picked from your photos").waitFor();
    assert.equal(await dialog(page).getByRole("button", { name: "Continue" }).isDisabled(), true);
    await dialog(page).getByText("Tick the box to continue.").waitFor();
    await dialog(page).getByLabel("This is a photo of me, I'm 18 or older, and I agree to this.").check();
    await saveScreen(page, "makers/character-consent");
    await dialog(page).getByRole("button", { name: "Continue" }).click();

    await dialog(page).getByText("Draw your character?").waitFor();
    await dialog(page).getByText("180 → 80").waitFor();
    await saveScreen(page, "makers/character-confirm");
    // A few seconds more at the drawing screen, so it can be looked at once every part is in.
    await script([{ user_id: DANA.id, result: "preview", delay_s: 4 }]);
    await followParts(page);
    await dialog(page)
      .getByRole("button", { name: /Draw my character/ })
      .click();

    // The drawing service reports its parts: the check, the main drawing, then the four other poses.
    await dialog(page).getByText("Drawing you…").waitFor();
    const bar = dialog(page).getByRole("progressbar", { name: "Drawing progress" });
    assert.equal(await bar.getAttribute("aria-valuemax"), "6");
    await dialog(page).getByText("Finishing up").waitFor();
    assert.equal(await bar.getAttribute("aria-valuenow"), "6");
    await dialog(page).getByText("Photo checked ✓").waitFor();
    await dialog(page).getByText("Drawing done ✓").waitFor();
    assert.equal(await dialog(page).locator(".maker-part").count(), 5);
    assert.equal(await dialog(page).locator(".maker-part--done").count(), 5);
    await dialog(page)
      .getByText(/Usually 1 to 2 minutes/)
      .waitFor();
    await saveScreen(page, "makers/character-drawing");
    await dialog(page).getByText("Is this you?").waitFor({ timeout: 20_000 });
    assertRose(await partsSeen(page), 6);
    await dialog(page).getByRole("list", { name: "Matched features" }).waitFor();
    await saveScreen(page, "makers/character-preview");

    await followParts(page);
    await dialog(page).getByRole("button", { name: "Redraw · 25 gems (1 of 3)" }).click();
    await dialog(page).getByText("Drawing you…").waitFor();
    await dialog(page).getByRole("button", { name: "Redraw · 25 gems (2 of 3)" }).waitFor({ timeout: 20_000 });
    // A redraw counts its parts again from the start.
    assertRose(await partsSeen(page), 6);
    assert.deepEqual(await balanceOf(dana.client), { available: 55, held: 100, owing: 0 });
    await dialog(page).getByRole("button", { name: "Looks like me" }).click();
    await dialog(page).getByText("You're in").waitFor();
    await dialog(page).getByRole("list", { name: "Poses" }).getByText("done").first().waitFor();
    await saveScreen(page, "makers/character-settled");
    await page.waitForFunction(
      () =>
        document.querySelectorAll(".maker-poses small").length === 5 &&
        [...document.querySelectorAll(".maker-poses small")].every((s) => s.textContent === "done"),
      null,
      { timeout: 20_000 },
    );
    await saveScreen(page, "makers/character-ready");
    await dialog(page).getByRole("button", { name: "Done" }).click();

    const maya = await openAs(MAYA);
    const { data: looks } = await maya.client.rpc("get_looks_custom", { p_user_ids: [DANA.id] });
    assert.equal(looks[0].character_kind, "photo");
    assert.ok(looks[0].photo_character_id);
    assert.deepEqual(await balanceOf(dana.client), { available: 55, held: 0, owing: 0 });
    assert.deepEqual(dana.errors, []);
    await maya.close();
    await dana.close();
  });

  it("leaves a pet at its preview for the gems back, refuses one with no animal, and shows the slow screen", async () => {
    // Dana has 55 after her character: top her up for the pets.
    await app.backend.control("/rows", {
      table: "gem_ledger",
      rows: [{ user_id: DANA.id, delta: 300, kind: "adjustment", note: "Test gems" }],
    });
    const dana = await openAs(DANA, { clock: true });
    const { page } = dana;
    // The consent is stored: the pet maker asks no more.
    await page.evaluate(() => localStorage.setItem("cr.consent.photo-2026-11-21", "1"));
    await page.getByRole("button", { name: "Make pet" }).click();
    await pickFile(page, FACE.pathname);
    assert.equal(await dialog(page).getByText("This is a photo of me").count(), 0);
    await dialog(page).getByRole("button", { name: "Continue" }).click();
    await dialog(page).getByLabel("Name your pet").fill("Pip");
    await saveScreen(page, "makers/pet-confirm");
    await dialog(page)
      .getByRole("button", { name: /Draw my pet/ })
      .click();
    await dialog(page).getByText("Is this Pip?").waitFor({ timeout: 20_000 });
    await saveScreen(page, "makers/pet-preview");
    await dialog(page).getByRole("button", { name: "Leave (80 come back)" }).click();
    await dialog(page).waitFor({ state: "detached" });
    assert.deepEqual(await balanceOf(dana.client), { available: 355, held: 0, owing: 0 });
    await script([{ user_id: DANA.id, result: "refuse", reason: "no_animal" }]);
    await page.getByRole("button", { name: "Make pet" }).click();
    await pickFile(page, FACE.pathname);
    await dialog(page).getByRole("button", { name: "Continue" }).click();
    await dialog(page)
      .getByRole("button", { name: /Draw my pet/ })
      .click();
    await dialog(page).getByText("I couldn't see an animal in that photo.").waitFor({ timeout: 20_000 });
    await saveScreen(page, "makers/pet-refused");
    await dialog(page).getByRole("button", { name: "Not now" }).click();

    await script([{ user_id: DANA.id, result: "preview", delay_s: 600 }]);
    await page.getByRole("button", { name: "Make pet" }).click();
    await pickFile(page, FACE.pathname);
    await dialog(page).getByRole("button", { name: "Continue" }).click();
    await dialog(page)
      .getByRole("button", { name: /Draw my pet/ })
      .click();
    await dialog(page).getByText("Drawing your pet…").waitFor();
    await dana.context.clock.fastForward("00:59");
    await dialog(page).getByText("Drawing your pet…").waitFor();
    await dana.context.clock.fastForward("00:02");
    await dialog(page).getByText("Still drawing…").waitFor();
    await saveScreen(page, "makers/pet-slow");
    await dialog(page).getByRole("button", { name: "Keep going" }).click();
    await dialog(page).getByText("Drawing your pet…").waitFor();

    // Reopening resumes the drawing.
    await page.reload();
    await page.getByTestId("makers-harness").waitFor();
    await page.getByRole("button", { name: "Make pet" }).click();
    await dialog(page)
      .getByText(/Drawing your pet…|Still drawing…/)
      .waitFor();
    await dialog(page)
      .getByRole("button", { name: /Cancel/ })
      .first()
      .click();
    await dialog(page).waitFor({ state: "detached" });
    assert.equal((await balanceOf(dana.client)).held, 0);
    await dana.close();
  });

  it("asks a second person at this computer for consent again after the backend says no consent", async () => {
    const context = await app.browser.newContext({ viewport: { width: 1100, height: 900 }, reducedMotion: "reduce" });
    const first = await openAs(DANA, { context });
    await first.page.evaluate(() => localStorage.setItem("cr.consent.photo-2026-11-21", "1"));
    await first.close();
    // Sam has never consented, but this browser remembers Dana's.
    await app.backend.control("/rows", {
      table: "gem_ledger",
      rows: [{ user_id: "00000000-0000-4000-8000-000000000004", delta: 200, kind: "adjustment" }],
    });
    const sam = await openAs({ email: "sam@rarederuza.test" }, { context });
    const { page } = sam;
    await page.getByRole("button", { name: "Make character" }).click();
    await pickFile(page, FACE.pathname);
    await dialog(page).getByRole("button", { name: "Continue" }).click();
    await dialog(page)
      .getByRole("button", { name: /Draw my character/ })
      .click();
    await dialog(page).getByLabel("This is a photo of me, I'm 18 or older, and I agree to this.").waitFor();
    await dialog(page).getByText("Tick the box to continue.").first().waitFor();
    await saveScreen(page, "makers/consent-again");
    assert.equal(await page.evaluate(() => localStorage.getItem("cr.consent.photo-2026-11-21")), null);
    await context.close();
  });

  it("takes photos by drop, paste and camera, and puts a transparent picture on white", async () => {
    const dana = await openAs(DANA);
    const { page } = dana;
    await page.getByRole("button", { name: "Make pet" }).click();
    const png = new Raster(40, 30);
    png.rect(10, 10, 10, 10, [200, 20, 20]);
    const bytes = [...(await encodePng(png))];
    const face = [...(await readFile(FACE))];
    await page.evaluate((data) => {
      const file = new File([new Uint8Array(data)], "clear.png", { type: "image/png" });
      const drop = new DataTransfer();
      drop.items.add(file);
      document
        .querySelector(".maker-drop")
        .dispatchEvent(new DragEvent("drop", { dataTransfer: drop, bubbles: true, cancelable: true }));
    }, bytes);
    await dialog(page).getByText("Picked from your photos").waitFor();
    const corner = await page.evaluate(async () => {
      const img = document.querySelector(".maker-picked-thumb");
      await img.decode();
      const canvas = document.createElement("canvas");
      canvas.width = img.naturalWidth;
      canvas.height = img.naturalHeight;
      const ctx = canvas.getContext("2d");
      ctx.drawImage(img, 0, 0);
      return [...ctx.getImageData(1, 1, 1, 1).data];
    });
    assert.ok(corner.slice(0, 3).every((v) => v > 240) && corner[3] === 255, `corner is ${corner}`);
    await saveScreen(page, "makers/drop-transparent");

    await page.evaluate((data) => {
      const file = new File([new Uint8Array(data)], "pasted.jpg", { type: "image/jpeg" });
      const clip = new DataTransfer();
      clip.items.add(file);
      window.dispatchEvent(new ClipboardEvent("paste", { clipboardData: clip, bubbles: true }));
    }, face);
    await page.waitForFunction(
      () =>
        document.querySelector(".maker-picked-thumb")?.getAttribute("src") &&
        document.querySelector(".maker-picked-text strong"),
    );

    await dialog(page).getByRole("button", { name: "Back" }).click();
    await page.getByRole("button", { name: "Make character" }).click();
    await dialog(page)
      .getByRole("button", { name: /Take a photo/ })
      .click();
    await dialog(page).getByRole("button", { name: "Take photo" }).click();
    await dialog(page).getByText("Picked from your photos").waitFor();
    await saveScreen(page, "makers/camera-shot");
    const pdf = await page.evaluate(() => {
      const input = document.querySelector('[data-testid="photo-chooser"]');
      const list = new DataTransfer();
      list.items.add(new File(["%PDF-1.4"], "notes.pdf", { type: "application/pdf" }));
      input.files = list.files;
      input.dispatchEvent(new Event("change", { bubbles: true }));
    });
    void pdf;
    await dialog(page).getByText("That file type is not a photo we can use. Try a JPG or PNG.").waitFor();
    assert.deepEqual(dana.errors, []);
    await dana.close();
  });

  it("takes Maya's Rooftop night room live for Dana, makes her item, and holds Dana at both gates", async () => {
    const maya = await openAs(MAYA);
    const { page } = maya;
    await page.getByRole("button", { name: "Make room" }).click();
    await dialog(page).getByText("Add a photo, describe a room, or pick a style to continue.").waitFor();
    await dialog(page).getByRole("group", { name: "Styles" }).getByRole("button", { name: "Rooftop night" }).click();
    await saveScreen(page, "makers/room-pick");
    await dialog(page).getByRole("button", { name: "Continue" }).click();
    await dialog(page).getByText("Rooftop night style").waitFor();
    await saveScreen(page, "makers/room-confirm");
    await dialog(page)
      .getByRole("button", { name: /Draw my room/ })
      .click();
    await dialog(page).getByText("Your room preview").waitFor({ timeout: 20_000 });
    await dialog(page).getByRole("button", { name: "5 desks" }).click();
    await saveScreen(page, "makers/room-preview");
    await dialog(page).getByRole("button", { name: "Use this room" }).click();
    await dialog(page).getByText("Your room is live for everyone").waitFor();
    await saveScreen(page, "makers/room-settled");
    await page.getByTestId("room-art").filter({ hasNotText: "theme" }).waitFor({ timeout: 20_000 });
    const { data: art } = await maya.client.rpc("get_room_art", { p_room: ROOM });

    const dana = await openAs(DANA);
    await dana.page.getByTestId("room-art").getByText(art[0].id).waitFor();

    await dialog(page).getByRole("button", { name: "Start" }).click();
    await dialog(page).getByText("Choose a photo of a thing").waitFor();
    await dialog(page).getByLabel("Describe your item").fill("a lava lamp shaped like a cat");
    await dialog(page).getByRole("button", { name: "Continue" }).click();
    await dialog(page).getByText("Lava lamp shaped like a cat, drawn as a room item").waitFor();
    await dialog(page)
      .getByRole("button", { name: /Draw it/ })
      .click();
    await dialog(page).getByText("Preview in your room").waitFor({ timeout: 20_000 });
    await saveScreen(page, "makers/item-preview");
    await dialog(page).getByRole("button", { name: "Use it" }).click();
    await dialog(page).getByText("Your item is in Our items").waitFor();
    await dialog(page)
      .getByRole("button", { name: "Place it" })
      .and(page.locator(":enabled"))
      .waitFor({ timeout: 20_000 });
    await dialog(page).getByText("Ready to place in your room.").waitFor();
    await saveScreen(page, "makers/item-settled");
    await dialog(page).getByRole("button", { name: "Later" }).click();

    await dana.page.getByRole("button", { name: "Make room" }).click();
    await dialog(dana.page).getByText("Only the room’s host can draw a new room.").waitFor();
    await saveScreen(dana.page, "makers/room-gate");
    await dialog(dana.page).getByRole("button", { name: "OK" }).click();
    await dana.page.getByRole("button", { name: "Make item" }).click();
    await dialog(dana.page).getByText("You can't add items to this room.").waitFor();
    await saveScreen(dana.page, "makers/item-gate");
    assert.deepEqual(maya.errors, []);
    await dana.close();
    await maya.close();
  });
});
