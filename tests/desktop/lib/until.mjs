// Waiting for the desktop: polls a check until it gives a value.
import { setTimeout as sleep } from "node:timers/promises";

/**
 * Resolves with the first truthy value the check gives; a check that throws
 * (an X tool catching a window mid-change) counts as not yet.
 */
export async function until(check, what, timeout = 15000) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    last = await Promise.resolve()
      .then(check)
      .catch((error) => error);
    if (last && !(last instanceof Error)) return last;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what} (last: ${last})`);
    await sleep(100);
  }
}
