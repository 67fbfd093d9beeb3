// A private session bus with a mock notification server on it
// (python3-dbusmock's notification_daemon template), so a test reads back
// what the program sent and plays the user's clicks.
import { spawn } from "node:child_process";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

import { run } from "./probe.mjs";

const NAME = "org.freedesktop.Notifications";
const OBJECT = "/org/freedesktop/Notifications";

export class NotifyBus {
  constructor(dir) {
    this.dir = dir;
    this.address = null;
    this.daemon = null;
    this.children = [];
  }

  env() {
    return { ...process.env, DBUS_SESSION_BUS_ADDRESS: this.address };
  }

  /**
   * A bus of its own, or (with `shared`) the desktop's session bus, where the
   * keyring the program signs in with also lives.
   */
  async start({ shared = false } = {}) {
    if (shared) {
      this.address = process.env.DBUS_SESSION_BUS_ADDRESS;
      return this.address;
    }
    this.address = `unix:path=${path.join(this.dir, "session")}`;
    this.children.push(
      spawn("dbus-daemon", ["--session", "--nofork", "--nopidfile", `--address=${this.address}`], { stdio: "ignore" }),
    );
    for (let i = 0; i < 100; i++) {
      try {
        await run("gdbus", ["call", "--address", this.address, "--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.GetId"]);
        return this.address;
      } catch {
        await sleep(50);
      }
    }
    throw new Error("the session bus did not start");
  }

  async startServer(capabilities) {
    const args = ["-m", "dbusmock", "--template", "notification_daemon"];
    if (capabilities) args.push("--parameters", JSON.stringify({ capabilities }));
    this.daemon = spawn("/usr/bin/python3", args, { env: this.env(), stdio: "ignore" });
    for (let i = 0; i < 100; i++) {
      try {
        await run("gdbus", ["call", "--session", "--dest", NAME, "--object-path", OBJECT, "--method", `${NAME}.GetCapabilities`], { env: this.env() });
        return;
      } catch {
        await sleep(50);
      }
    }
    throw new Error("the mock notification server did not start");
  }

  async stopServer() {
    if (!this.daemon) return;
    const gone = new Promise((resolve) => this.daemon.once("exit", resolve));
    this.daemon.kill("SIGTERM");
    await gone;
    this.daemon = null;
  }

  async mock(body) {
    const script = `
import dbus, json
mock = dbus.Interface(dbus.SessionBus().get_object("${NAME}", "${OBJECT}"), "org.freedesktop.DBus.Mock")
${body}`;
    const { stdout } = await run("/usr/bin/python3", ["-c", script], { env: this.env() });
    return stdout;
  }

  /** The Notify calls the mock received, as [app, summary, body, actions], in order. */
  async calls() {
    return JSON.parse(
      await this.mock(
        `print(json.dumps([[str(a[0]), str(a[3]), str(a[4]), [str(x) for x in a[5]]] for (_, m, a) in mock.GetCalls() if m == "Notify"]))`,
      ),
    );
  }

  /** The user clicks the body of the notification the server numbered `id` (the first one is 1). */
  async invokeDefault(id) {
    await this.mock(`mock.EmitSignal("${NAME}", "ActionInvoked", "us", [dbus.UInt32(${id}), "default"])`);
  }

  async stop() {
    await this.stopServer();
    for (const child of this.children) child.kill("SIGTERM");
  }
}
