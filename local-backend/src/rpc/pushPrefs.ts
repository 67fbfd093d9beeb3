import { raise } from "../pgerror.js";
import type { Backend } from "../context.js";
import type { Registry } from "./registry.js";

// A person's phone-push switches, quiet hours and whether others see their
// usual hours. Held per backend in memory like every other table; a person
// who never chose anything reads the service's defaults.

export const PUSH_KINDS = ["heads_up", "chat", "stuck", "celebrations", "mentions", "plans", "rarederuza", "joined"] as const;
type PushKind = (typeof PUSH_KINDS)[number];

type Prefs = Record<PushKind, boolean> & { quiet_on: boolean; quiet_start: string; quiet_end: string; share_usual_hours: boolean };

const CLOCK = /^([01]\d|2[0-3]):[0-5]\d$/;

function defaults(): Prefs {
  const prefs = Object.fromEntries(PUSH_KINDS.map((kind) => [kind, true])) as Record<PushKind, boolean>;
  return { ...prefs, quiet_on: false, quiet_start: "22:00:00", quiet_end: "08:00:00", share_usual_hours: true };
}

const byBackend = new WeakMap<Backend, Map<string, Prefs>>();

function prefsOf(b: Backend, uid: string): Prefs {
  let table = byBackend.get(b);
  if (!table) byBackend.set(b, (table = new Map()));
  let prefs = table.get(uid);
  if (!prefs) table.set(uid, (prefs = defaults()));
  return prefs;
}

export function registerPushPrefs(r: Registry): void {
  r.define("get_push_prefs", "", (call) => [{ ...prefsOf(call.b, call.uid) }]);

  r.define("set_push_pref", "p_kind, p_on", (call) => {
    const kind = call.requiredText("p_kind");
    const on = call.bool("p_on");
    if (!(PUSH_KINDS as readonly string[]).includes(kind)) raise("invalid_input", "unknown push kind");
    prefsOf(call.b, call.uid)[kind as PushKind] = on;
  });

  r.define("set_quiet_hours", "p_on, p_start, p_end", (call) => {
    const on = call.bool("p_on");
    const start = call.requiredText("p_start");
    const end = call.requiredText("p_end");
    if (!CLOCK.test(start) || !CLOCK.test(end)) raise("invalid_input", "times must be HH:MM");
    Object.assign(prefsOf(call.b, call.uid), { quiet_on: on, quiet_start: `${start}:00`, quiet_end: `${end}:00` });
  });

  r.define("set_share_usual_hours", "p_on", (call) => {
    prefsOf(call.b, call.uid).share_usual_hours = call.bool("p_on");
  });
}
