// Drives the test build of the real program through its control socket.
// Use inside scripts/with-desktop (it provides DISPLAY, D-Bus and a keyring).
import { spawn, execFileSync } from "node:child_process";
import { once } from "node:events";
import { mkdtempSync, existsSync } from "node:fs";
import net from "node:net";
import { tmpdir } from "node:os";
import path from "node:path";
import { after } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

const root = path.resolve(import.meta.dirname, "../../..");
export const binary = process.env.RDZ_TEST_BINARY ?? path.join(root, "build/dev/rarederuza-test");

// A program a failed test left behind must not keep the test file running:
// whatever still runs when the file's tests are over is ended.
// (Outside the test runner, as in the benchmarks, that is when the process exits.)
const running = new Set();
const endAll = () => {
  for (const child of running) child.kill("SIGKILL");
};
if (process.env.NODE_TEST_CONTEXT) after(endAll);
else process.on("exit", endAll);

export class Shell {
  static async start({ env = {}, args = [], program = binary } = {}) {
    const dir = mkdtempSync(path.join(tmpdir(), "rdz-shell-"));
    const socketPath = path.join(dir, "control.sock");
    const child = spawn(program, args, {
      env: { ...process.env, RDZ_TEST_CONTROL: socketPath, ...env },
      stdio: ["ignore", "pipe", "pipe"],
    });
    const shell = new Shell(child, socketPath);
    running.add(child);
    child.on("exit", () => running.delete(child));
    child.stdout.on("data", (d) => (shell.stdout += d));
    child.stderr.on("data", (d) => (shell.stderr += d));
    // A loaded machine can take a while to get a fresh program to its socket.
    for (let i = 0; i < 800 && !existsSync(socketPath); i++) {
      if (child.exitCode !== null) break;
      await sleep(25);
    }
    if (!existsSync(socketPath)) {
      child.kill("SIGKILL");
      throw new Error(`the program did not start: ${shell.stderr}`);
    }
    await shell.connect();
    return shell;
  }

  constructor(child, socketPath) {
    this.child = child;
    this.socketPath = socketPath;
    this.stdout = "";
    this.stderr = "";
    this.pending = [];
    this.buffer = "";
  }

  async connect({ timeout = 0 } = {}) {
    // After a restart the new process needs a moment to open its socket.
    const end = Date.now() + timeout;
    for (;;) {
      this.socket?.destroy();
      this.socket = net.createConnection(this.socketPath);
      try {
        await once(this.socket, "connect");
        break;
      } catch (error) {
        if (Date.now() >= end) throw error;
        await sleep(100);
      }
    }
    this.pending = [];
    this.buffer = "";
    const socket = this.socket;
    socket.setEncoding("utf8");
    socket.on("data", (chunk) => {
      this.buffer += chunk;
      let nl;
      while ((nl = this.buffer.indexOf("\n")) >= 0) {
        const line = this.buffer.slice(0, nl);
        this.buffer = this.buffer.slice(nl + 1);
        this.pending.shift()?.answer(JSON.parse(line));
      }
    });
    // A program that goes away (a restart, a crash) fails what waits on it
    // instead of leaving a write to a closed socket unhandled.
    // Not events.once: it rejects on the socket's error (a reset as the
    // program replaces itself), and the close follows that error anyway.
    this.closed = new Promise((resolve) => socket.once("close", resolve)).then(() => {
      if (this.socket !== socket) return;
      for (const request of this.pending.splice(0)) request.fail(new Error("the program closed its control socket"));
    });
    socket.on("error", () => {});
  }

  request(message, { timeout = 15000 } = {}) {
    return new Promise((resolve, reject) => {
      // Answers come back in order, so a late one still takes its own slot.
      if (this.socket.destroyed) return reject(new Error("the program closed its control socket"));
      const timer = setTimeout(() => reject(new Error(`no answer to ${JSON.stringify(message)}`)), timeout);
      const fail = (error) => {
        clearTimeout(timer);
        reject(error);
      };
      const answer = (reply) => {
        clearTimeout(timer);
        if (reply.ok) resolve(reply.value);
        else reject(new Error(reply.error));
      };
      this.pending.push({ answer, fail });
      this.socket.write(JSON.stringify(message) + "\n");
    });
  }

  /** Runs the body of an async function in a window's page and returns its result. */
  eval(window, script) {
    return this.request({ op: "eval", window, script });
  }

  /** Waits until a script returns a truthy value in a window. */
  async waitFor(window, script, { timeout = 10000, interval = 50 } = {}) {
    const end = Date.now() + timeout;
    let last;
    while (Date.now() < end) {
      try {
        last = await this.eval(window, script);
        if (last) return last;
      } catch (e) {
        last = e;
        // A program that replaced itself answers on a new socket: reach it there.
        if (this.socket.destroyed) await this.connect({ timeout: interval }).catch(() => {});
      }
      await sleep(interval);
    }
    throw new Error(`timed out waiting in ${window} for ${script} (last: ${last})`);
  }

  windows() {
    return this.request({ op: "windows" });
  }

  async xid(label) {
    const list = await this.windows();
    return list.find((w) => w.label === label)?.xid;
  }

  /** Reads an X property of a window with xprop. */
  xprop(xid, ...props) {
    return execFileSync("xprop", ["-id", String(xid), ...props], { encoding: "utf8" });
  }

  async stop() {
    if (this.child.exitCode !== null) return this.child.exitCode;
    const exited = once(this.child, "exit");
    try {
      await this.request({ op: "quit" }, { timeout: 2000 });
    } catch {}
    const timer = setTimeout(() => this.child.kill("SIGKILL"), 3000);
    await exited;
    clearTimeout(timer);
    this.socket?.destroy();
    return this.child.exitCode;
  }
}

// The program's stderr line when a quit had to wait out the main window's sign-off.
export const SIGN_OFF_MISSED = "quit: the main window did not sign off in time";
