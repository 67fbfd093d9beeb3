// Sign-in through the system browser. The shell listens on a loopback port,
// the browser comes back there with a code, and the shell hands the code to
// this page as "qm://oauth-callback". The state value ties the callback to
// this attempt; the shell refuses a callback that does not carry it.

import { NATIVE_EVENTS } from "../../platform/ipc";
import { listenEvent, type Unlisten } from "../../shared/bridge";
import { shell } from "../../shared/shell";

export const OAUTH_CALLBACK_EVENT = NATIVE_EVENTS.oauth_callback;

export const HANDOFF_TEXTS = {
  cannotStart: "Could not start sign-in. Close other copies of Rarederuza and try again.",
  cannotOpen: "Could not open your browser. Try again.",
  timedOut: "Sign-in took too long. Try again.",
  cancelled: "Sign-in was cancelled.",
  didNotFinish: "Sign-in did not finish. Try again.",
} as const;

/** The user (or the engine on the user's behalf) stopped the hand-off. */
export class SignInCancelled extends Error {
  override readonly name = "SignInCancelled";
  constructor() {
    super(HANDOFF_TEXTS.cancelled);
  }
}

/** What the hand-off needs of the shell. */
export interface HandoffNative {
  oauthListen(state: string): Promise<unknown>;
  /** False when the browser could not be asked. */
  open(url: string): Promise<boolean>;
  oauthCancel(): Promise<void>;
  oauthFinish(ok: boolean, message: string): Promise<void>;
  listen(event: typeof OAUTH_CALLBACK_EVENT, handler: (payload: unknown) => void): Promise<Unlisten | null>;
}

export const shellHandoffNative: HandoffNative = {
  oauthListen: shell.oauthListen,
  open: shell.openLink,
  oauthCancel: shell.oauthCancel,
  oauthFinish: shell.oauthFinish,
  listen: listenEvent,
};

/** 32 random bytes as 64 lower-case hexadecimal characters. */
export function makeState(): string {
  const bytes = new Uint8Array(32);
  globalThis.crypto.getRandomValues(bytes);
  return Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
}

export function loopbackRedirect(port: number, state: string): string {
  return `http://127.0.0.1:${port}/callback?qm_state=${state}`;
}

interface Callback {
  code: string | null;
  error: string | null;
}

function callbackOf(payload: unknown): Callback {
  const record = payload && typeof payload === "object" ? (payload as Record<string, unknown>) : {};
  const text = (value: unknown) => (typeof value === "string" && value !== "" ? value : null);
  return { code: text(record.code), error: text(record.error) };
}

function waitFailure(error: string | null): Error {
  if (error === "timed_out") return new Error(HANDOFF_TEXTS.timedOut);
  if (error === "access_denied") return new Error(HANDOFF_TEXTS.cancelled);
  return new Error(HANDOFF_TEXTS.didNotFinish);
}

/**
 * One hand-off at a time per facade. `run` takes the provider's address
 * maker (redirect address -> provider address) and the exchange of the code,
 * and settles with the exchange's answer.
 */
export class OAuthHandoff {
  private current: { cancel: () => void } | null = null;

  constructor(private readonly native: HandoffNative = shellHandoffNative) {}

  async run<T>(
    providerUrl: (redirectTo: string) => Promise<string>,
    exchange: (code: string) => Promise<T>,
  ): Promise<T> {
    const state = makeState();
    let unlisten: Unlisten | null = null;
    const self = { cancel: () => {} };
    try {
      const reply = (await this.native.oauthListen(state)) as { port?: unknown } | null;
      const port = reply && typeof reply.port === "number" ? reply.port : null;
      if (port === null) throw new Error(HANDOFF_TEXTS.cannotStart);

      let settle!: (outcome: Callback | SignInCancelled) => void;
      const waited = new Promise<Callback | SignInCancelled>((resolve) => (settle = resolve));
      self.cancel = () => settle(new SignInCancelled());
      this.current = self;

      unlisten = await this.native.listen(OAUTH_CALLBACK_EVENT, (payload) => settle(callbackOf(payload)));
      const url = await providerUrl(loopbackRedirect(port, state));
      if (!(await this.native.open(url))) throw new Error(HANDOFF_TEXTS.cannotOpen);

      const outcome = await waited;
      if (outcome instanceof SignInCancelled) throw outcome;
      if (!outcome.code) throw waitFailure(outcome.error);
      return await exchange(outcome.code);
    } catch (failure) {
      await this.native.oauthCancel();
      throw failure;
    } finally {
      unlisten?.();
      if (this.current === self) this.current = null;
    }
  }

  /** Ends the waiting hand-off with `SignInCancelled`; nothing when none waits. */
  cancel(): void {
    this.current?.cancel();
  }
}
