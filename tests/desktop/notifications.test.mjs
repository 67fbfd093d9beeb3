// Desktop notifications from a page, against a mock notification server
// (python3-dbusmock's notification_daemon template) on a private session bus
// that this test starts, so what the server received can be read back.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { run } from "./lib/probe.mjs";
import { Shell } from "./lib/shell.mjs";

const NAME = "org.freedesktop.Notifications";
const OBJECT = "/org/freedesktop/Notifications";

let dir;
let bus;
let daemon;
let shell;
const children = [];

async function startBus() {
  const address = `unix:path=${path.join(dir, "session")}`;
  children.push(spawn("dbus-daemon", ["--session", "--nofork", "--nopidfile", `--address=${address}`], { stdio: "ignore" }));
  for (let i = 0; i < 100; i++) {
    try {
      await run("gdbus", ["call", "--address", address, "--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.GetId"]);
      return address;
    } catch {
      await sleep(50);
    }
  }
  throw new Error("the session bus did not start");
}

const env = () => ({ ...process.env, DBUS_SESSION_BUS_ADDRESS: bus });

async function startServer(capabilities) {
  const args = ["-m", "dbusmock", "--template", "notification_daemon"];
  if (capabilities) args.push("--parameters", JSON.stringify({ capabilities }));
  daemon = spawn("/usr/bin/python3", args, { env: env(), stdio: "ignore" });
  for (let i = 0; i < 100; i++) {
    try {
      await run("gdbus", ["call", "--session", "--dest", NAME, "--object-path", OBJECT, "--method", `${NAME}.GetCapabilities`], { env: env() });
      return;
    } catch {
      await sleep(50);
    }
  }
  throw new Error("the mock notification server did not start");
}

async function stopServer() {
  if (!daemon) return;
  const gone = new Promise((resolve) => daemon.once("exit", resolve));
  daemon.kill("SIGTERM");
  await gone;
  daemon = null;
}

// The Notify calls the mock received, as [app, summary, body].
async function notifyCalls() {
  const script = `
import dbus, json
mock = dbus.Interface(dbus.SessionBus().get_object("${NAME}", "${OBJECT}"), "org.freedesktop.DBus.Mock")
print(json.dumps([[str(a[0]), str(a[3]), str(a[4])] for (_, m, a) in mock.GetCalls() if m == "Notify"]))`;
  const { stdout } = await run("/usr/bin/python3", ["-c", script], { env: env() });
  return JSON.parse(stdout);
}

const page = (script) =>
  shell.eval("main", `const i = window.__RDZ_INTERNALS__;
    const fail = async (p) => { try { return await p; } catch (e) { return "error: " + String(e); } };
    ${script}`);

describe("desktop notifications over D-Bus", () => {
  before(async () => {
    dir = mkdtempSync(path.join(tmpdir(), "rdz-notify-"));
    bus = await startBus();
    shell = await Shell.start({ env: { DBUS_SESSION_BUS_ADDRESS: bus } });
    await shell.waitFor("main", "return !!window.__RDZ_INTERNALS__");
  });
  after(async () => {
    await shell?.stop();
    await stopServer();
    for (const child of children) child.kill("SIGTERM");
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
