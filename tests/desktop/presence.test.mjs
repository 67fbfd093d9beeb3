// The presence observers against mock logind and screen-saver services
// (python3-dbusmock) on private system and session buses that this test
// starts, so the signals come from the owners of the real service names.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { probeStream, run } from "./lib/probe.mjs";

const children = [];
let dir;
let env;
let watcher;

async function startBus(name) {
  const address = `unix:path=${path.join(dir, name)}`;
  children.push(spawn("dbus-daemon", ["--session", "--nofork", "--nopidfile", `--address=${address}`], { stdio: "ignore" }));
  for (let i = 0; i < 100; i++) {
    try {
      await run("gdbus", ["call", "--address", address, "--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.GetId"]);
      return address;
    } catch {
      await sleep(50);
    }
  }
  throw new Error(`bus ${name} did not start`);
}

async function until(check, what, timeout = 5000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (await check()) return;
    await sleep(50);
  }
  throw new Error(`timed out waiting for ${what}; probe said: ${watcher?.stderr()}`);
}

// Emits a signal from the mock that owns the service name.
const emit = (bus, dest, object, iface, member, value) =>
  run("gdbus", ["call", `--${bus}`, "--dest", dest, "--object-path", object, "--method",
    "org.freedesktop.DBus.Mock.EmitSignal", iface, member, "b", `[<${value}>]`], { env });
const sleepSignal = (going) =>
  emit("system", "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", going);
const saverSignal = (active) =>
  emit("session", "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", active);

const events = () => watcher.lines.map((l) => `${l.to} ${l.event} ${JSON.stringify(l.payload)}`);

describe("presence observers on D-Bus", () => {
  before(async () => {
    dir = mkdtempSync(path.join(tmpdir(), "rdz-presence-"));
    const system = await startBus("system");
    const session = await startBus("session");
    env = { ...process.env, DBUS_SYSTEM_BUS_ADDRESS: system, DBUS_SESSION_BUS_ADDRESS: session };
    children.push(spawn("/usr/bin/python3", ["-m", "dbusmock", "--system", "--template", "logind"], { env, stdio: "ignore" }));
    children.push(spawn("/usr/bin/python3", ["-m", "dbusmock", "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
      "org.freedesktop.ScreenSaver"], { env, stdio: "ignore" }));
    const owned = async (bus, name) => {
      try {
        const { stdout } = await run("gdbus", ["call", `--${bus}`, "--dest", "org.freedesktop.DBus", "--object-path",
          "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner", name], { env });
        return stdout.includes("true");
      } catch {
        return false;
      }
    };
    await until(() => owned("system", "org.freedesktop.login1"), "the logind mock");
    await until(() => owned("session", "org.freedesktop.ScreenSaver"), "the screen-saver mock");
    watcher = probeStream(["presence"], { env });
    children.push(watcher.child);
  });
  after(() => {
    for (const c of children.reverse()) c.kill();
    if (dir) rmSync(dir, { recursive: true, force: true });
  });

  test("sleep and wake from logind, lock and unlock from the screen saver, one event per episode", async () => {
    // The probe subscribes asynchronously; repeated away signals are
    // swallowed, so keep sending until the first one lands.
    await until(async () => {
      await sleepSignal(true);
      return watcher.lines.length > 0;
    }, "system-away");
    await sleepSignal(true);
    await saverSignal(true); // still away: swallowed
    await sleepSignal(false);
    await until(() => watcher.lines.length >= 2, "system-back");
    await saverSignal(false); // already back: swallowed
    await saverSignal(true);
    await until(() => watcher.lines.length >= 3, "system-away locked");
    await saverSignal(false);
    await until(() => watcher.lines.length >= 4, "system-back unlocked");
    await sleep(300);
    assert.deepEqual(events(), [
      'all system-away {"reason":"sleep"}',
      'all system-back {"reason":"wake"}',
      'all system-away {"reason":"locked"}',
      'all system-back {"reason":"unlocked"}',
    ]);
  });

  test("a look-alike signal from a client that does not own the service name is ignored", async () => {
    const before = watcher.lines.length;
    await run("gdbus", ["emit", "--session", "--object-path", "/org/freedesktop/ScreenSaver", "--signal",
      "org.freedesktop.ScreenSaver.ActiveChanged", "true"], { env });
    await run("gdbus", ["emit", "--system", "--object-path", "/org/freedesktop/login1", "--signal",
      "org.freedesktop.login1.Manager.PrepareForSleep", "true"], { env });
    await sleep(500);
    assert.equal(watcher.lines.length, before, `unexpected: ${JSON.stringify(watcher.lines.slice(before))}`);
    // The genuine one still gets through.
    await saverSignal(true);
    await until(() => watcher.lines.length > before, "system-away from the real owner");
    assert.deepEqual(events().at(-1), 'all system-away {"reason":"locked"}');
  });
});
