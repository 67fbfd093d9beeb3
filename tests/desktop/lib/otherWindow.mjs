// Another program's window on the desktop (an xev), to hold the keyboard
// while a test presses a key the program must hear from anywhere.
import { execFileSync, spawn } from "node:child_process";

import { until } from "./until.mjs";

/** The X window that has the keyboard, by xdotool. */
export const activeWindow = () => Number(execFileSync("xdotool", ["getactivewindow"], { encoding: "utf8" }).trim());

/** Maps a window titled `name` and waits until it is there; close() ends it. */
export async function otherWindow(name) {
  const child = spawn("xev", ["-geometry", "320x200+40+40", "-name", name], { stdio: "ignore" });
  let xid;
  try {
    await until(() => {
      try {
        xid = Number(execFileSync("xdotool", ["search", "--name", `^${name}$`], { encoding: "utf8" }).trim().split("\n")[0]);
        return xid > 0;
      } catch {
        return false;
      }
    }, "the other window to map");
  } catch (error) {
    child.kill("SIGTERM");
    throw error;
  }
  return {
    xid,
    /** Puts this window in front, then presses `keys` (xdotool's names) there. */
    async press(keys) {
      execFileSync("xdotool", ["windowactivate", "--sync", String(xid)]);
      await until(() => activeWindow() === xid, "the other window to have the keyboard");
      execFileSync("xdotool", ["key", "--clearmodifiers", keys]);
    },
    close() {
      child.kill("SIGTERM");
    },
  };
}
