// The style picker's previews: who sits in them, the overlay laid out as it
// would be for each style, and how that layout is fitted into a card.

import { layoutOverlay, type OverlayLayout, type Rect } from "../../../shared/overlayLayout";
import type { Buddy, BuddyStatus, OverlaySize, OverlayStyleName } from "../../../shared/snapshot";
import { sortByTone } from "../../../shared/statusWords";
import { BUDDIES_TEXTS } from "./settingsTexts";

export const PREVIEW_SIZE = { width: 132, height: 78 } as const;
/** Room left round the content, in all, on each axis. */
const PREVIEW_INSET = 16;
const MAX_PEOPLE = 5;

function sample(userId: string, name: string, avatarId: number, status: BuddyStatus, text: string, focusing = false) {
  const buddy: Buddy = {
    userId,
    name,
    avatarId,
    isMe: userId === "sample-me",
    status,
    text,
    profession: null,
    timeZone: null,
    awaySince: null,
    pet: null,
    visitJoinedAt: null,
    look: null,
    focusing,
  };
  return buddy;
}

/** Who the previews show while nobody else is in the room. */
export const SAMPLE_PEOPLE: readonly Buddy[] = [
  sample("sample-ren", "Ren", 3, "needs_hand", "Exports time out"),
  sample("sample-mia", "Mia", 6, "celebrating", "Shipped the beta"),
  sample("sample-ana", "Ana", 9, "working", "Pricing page", true),
  sample("sample-theo", "Theo", 2, "working", "Onboarding emails"),
  sample("sample-me", "You", 5, "working", "Writing the launch post"),
];

/**
 * The room's people (the samples while nobody but the user is there): the
 * others by status tone, the user last while "show me" is on, five at most.
 */
export function previewPeople(buddies: readonly Buddy[], showMe: boolean): Buddy[] {
  const source = buddies.some((b) => !b.isMe) ? buddies : SAMPLE_PEOPLE;
  const others = sortByTone(source.filter((b) => !b.isMe));
  const me = showMe ? source.find((b) => b.isMe) : undefined;
  return me ? [...others.slice(0, MAX_PEOPLE - 1), me] : others.slice(0, MAX_PEOPLE);
}

/** The overlay as it would look in `style`: docked down, aligned left, never quiet, with the user's own actions. */
export function previewLayout(
  style: OverlayStyleName,
  people: readonly Buddy[],
  size: OverlaySize,
  roomName: string | null,
): OverlayLayout {
  return layoutOverlay({
    buddies: people,
    size,
    quiet: false,
    align: "left",
    dock: "down",
    style,
    roomName: roomName ?? BUDDIES_TEXTS.yourRoom,
    selfActions: style === "desk" ? null : { focus: true, help: true },
  });
}

function union(rects: readonly Rect[]): Rect | null {
  if (rects.length === 0) return null;
  const left = Math.min(...rects.map((r) => r.x));
  const top = Math.min(...rects.map((r) => r.y));
  const right = Math.max(...rects.map((r) => r.x + r.w));
  const bottom = Math.max(...rects.map((r) => r.y + r.h));
  return { x: left, y: top, w: right - left, h: bottom - top };
}

/** What the card must hold: the pill of a bar or stack, else the figures, bubbles and "+n" chip. */
export function contentBox(layout: OverlayLayout): Rect {
  const whole = { x: 0, y: 0, w: layout.width, h: layout.height };
  if (layout.mode === "bar" || layout.mode === "stack") return layout.pill ?? whole;
  return union([...layout.items, ...layout.bubbles, ...(layout.chip ? [layout.chip] : [])]) ?? whole;
}

/** The scale that fits the box in the card (never enlarging), and where the layout's origin lands to centre it. */
export function previewFit(box: Rect): { scale: number; left: number; top: number } {
  const scale = Math.min(
    (PREVIEW_SIZE.width - PREVIEW_INSET) / box.w,
    (PREVIEW_SIZE.height - PREVIEW_INSET) / box.h,
    1,
  );
  return {
    scale,
    left: (PREVIEW_SIZE.width - box.w * scale) / 2 - box.x * scale,
    top: (PREVIEW_SIZE.height - box.h * scale) / 2 - box.y * scale,
  };
}
