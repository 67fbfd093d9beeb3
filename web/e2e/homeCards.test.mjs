// The cowork-again prompt and the home cards in Chromium against the local
// backend: Dana and Sam both say yes after sitting together and become
// rarederuza, the invite link's Copy, and the pet prompt dismissed for one
// user only. Each main state is saved under build/screens/homecards/.

import assert from "node:assert/strict";
import { before, describe, it } from "node:test";
import { signInAs } from "./lib/backend.mjs";
import { harnessApp } from "./lib/harnessApp.mjs";
import { saveScreen } from "./lib/screens.mjs";

const app = harnessApp("homecards");
const DANA = "00000000-0000-4000-8000-000000000001";
const SAM = "00000000-0000-4000-8000-000000000004";
const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const INES = "00000000-0000-4000-8000-000000000005";
const MORNING_PAGES = "10000000-0000-4000-8000-000000000002";

const rpc = async (client, name, args) => {
  const { data, error } = await client.rpc(name, args);
  if (error) throw new Error(`${name}: ${error.message}`);
  return data;
};
const ago = (minutes) => new Date(Date.now() - minutes * 60_000).toISOString();
const storageKey = () => `sb-${new URL(app.backend.url).hostname.split(".")[0]}-auth-token`;

async function openPage(email, context) {
  const { client, session } = await signInAs(app.backend, email);
  context ??= await app.browser.newContext({
    viewport: { width: 520, height: 900 },
    reducedMotion: "reduce",
    permissions: ["clipboard-read", "clipboard-write"],
  });
  const page = await context.newPage();
  await page.goto(`${app.server.url}/index.html`);
  await page.evaluate(([key, value]) => localStorage.setItem(key, value), [storageKey(), JSON.stringify(session)]);
  await page.reload();
  await page.getByTestId("cards").waitFor({ timeout: 20_000 });
  return { client, page, context };
}

describe("the cowork-again prompt and the home cards", () => {
  before(async () => {
    await app.ready;
    // Dana and Sam sat in the Greenhouse together for close to two hours this morning, longer than with anyone else.
    const put = await app.backend.control("/rows", {
      table: "visits",
      rows: [
        { room_id: GREENHOUSE, user_id: DANA, status: "left", joined_at: ago(120), ended_at: ago(2) },
        { room_id: GREENHOUSE, user_id: SAM, status: "left", joined_at: ago(119), ended_at: ago(3) },
      ],
    });
    assert.equal(put.status, 200);
  });

  it("makes Dana and Sam rarederuza when both say yes, then greets Sam with an invite", async () => {
    const { client: sam } = await signInAs(app.backend, "sam@rarederuza.test");
    assert.equal(await rpc(sam, "answer_again", { p_answers: [{ ratee: DANA, answer: "yes" }] }), 0);

    const dana = await openPage("demo@rarederuza.test");
    const walk = dana.page.getByRole("region", { name: "Cowork again" });
    await walk.getByText("Would you cowork with Sam again?").waitFor({ timeout: 15_000 });
    // Named once the user's rooms are in.
    await walk.getByText("You were in The Greenhouse together for 1h 56m today.").waitFor({ timeout: 15_000 });
    await saveScreen(walk, "homecards/cowork-again", { margin: 8 });
    await walk.getByRole("button", { name: "Yes, cowork with Sam again" }).click();
    await walk.getByText("You said yes").waitFor();
    await walk.getByRole("checkbox", { name: "Helpful for Sam" }).check();
    await saveScreen(walk, "homecards/kudos", { margin: 8 });
    // Closing skips whoever else is left and sends the kudos chosen.
    await walk.getByRole("button", { name: "Close" }).click();
    await walk.waitFor({ state: "detached" });
    const [link] = await rpc(sam, "get_rarederuza");
    assert.equal(link.user_id, DANA);

    await dana.page.reload();
    const greeting = dana.page.getByRole("region", { name: "Rarederuza" });
    await greeting.getByText("You and Sam are rarederuza now").waitFor({ timeout: 15_000 });
    await greeting.getByRole("button", { name: "Invite Sam to The Greenhouse" }).click();
    await greeting.getByRole("button", { name: "Invited to The Greenhouse" }).waitFor();
    assert.equal(await greeting.getByRole("button", { name: "Invited to The Greenhouse" }).isDisabled(), true);
    await saveScreen(dana.page, "homecards/new-quillmoor");

    // Copy puts the whole link on the clipboard; the card shows it without its scheme.
    const invite = dana.page.getByRole("region", { name: "Invite a friend" });
    const shown = await invite.getByLabel("Invite link").textContent();
    assert.doesNotMatch(shown, /^https?:\/\/|\/$/);
    await invite.getByRole("button", { name: "Copy" }).click();
    await invite.getByText("Copied").waitFor();
    const copied = await dana.page.evaluate(() => navigator.clipboard.readText());
    assert.match(copied, /^https?:\/\//);
    assert.equal(copied.replace(/^https?:\/\//, "").replace(/\/+$/, ""), shown);
    await saveScreen(invite, "homecards/invite-copied", { margin: 8 });

    await greeting.getByRole("button", { name: "Done" }).click();
    await greeting.waitFor({ state: "detached" });
    assert.equal((await rpc(dana.client, "get_rarederuza")).find((q) => q.user_id === SAM).is_new, false);
    await dana.context.close();
  });

  it("keeps the pet prompt away after Not now for that user only", async () => {
    const leo = await openPage("leo@rarederuza.test");
    const prompt = leo.page.getByRole("region", { name: "Pick a desk buddy" });
    await prompt.waitFor({ timeout: 15_000 });
    await saveScreen(prompt, "homecards/pet-prompt", { margin: 8 });
    await prompt.getByRole("button", { name: "Not now" }).click();
    await prompt.waitFor({ state: "detached" });
    await leo.page.reload();
    await leo.page.getByRole("region", { name: "Invite a friend" }).waitFor({ timeout: 15_000 });
    assert.equal(await prompt.count(), 0);

    // Ines, at her desk in Morning Pages, signs in on the same machine: the prompt is still hers to see.
    await app.backend.control("/rows", {
      table: "visits",
      rows: [{ room_id: MORNING_PAGES, user_id: INES, status: "seated", pose: "working", joined_at: ago(5) }],
    });
    const ines = await openPage("ines@rarederuza.test", leo.context);
    await ines.page.getByRole("region", { name: "Pick a desk buddy" }).waitFor({ timeout: 15_000 });
    await leo.context.close();
  });
});
