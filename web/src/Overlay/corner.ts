// Where the overlay is anchored when no shell tells it.

import type { Corner } from "../shared/overlayLayout";
import type { OverlayStyleName } from "../shared/snapshot";

export const CORNERS: readonly Corner[] = ["top-left", "top-right", "bottom-left", "bottom-right"];
export const FIRST_CORNER: Corner = "bottom-right";

export function isCorner(value: unknown): value is Corner {
  return typeof value === "string" && (CORNERS as readonly string[]).includes(value);
}

/** The "corner" query parameter when it names a corner, else the style's usual one. */
export function browserCorner(search: string, style: OverlayStyleName): Corner {
  let asked: string | null;
  try {
    asked = new URLSearchParams(search).get("corner");
  } catch {
    asked = null;
  }
  if (isCorner(asked)) return asked;
  return style === "bar" ? "top-right" : "bottom-right";
}

/** The corner of a native reply or event payload, if it carries one. */
export function cornerOf(payload: unknown): Corner | null {
  if (!payload || typeof payload !== "object") return null;
  const corner = (payload as { corner?: unknown }).corner;
  return isCorner(corner) ? corner : null;
}
