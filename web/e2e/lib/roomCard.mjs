// Shared steps of the browser tests that work a room through its settings
// card: a person signed in by e-mail code in a time zone of their own, their
// room opened from the rail, and the card opened from the room's actions menu.

import { leaveWelcome, signInWithCode, waitForSnapshot } from "./localApp.mjs";

/** A main window in its own browser context and zone, signed in as `email` (the app from startLocalApp). */
export async function signedInPage(app, email, timezoneId) {
  const context = await app.newContext({ timezoneId, viewport: { width: 1280, height: 860 }, reducedMotion: "reduce" });
  const { page } = await app.openMain(context);
  await leaveWelcome(page);
  await signInWithCode(page, app.control, email);
  await page.getByTestId("app-frame").waitFor();
  return page;
}

/** Opens the room page of the current room, named `name`, from the rail. */
export async function openRoom(page, roomId, name) {
  await waitForSnapshot(page, (s, id) => s.room?.id === id, roomId);
  await page
    .getByRole("navigation", { name: "Rarederuza" })
    .getByRole("button", { name: new RegExp(`^${name}`) })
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

/** Opens the settings card of the room named `name`; `waiting` is the request count the menu's entry shows first. */
export async function openRoomSettings(page, name, waiting = null) {
  await page.getByRole("button", { name: "Room actions" }).click();
  if (waiting) await page.getByRole("menu").getByText(`${waiting} want to join`).waitFor();
  await page.getByRole("menuitem", { name: /^Room settings/ }).click();
  const card = page.getByRole("dialog", { name: `${name} settings` });
  await card.getByText("Loading...").waitFor({ state: "detached" });
  return card;
}
