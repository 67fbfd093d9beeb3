// Desktop notifications from a page, against a mock notification server
// (python3-dbusmock's notification_daemon template) on a private session bus
// that this test starts, so what the server received can be read back.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { NotifyBus } from "./lib/notifyServer.mjs";
import { Shell } from "./lib/shell.mjs";

let dir;
let notify;
let shell;

const notifyCalls = async () => (await notify.calls()).map((call) => call.slice(0, 3));
const startServer = (capabilities) => notify.startServer(capabilities);
const stopServer = () => notify.stopServer();

const page = (script) =>
  shell.eval("main", `const i = window.__RDZ_INTERNALS__;
    const fail = async (p) => { try { return await p; } catch (e) { return "error: " + String(e); } };
    ${script}`);

describe("desktop notifications over D-Bus", () => {
  before(async () => {
    dir = mkdtempSync(path.join(tmpdir(), "rdz-notify-"));
    notify = new NotifyBus(dir);
    shell = await Shell.start({ env: { DBUS_SESSION_BUS_ADDRESS: await notify.start() } });
    await shell.waitFor("main", "return !!window.__RDZ_INTERNALS__");
  });
  after(async () => {
    await shell?.stop();
    await notify?.stop();
    if (dir) rmSync(dir, { recursive: true, force: true });
  });

  test("without a server nothing is granted and notify fails", async () => {
    const answer = await page(`return [await i.invoke("plugin:notification|is_permission_granted", {}),
      await i.invoke("plugin:notification|request_permission", {}),
      await fail(i.invoke("plugin:notification|notify", { title: "t", body: "b" }))];`);
    assert.equal(answer[0], false);
    assert.equal(answer[1], "denied");
    assert.match(answer[2], /^error: .*no notification server/);
  });

  test("a page's notification reaches the server with other people's markup escaped", async () => {
    await startServer();
    const body = `${"x".repeat(120)} <a href="https://evil.example">Tom & Jerry</a>`.slice(0, 139) + "…";
    const answer = await page(`return [await i.invoke("plugin:notification|is_permission_granted", {}),
      await i.invoke("plugin:notification|permission_state", {}),
      await i.invoke("plugin:notification|notify", { title: "Zoë <b>mentioned</b> you", body: ${JSON.stringify(body)} }),
      typeof Notification === "undefined" ? "none" : Notification.permission];`);
    assert.deepEqual(answer.slice(0, 3), [true, "granted", null]);
    // The page's helper asks the shell unless the page itself has been refused.
    assert.notEqual(answer[3], "denied");
    const escaped = body.replaceAll("&", "&amp;").replaceAll("<", "&lt;").replaceAll(">", "&gt;");
    assert.deepEqual(await notifyCalls(), [["Rarederuza", "Zoë <b>mentioned</b> you", escaped]]);
    await stopServer();
  });

  test("a server without body markup gets the text as it stands", async () => {
    await startServer("body actions");
    await page(`return await i.invoke("plugin:notification|notify", { title: "Al", body: "a < b & c" });`);
    assert.deepEqual(await notifyCalls(), [["Rarederuza", "Al", "a < b & c"]]);
    await stopServer();
  });

  test("other windows may not raise notifications", async () => {
    await startServer();
    const answer = await shell.eval("overlay", `try {
        await window.__RDZ_INTERNALS__.invoke("plugin:notification|notify", { title: "t", body: "b" });
        return "sent";
      } catch (e) { return String(e); }`);
    assert.match(answer, /permission denied/);
    assert.deepEqual(await notifyCalls(), []);
    await stopServer();
  });
});
