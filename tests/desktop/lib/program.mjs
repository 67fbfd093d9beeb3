// The program under test beside a local backend of its own. Each test file
// (or describe block) gets a freshly seeded backend, so what one file changes
// in the seeded rooms and people never reaches another, and a keyring with no
// session, so the program starts signed out. One close() ends it all.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";

import { KEYRING, secretTool, signInWithCode, startBackend } from "./backend.mjs";
import { Shell } from "./shell.mjs";

export class ProgramWithBackend {
  /** The backend's child process. */
  backend = null;
  /** The program's own XDG_DATA_HOME, when one was asked for. */
  dataHome = null;
  /** The running program (a Shell), once started. */
  shell = null;
  #start = {};
  #alongside = [];

  /** Starts the program; with a data folder, XDG_DATA_HOME points at it. */
  async start({ env = {}, args = [] } = {}) {
    this.#start = { env: { ...(this.dataHome && { XDG_DATA_HOME: this.dataHome }), ...env }, args };
    this.shell = await Shell.start(this.#start);
    return this.shell;
  }

  /** Quits the program and starts it again as it was first started, with the same data folder and keyring. */
  async restart() {
    await this.shell.stop();
    this.shell = await Shell.start(this.#start);
    return this.shell;
  }

  /** Something that serves the program (a notification bus): stopped right after the program quits. */
  alongside(thing) {
    this.#alongside.push(thing);
    return thing;
  }

  /** Quits the program, stops what ran beside it and the backend, clears the keyring's session and removes the data folder. */
  async close() {
    await this.shell?.stop();
    for (const thing of this.#alongside.splice(0)) await thing.stop();
    this.backend?.kill("SIGTERM");
    await secretTool("clear", ...KEYRING);
    if (this.dataHome) rmSync(this.dataHome, { recursive: true, force: true });
  }
}

/**
 * Starts a seeded backend, runs `seed` against it (rows, settings), clears the
 * keyring's session and, given `dataHome` (a name prefix), makes a data folder
 * for the program; the program itself waits for start().
 */
export function backendForProgram({ seed, dataHome } = {}) {
  const world = new ProgramWithBackend();
  return settingUp(world, async () => {
    world.backend = await startBackend();
    await seed?.();
    await secretTool("clear", ...KEYRING);
    if (dataHome) world.dataHome = mkdtempSync(path.join(tmpdir(), dataHome));
  });
}

/** backendForProgram, then the program started with `env` and `args`. */
export async function programWithBackend({ seed, dataHome, env, args } = {}) {
  const world = await backendForProgram({ seed, dataHome });
  return settingUp(world, () => world.start({ env, args }));
}

/** programWithBackend, then signed in with an e-mail code as `email` (the demo user unless named). */
export async function signedInProgram({ email, ...options } = {}) {
  const world = await programWithBackend(options);
  return settingUp(world, () => signInWithCode(world.shell, email));
}

// A set-up that fails part-way ends what it had started, so nothing is left
// running for the next file (its after hook never saw the world).
async function settingUp(world, step) {
  try {
    await step();
    return world;
  } catch (error) {
    await world.close().catch(() => {});
    throw error;
  }
}
