// The profile panel beside the real main window, against the local backend,
// in Chromium: Dana edits and saves her profile, links are checked and
// stored in one form, her pet and cover change what the room and the
// profile show, the character editor and cards switch and save looks, and
// the make tiles open the makers. Screenshots go to build/screens/profile/.

import assert from "node:assert/strict";
import { before, describe, it } from "node:test";
import { signInAs } from "./lib/backend.mjs";
import { harnessApp } from "./lib/harnessApp.mjs";
import { saveScreen } from "./lib/screens.mjs";

const app = harnessApp("profile", { seed: "profile" });
const DANA = { email: "demo@rarederuza.test", id: "00000000-0000-4000-8000-000000000001" };
const MAYA = { email: "maya@rarederuza.test", id: "00000000-0000-4000-8000-000000000002" };
const NOOR = { email: "noor@rarederuza.test", id: "00000000-0000-4000-8000-000000000080" };
const ROOM = "10000000-0000-4000-8000-000000000001";
const PIP = "50000000-0000-4000-8000-000000000002";
const MAYAS_ART = "50000000-0000-4000-8000-000000000003";

before(async () => {
  await app.ready;
  // Maya and Noor sign in by e-mail code, more than once a minute.
  await app.backend.control("/auth", { emailCodeResendSeconds: 0 });
});

/** A seeded person's main window with the panel beside it; the session is handed over in local storage. */
async function open(who, { query = "", viewport = { width: 1720, height: 1500 } } = {}) {
  const { client, session } = await signInAs(app.backend, who.email);
  const context = await app.browser.newContext({ viewport, reducedMotion: "reduce" });
  const storageKey = `sb-${new URL(app.backend.url).hostname.split(".")[0]}-auth-token`;
  await context.addInitScript(
    ([key, value]) => {
      if (!localStorage.getItem(key)) localStorage.setItem(key, value);
    },
    [storageKey, JSON.stringify(session)],
  );
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(`${app.server.url}/index.html${query}`);
  await page.getByTestId("app-frame").waitFor({ timeout: 20_000 });
  const panel = page.getByRole("region", { name: "Profile", exact: true });
  return { page, context, client, errors, panel };
}

async function loaded(panel) {
  await panel.getByLabel("Name", { exact: true }).waitFor();
}

/** Counts the calls of named procedures the page makes from now on. */
function countCalls(page, names) {
  const calls = Object.fromEntries(names.map((n) => [n, 0]));
  page.on("request", (request) => {
    const match = /\/rest\/v1\/rpc\/([a-z_]+)/.exec(request.url());
    if (match && match[1] in calls) calls[match[1]] += 1;
  });
  return calls;
}

/** The room page of the Greenhouse, with the user at a desk. */
async function seatInRoom(page, client) {
  const { error } = await client.rpc("sit_down");
  assert.equal(error, null);
  await page
    .getByRole("navigation", { name: "Rarederuza" })
    .getByRole("button", { name: /^The Greenhouse/ })
    .click();
  await page.getByTestId("room-scene").waitFor({ timeout: 20_000 });
}

const rpcOk = async (client, name, args) => {
  const { data, error } = await client.rpc(name, args);
  assert.equal(error, null, `${name}: ${error?.message}`);
  return data;
};

const saveBar = (page) => page.getByRole("region", { name: "Unsaved changes" });

