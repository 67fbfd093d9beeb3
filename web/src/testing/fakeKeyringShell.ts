// A stand-in for the shell's injected internals with an in-memory keyring,
// for tests of code that keeps secrets through the keyring commands.

import type { ShellInternals } from "../platform/internals";

export interface FakeKeyringShell {
  internals: ShellInternals;
  /** What the keyring holds, by key. Shared across page reloads in a test. */
  keyring: Map<string, string>;
  /** Every command called, in order. */
  calls: { command: string; args: Record<string, unknown> }[];
  /** Makes the next call of a command reject with this text. */
  failNext(command: string, text: string): void;
  install(): void;
  uninstall(): void;
}

export function fakeKeyringShell(keyring = new Map<string, string>()): FakeKeyringShell {
  const calls: FakeKeyringShell["calls"] = [];
  const failures = new Map<string, string[]>();
  const internals: ShellInternals = {
    label: "main",
    async invoke(command, args = {}) {
      calls.push({ command, args });
      const failure = failures.get(command)?.shift();
      if (failure !== undefined) throw failure;
      const key = String(args.key);
      switch (command) {
        case "secure_get":
          return keyring.get(key) ?? null;
        case "secure_set":
          keyring.set(key, String(args.value));
          return null;
        case "secure_remove":
          keyring.delete(key);
          return null;
        default:
          throw `unknown command ${command}`;
      }
    },
    channel: () => 0,
    dropChannel: () => {},
    listen: async () => () => {},
    emit: async () => {},
    emitTo: async () => {},
  };
  return {
    internals,
    keyring,
    calls,
    failNext(command, text) {
      failures.set(command, [...(failures.get(command) ?? []), text]);
    },
    install() {
      window.__RDZ_INTERNALS__ = internals;
    },
    uninstall() {
      delete window.__RDZ_INTERNALS__;
    },
  };
}
