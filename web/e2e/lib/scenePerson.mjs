// A seeded person on the scene harness: their main tab (the room place) and
// their tray panel in a second tab of one browser context, so the two share
// a page bus. The signed-in session is handed over in local storage, where a
// plain browser keeps it.

import { signInAs } from "./backend.mjs";

/**
 * Resolves with {client, userId, context, main, panel, errors, plays}: `plays` collects the arguments of
 * every play the main tab sends. `prepare(client)` runs before the pages open.
 */
export async function openScenePerson(
  app,
  email,
  { viewport = { width: 1280, height: 760 }, reducedMotion = "reduce", prepare = async () => {} } = {},
) {
  const { client, session } = await signInAs(app.backend, email);
  await prepare(client);
  const context = await app.browser.newContext({ viewport, reducedMotion });
  const storageKey = `sb-${new URL(app.backend.url).hostname.split(".")[0]}-auth-token`;
  await context.addInitScript(
    ([key, value]) => {
      if (!localStorage.getItem(key)) localStorage.setItem(key, value);
    },
    [storageKey, JSON.stringify(session)],
  );
  const errors = [];
  const plays = [];
  const main = await context.newPage();
  main.on("pageerror", (error) => errors.push(error));
  main.on("request", (request) => {
    if (request.url().includes("/rest/v1/rpc/send_play")) plays.push(JSON.parse(request.postData() ?? "{}"));
  });
  await main.goto(`${app.server.url}/index.html`);
  await main.getByTestId("room-scene").waitFor({ timeout: 20_000 });
  const panel = await context.newPage();
  panel.on("pageerror", (error) => errors.push(error));
  await panel.goto(`${app.server.url}/index.html?window=panel`);
  return { client, userId: session.user.id, context, main, panel, errors, plays };
}