describe("the profile panel", () => {
  it("saves edited fields and a normalised link, which Maya reads", async () => {
    const { page, context, client, errors, panel } = await open(DANA);
    await panel.getByText("Loading your profile…").or(panel.getByLabel("Name", { exact: true })).first().waitFor();
    await loaded(panel);
    assert.equal(await panel.getByLabel("Name", { exact: true }).inputValue(), "Dana");
    await saveScreen(page, "profile/panel-loaded");
    await saveScreen(panel, "profile/panel-loaded-region");

    await panel.getByLabel("What are you building?").fill("Icons for the rail");
    await panel.getByLabel("Ask me about · Optional").fill("Colour, type and tiny icons");
    await panel.getByRole("button", { name: "Add a link" }).click();
    await panel.getByLabel("Link 1").fill("Dana.Design/Work/");
    const bar = page.getByRole("region", { name: "Unsaved changes" });
    await bar.waitFor();
    await saveScreen(page, "profile/panel-edited");
    await bar.getByRole("button", { name: "Save profile" }).click();
    await panel.getByText("Saved.").waitFor();
    await bar.waitFor({ state: "detached" });
    assert.equal(await panel.getByLabel("Link 1").inputValue(), "dana.design/Work");
    await saveScreen(page, "profile/panel-saved");
    // Loaded again, the form holds what was saved.
    await page.reload();
    await loaded(panel);
    assert.equal(await panel.getByLabel("What are you building?").inputValue(), "Icons for the rail");
    assert.equal(await panel.getByLabel("Link 1").inputValue(), "dana.design/Work");

    const [extras] = (await client.rpc("get_workroom_profiles")).data.filter((r) => r.user_id === DANA.id);
    assert.equal(extras.ask_me_about, "Colour, type and tiny icons");
    await rpcOk(client, "sit_down");

    // Maya, in the same room, finds the link and the new line on Dana's card.
    const maya = await open(MAYA);
    await maya.page
      .getByRole("navigation", { name: "Rarederuza" })
      .getByRole("button", { name: /^The Greenhouse/ })
      .click();
    await maya.page.locator(`.scene-person[data-user="${DANA.id}"]`).click({ timeout: 20_000 });
    const card = maya.page.getByRole("dialog", { name: "About Dana" });
    await card.getByText("dana.design", { exact: true }).waitFor();
    await card.getByText("Icons for the rail").waitFor();
    await saveScreen(maya.page, "profile/maya-reads-dana");
    const { data } = await maya.client.from("profiles").select("links").eq("id", DANA.id);
    assert.deepEqual(data, [{ links: ["https://dana.design/Work"] }]);
    assert.deepEqual([...errors, ...maya.errors], []);
    await maya.context.close();
    await context.close();
  });

  it("shows a bad link's row error and saves nothing; two links alike are saved once", async () => {
    const { page, context, client, errors, panel } = await open(DANA);
    await loaded(panel);
    const calls = countCalls(page, ["save_workroom_profile", "update_profile"]);
    // From no rows at all: the links an earlier test saved go first.
    while ((await panel.getByRole("button", { name: "Remove link" }).count()) > 0)
      await panel.getByRole("button", { name: "Remove link" }).first().click();
    for (const _ of [1, 2, 3]) await panel.getByRole("button", { name: "Add a link" }).click();
    assert.equal(await panel.getByRole("button", { name: "Add a link" }).count(), 0, "no fourth row");
    await panel.getByLabel("Link 1").fill("GitHub.com/dana");
    await panel.getByLabel("Link 2").fill("http://plain.example.com");
    await panel.getByLabel("Link 3").fill("https://github.com/dana/");
    await saveBar(page).getByRole("button", { name: "Save profile" }).click();
    await panel.getByText("That isn't a web link. Try https://…").waitFor();
    await saveScreen(panel.locator(".profile-panel-fields"), "profile/link-error");
    assert.deepEqual(calls, { save_workroom_profile: 0, update_profile: 0 });
    // An edit hides the error.
    await panel.getByLabel("Link 2").fill("");
    await panel.getByText("That isn't a web link. Try https://…").waitFor({ state: "detached" });
    await saveBar(page).getByRole("button", { name: "Save profile" }).click();
    await panel.getByText("Saved.").waitFor();
    const { data } = await client.from("profiles").select("links").eq("id", DANA.id);
    assert.deepEqual(data, [{ links: ["https://github.com/dana"] }]);
    assert.equal(await panel.getByLabel("Link 1").inputValue(), "github.com/dana");
    assert.equal(await panel.getByLabel("Link 2").count(), 0);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it("restores the loaded form with Discard and hides the save bar", async () => {
    const { page, context, errors, panel } = await open(DANA);
    await loaded(panel);
    const before = await panel.getByLabel("What do you do?").inputValue();
    await panel.getByLabel("What do you do?").fill("des");
    const suggestions = panel.getByRole("group", { name: "Suggestions" });
    assert.deepEqual(await suggestions.getByRole("button").allTextContents(), ["Designer", "UX designer", "Graphic designer"]);
    await saveScreen(panel.locator(".profile-panel-fields"), "profile/profession-suggestions");
    await panel.getByLabel("Name", { exact: true }).fill("");
    assert.equal(await saveBar(page).getByRole("button", { name: "Save profile" }).isDisabled(), true);
    await saveBar(page).getByRole("button", { name: "Discard" }).click();
    await saveBar(page).waitFor({ state: "detached" });
    assert.equal(await panel.getByLabel("What do you do?").inputValue(), before);
    assert.notEqual(await panel.getByLabel("Name", { exact: true }).inputValue(), "");
    assert.deepEqual(errors, []);
    await context.close();
  });

  it("seats a dog named Rex at Dana's desk on the room page and the panel; No pet clears it", async () => {
    const { page, context, client, errors, panel } = await open(DANA);
    await loaded(panel);
    await seatInRoom(page, client);
    await page.getByTestId("own-pet").waitFor({ timeout: 20_000 });
    const calls = countCalls(page, ["clear_pet", "use_custom_pet"]);

    await panel.getByRole("button", { name: "Change", exact: true }).click();
    const picker = page.getByRole("dialog", { name: "Pick your pet" });
    await picker.getByText("It sits beside your desk, even when others are in the room.").waitFor();
    assert.deepEqual(await picker.getByRole("list", { name: "Base pets" }).locator(".picker-label").allTextContents(), [
      "Cat",
      "Dog",
      "Hamster",
    ]);
    await picker.getByRole("button", { name: "Use Dog" }).click();
    const name = picker.getByLabel("Name your dog · Optional");
    assert.equal(await name.getAttribute("placeholder"), "Biscuit");
    await name.fill("Rex");
    await picker.getByRole("list", { name: "Your pets" }).getByText("Pip").waitFor();
    await saveScreen(picker, "profile/pet-picker");
    await picker.getByRole("button", { name: "Done" }).click();
    await picker.waitFor({ state: "detached" });
    await panel.locator(".profile-panel-pet-name", { hasText: "Rex" }).waitFor();
    await saveBar(page).getByRole("button", { name: "Save profile" }).click();
    await panel.getByText("Saved.").waitFor();
    assert.equal(calls.use_custom_pet, 0, "no drawn pet was in use or chosen");
    await page.locator(".scene-pet-tag", { hasText: "Rex" }).waitFor({ timeout: 20_000 });
    await page.getByRole("button", { name: "Your dog. Click to hop" }).waitFor();
    await panel.getByRole("img", { name: "A puppy sitting on your desk" }).waitFor();
    await saveScreen(page, "profile/dog-rex-both");
    const { data } = await client.from("profiles").select("pet, pet_name").eq("id", DANA.id);
    assert.deepEqual(data, [{ pet: "dog", pet_name: "Rex" }]);

    await panel.getByRole("button", { name: "Change", exact: true }).click();
    await picker.getByRole("button", { name: "No pet" }).click();
    assert.equal(await picker.getByLabel(/^Name your/).count(), 0);
    await picker.getByRole("button", { name: "Done" }).click();
    await panel.locator(".profile-panel-pet-name", { hasText: "No pet" }).waitFor();
    await panel.getByText("Pick one to sit beside your desk.").waitFor();
    await saveBar(page).getByRole("button", { name: "Save profile" }).click();
    await panel.getByText("Saved.").waitFor();
    assert.equal(calls.clear_pet, 1);
    await page.getByTestId("own-pet").waitFor({ state: "detached", timeout: 20_000 });
    const cleared = await client.from("profiles").select("pet, pet_name").eq("id", DANA.id);
    assert.deepEqual(cleared.data, [{ pet: null, pet_name: null }]);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it("switches to a drawn pet with Use and Done", async () => {
    const { page, context, client, errors, panel } = await open(DANA);
    await loaded(panel);
    await panel.getByRole("button", { name: "Change", exact: true }).click();
    const picker = page.getByRole("dialog", { name: "Pick your pet" });
    const mine = picker.getByRole("list", { name: "Your pets" });
    await mine.getByRole("button", { name: "Use Pip" }).click();
    await mine.getByText("In use").waitFor();
    assert.equal(await picker.getByLabel(/^Name your/).count(), 0, "a drawn pet takes no name here");
    await picker.getByRole("button", { name: "Done" }).click();
    await picker.waitFor({ state: "detached" });
    await panel.locator(".profile-panel-pet-name", { hasText: "Pip" }).waitFor();
    const [look] = await rpcOk(client, "get_looks_custom", { p_user_ids: [DANA.id] });
    assert.equal(look.custom_pet_id, PIP);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it("uses Tatami as the cover and Use my room's scene clears it", async () => {
    const { page, context, client, errors, panel } = await open(DANA);
    await loaded(panel);
    await panel.getByRole("button", { name: "Change scene" }).click();
    // The scene control points at the chooser: with no cover, its first tile.
    await page.waitForFunction(() => document.activeElement?.closest(".scene-chooser") !== null);
    const scenes = panel.getByRole("list", { name: "Base scenes" });
    assert.deepEqual(await scenes.locator(".picker-label").allTextContents(), [
      "Greenhouse",
      "Neon city",
      "Tatami",
      "Snowy cabin",
      "Seaside hut",
      "Space deck",
      "Sky café",
      "NYC high-rise",
      "Spellcraft hall",
      "Flagship deck",
    ]);
    await scenes.getByRole("button", { name: "Use Tatami" }).click();
    await scenes.locator(".picker-tile--in-use", { hasText: "Tatami" }).waitFor();
    assert.match(await panel.locator(".profile-hero-picture").getAttribute("src"), /tatami/);
    await saveBar(page).getByRole("button", { name: "Save profile" }).click();
    await panel.getByText("Saved.").waitFor();
    assert.equal((await rpcOk(client, "get_me"))[0].cover_theme, "tatami");
    await saveScreen(panel.locator(".scene-chooser").locator(".."), "profile/cover-tatami");

    await panel.getByRole("button", { name: "Change scene" }).click();
    await page.waitForFunction(() => document.activeElement?.textContent?.includes("Tatami"));
    await panel.getByRole("button", { name: "Use my room's scene" }).click();
    await panel.getByRole("button", { name: "Use my room's scene" }).waitFor({ state: "detached" });
    await saveBar(page).getByRole("button", { name: "Save profile" }).click();
    await panel.getByText("Saved.").waitFor();
    assert.equal((await rpcOk(client, "get_me"))[0].cover_theme, null);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it("puts Maya's Room 1 up in the Greenhouse for Dana", async () => {
    const { context, errors, panel } = await open(MAYA);
    await loaded(panel);
    const rooms = panel.getByRole("list", { name: "Your rooms" });
    await rooms.getByText("Room 1").waitFor();
    await rooms.getByText("60 gems").waitFor();
    await rooms.getByRole("button", { name: "Use Room 1" }).click();
    await rooms.locator(".picker-tile--in-use", { hasText: "Room 1" }).waitFor();
    await saveScreen(panel.locator(".scene-chooser"), "profile/your-rooms");
    const { client: dana } = await signInAs(app.backend, DANA.email);
    const art = await rpcOk(dana, "get_room_art", { p_room: ROOM });
    assert.equal((Array.isArray(art) ? art[0] : art)?.id, MAYAS_ART);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it("switches to the photo character and back on Your characters", async () => {
    const { context, client, errors, panel } = await open(DANA);
    await loaded(panel);
    const tiles = panel.getByRole("list", { name: "Your characters" });
    await tiles.locator(".picker-tile--in-use", { hasText: "Base character" }).waitFor();
    await tiles.getByRole("button", { name: "Use Photo character" }).click();
    await tiles.locator(".picker-tile--in-use", { hasText: "Photo character" }).waitFor();
    await tiles.getByRole("button", { name: "Use Base character" }).waitFor();
    assert.equal((await rpcOk(client, "get_looks_custom", { p_user_ids: [DANA.id] }))[0].character_kind, "photo");
    await saveScreen(panel.locator(".characters-card"), "profile/characters-photo");
    await tiles.getByRole("button", { name: "Use Base character" }).click();
    await tiles.locator(".picker-tile--in-use", { hasText: "Base character" }).waitFor();
    assert.equal((await rpcOk(client, "get_looks_custom", { p_user_ids: [DANA.id] }))[0].character_kind, "look");

    // The figure in the hero points at the card.
    await panel.getByRole("button", { name: "Edit your character" }).click();
    await panel.locator(".characters-card[data-lit]").waitFor();
    await panel.locator(".characters-card[data-lit]").waitFor({ state: "detached" });
    assert.deepEqual(errors, []);
    await context.close();
  });

  it("lets Noor, with only an avatar, save a builder look from the note, shown on the room page too", async () => {
    const { page, context, client, errors, panel } = await open(NOOR);
    await loaded(panel);
    await seatInRoom(page, client);
    const mine = page.locator(`.scene-person[data-user="${NOOR.id}"] img`).first();
    await mine.waitFor({ timeout: 20_000 });
    const before = await mine.getAttribute("src");
    await panel.getByText("Your built character").waitFor();
    const calls = countCalls(page, ["set_build", "set_look"]);
    await panel.getByRole("button", { name: "Edit base" }).click();
    const editor = page.getByRole("dialog", { name: "Edit character" });
    await editor
      .getByText("This is your character now. Pick options below to replace it, or make a new one from a photo.")
      .waitFor();
    await editor.getByRole("img", { name: "Your character at a desk" }).waitFor();
    await saveScreen(editor, "profile/editor-avatar-note");
    // A skin not yet chosen: a change whatever the avatar's look.
    await editor.getByRole("group", { name: /^Skin/ }).locator('button[aria-pressed="false"]').first().click();
    await editor.getByText("This is your character now.", { exact: false }).waitFor({ state: "detached" });
    await editor.getByRole("button", { name: "Cancel" }).waitFor();
    await editor.getByRole("button", { name: "Save" }).click();
    await editor.waitFor({ state: "detached" });
    assert.deepEqual(calls, { set_build: 1, set_look: 0 });
    const [stored] = await rpcOk(client, "get_looks", { p_user_ids: [NOOR.id] });
    assert.match(stored.build_style, /^[mf]-/);
    await panel.getByText(/^(Woman|Man) · .* skin/).waitFor();
    await page.waitForFunction(
      ([id, old]) => document.querySelector(`.scene-person[data-user="${id}"] img`)?.getAttribute("src") !== old,
      [NOOR.id, before],
    );
    await saveScreen(page, "profile/look-saved-both");
    assert.deepEqual(errors, []);
    await context.close();
  });

  it("closes the editor without a change and without a call", async () => {
    const { page, context, errors, panel } = await open(MAYA);
    await loaded(panel);
    const calls = countCalls(page, ["set_build", "set_look"]);
    await panel.getByText("Woman · Ponytail hair · Black · Tan skin").waitFor();
    await panel.getByRole("button", { name: "Edit base" }).click();
    const editor = page.getByRole("dialog", { name: "Edit character" });
    await editor.getByRole("img", { name: "Your character at a desk" }).waitFor();
    assert.equal(await editor.getByText("This is your character now.", { exact: false }).count(), 0);
    assert.equal(await editor.getByRole("button", { name: "Cancel" }).count(), 0);
    await saveScreen(editor, "profile/editor");
    await editor.getByRole("button", { name: "Done" }).click();
    await editor.waitFor({ state: "detached" });
    assert.deepEqual(calls, { set_build: 0, set_look: 0 });
    assert.deepEqual(errors, []);
    await context.close();
  });

  it("shows the makers' costs and opens the character maker from its buttons", async () => {
    const { page, context, errors, panel } = await open(DANA);
    await loaded(panel);
    const make = panel.getByRole("list", { name: "Your characters" }).getByRole("button", { name: /^Make from a photo/ });
    await make.getByText("100 gems").waitFor();
    await make.click();
    const maker = page.getByRole("dialog").filter({ hasText: "Make your character from a photo" });
    await maker.waitFor();
    await page.keyboard.press("Escape");
    await maker.waitFor({ state: "detached" });

    await panel.getByRole("button", { name: "Edit base" }).click();
    const editor = page.getByRole("dialog", { name: "Edit character" });
    await editor.getByRole("button", { name: /^Make from a photo/ }).getByText("100 gems").waitFor();
    await editor.getByRole("button", { name: /^Make from a photo/ }).click();
    await editor.waitFor({ state: "detached" });
    await maker.waitFor();
    await page.keyboard.press("Escape");
    await maker.waitFor({ state: "detached" });

    await panel.getByRole("list", { name: "Your rooms" }).getByText("60 gems").waitFor();
    await panel.getByRole("button", { name: "Change", exact: true }).click();
    const picker = page.getByRole("dialog", { name: "Pick your pet" });
    await picker.getByRole("button", { name: /^Make a pet from a photo/ }).getByText("80 gems").waitFor();
    assert.deepEqual(errors, []);
    await context.close();
  });

  it("opens the pet picker from the pet prompt's Pick a pet, on a panel mounted after the request", async () => {
    const { page, context, errors } = await open(MAYA, { query: "?panel=later" });
    await page.getByRole("button", { name: "Pick a pet" }).click();
    await page.getByRole("dialog", { name: "Pick your pet" }).waitFor();
    await saveScreen(page, "profile/pick-a-pet");
    assert.deepEqual(errors, []);
    await context.close();
  });
});
