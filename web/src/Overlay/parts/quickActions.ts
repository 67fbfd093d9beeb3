// The overlay's own parts of its quick actions: its request ids and the poke
// decision. The cheer, tap and reply machines are shared with the panel
// (shared/quickActions).

import { requestIdMaker } from "../../shared/snapshot";

/** Request ids of this window's quick actions: "ov-{ms}-{n}". */
export const nextRequestId = requestIdMaker("ov");

// ---- poke --------------------------------------------------------------

export type PokeDecision = { send: true; toast: string } | { send: false; toast: string };

export function pokeDecision(name: string, readyAt: number | undefined, now: number): PokeDecision {
  if (readyAt !== undefined && readyAt > now) {
    return { send: false, toast: `You can poke ${name} again in ${Math.ceil((readyAt - now) / 1000)}s` };
  }
  return { send: true, toast: `You poked ${name}` };
}
