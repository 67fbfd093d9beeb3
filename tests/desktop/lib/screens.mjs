// Screenshots of the real program's windows under build/screens/ (never
// committed), and what a point of the screen shows.
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import path from "node:path";

export const SCREENS_DIR = path.resolve(import.meta.dirname, "../../../build/screens");

const run = (...args) => execFileSync(args[0], args.slice(1), { encoding: "utf8" }).trim();

/** Where a window is on the screen and how big, from xwininfo. */
export function geometry(xid) {
  const info = run("xwininfo", "-id", String(xid));
  const read = (name) => Number(info.match(new RegExp(`${name}:\\s+(-?\\d+)`))[1]);
  return {
    x: read("Absolute upper-left X"),
    y: read("Absolute upper-left Y"),
    width: read("Width"),
    height: read("Height"),
    mapped: /Map State:\s+IsViewable/.test(info),
  };
}

/**
 * Saves what the screen shows over a window's rectangle (the desktop behind
 * its clear parts included) as build/screens/<name>.png; returns the path.
 */
export function saveScreenOf(xid, name) {
  const g = geometry(xid);
  const file = path.join(SCREENS_DIR, `${name}.png`);
  // A name may hold folders of its own ("shortcuts/hotkey").
  mkdirSync(path.dirname(file), { recursive: true });
  run("import", "-silent", "-window", "root", "-crop", `${g.width}x${g.height}+${g.x}+${g.y}`, "+repage", file);
  return file;
}

/** The colour at a point of a saved picture, as [r, g, b]. */
export function pixel(file, x, y) {
  const text = run("convert", file, "-format", `%[pixel:p{${Math.round(x)},${Math.round(y)}}]`, "info:");
  // "srgb(247,246,243)", "gray(0)" or the same in percent.
  const values = [...text.matchAll(/([\d.]+)(%?)/g)].map(([, n, percent]) => (percent ? (Number(n) * 255) / 100 : Number(n)));
  if (values.length === 0) throw new Error(`no colour at ${x},${y} of ${file}: ${text}`);
  return (values.length < 3 ? [values[0], values[0], values[0]] : values.slice(0, 3)).map(Math.round);
}

/** The mapped windows straight under the root that the window manager does not frame: popup menus among them. */
export function popups() {
  const tree = run("xwininfo", "-root", "-children");
  const ids = [...tree.matchAll(/^\s+(0x[0-9a-f]+)/gm)].map((m) => m[1]);
  return ids.filter((id) => {
    try {
      const attrs = run("xwininfo", "-id", id);
      return /Map State:\s+IsViewable/.test(attrs) && /Override Redirect State:\s+yes/.test(attrs);
    } catch {
      return false;
    }
  });
}
