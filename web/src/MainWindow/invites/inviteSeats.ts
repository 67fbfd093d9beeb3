// The invite card's picture of the room: which desks it draws, who sits at
// them, and the line under the room name. The card view and the drawn PNG
// both read this, so the two never disagree about a seat.

import { builtInAsset } from "../../shared/looks/builtInArt";
import { ROOM_THEMES } from "../../shared/roomPictures";

export const MAX_DESKS = 10;
export const DESK_W = 0.17;
export const PITCH = 0.2;
export const FEET_FRONT = 0.95;
export const FEET_BACK = 0.66;

const AVATAR_TEXT = /^(?:avatar-|h)?(\d{1,2})$/i;

/** An avatar number from a number or "avatar-<n>", "h<n>", "<n>"; only whole numbers 1–12 count. */
export function avatarOf(value: unknown): number | null {
  let n: number;
  if (typeof value === "number") n = value;
  else if (typeof value === "string") {
    const match = AVATAR_TEXT.exec(value.trim());
    if (!match) return null;
    n = Number(match[1]);
  } else return null;
  return Number.isInteger(n) && n >= 1 && n <= 12 ? n : null;
}

const nn = (avatar: unknown) => String(avatarOf(avatar) ?? 1).padStart(2, "0");

/** The card's pictures, by the names the art build gives them. */
export const CARD_PICTURES = {
  emptyDesk: "desk-empty.webp",
  head: (avatar: unknown) => `head-${nn(avatar)}.webp`,
  sprite: (avatar: unknown) => `sprite-${nn(avatar)}.webp`,
  room: (theme: string) => (CARD_THEMES.has(theme) ? `room-${theme}.webp` : "room-greenhouse.webp"),
};

const CARD_THEMES: ReadonlySet<string> = new Set(ROOM_THEMES);

export const cardPicture = (name: string): string => builtInAsset(name);

export interface DeskBox {
  left: number;
  width: number;
  bottom: number;
}

export interface CardDesk {
  box: DeskBox;
  /** The avatar at this desk; none for an open desk. */
  avatar: unknown;
  occupied: boolean;
}

export type SeatTone = "quiet" | "open" | "full";

export interface InviteSeatsModel {
  desks: CardDesk[];
  hereCount: number;
  occupied: number;
  open: number;
  line: { text: string; tone: SeatTone } | null;
}

const round4 = (n: number) => Math.round(n * 10000) / 10000;

function rowSizes(desks: number): number[] {
  if (desks <= 5) return [desks];
  if (desks <= 8) return [4, desks - 4];
  return [Math.ceil(desks / 2), Math.floor(desks / 2)];
}

const openDesks = (n: number) => `${n} ${n === 1 ? "desk" : "desks"} open`;
const clamp = (n: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, n));

export function InviteSeats(
  deskCount: number,
  here?: number | null,
  people: readonly unknown[] = [],
  inviter?: unknown,
): InviteSeatsModel {
  const total = Number.isFinite(deskCount) ? clamp(Math.floor(deskCount), 1, MAX_DESKS) : MAX_DESKS;
  const hereGiven = typeof here === "number" && Number.isFinite(here);
  const given = hereGiven ? clamp(Math.floor(here), 0, total) : 0;
  const hereCount = Math.min(total, Math.max(given, people.length));
  const inviterSits = inviter !== undefined && hereCount === 0;
  const occupied = inviterSits ? 1 : hereCount;

  const boxes: DeskBox[] = [];
  const rows = rowSizes(total);
  rows.forEach((n, r) => {
    const feet = r === rows.length - 1 ? FEET_FRONT : FEET_BACK;
    for (let c = 0; c < n; c++) {
      const centre = 0.5 + (c - (n - 1) / 2) * PITCH;
      boxes.push({ left: round4(centre - DESK_W / 2), width: DESK_W, bottom: round4(1 - feet) });
    }
  });
  const desks = boxes.map((box, i) => {
    const sits = i < occupied;
    return { box, occupied: sits, avatar: sits ? (inviterSits ? inviter : people[i]) : null };
  });

  const open = total - occupied;
  let line: InviteSeatsModel["line"] = null;
  if (hereGiven || people.length > 0) {
    if (inviterSits)
      line = {
        text: open === 0 ? "Quiet now · desks free up through the day" : `Quiet now · ${openDesks(open)}`,
        tone: "quiet",
      };
    else if (hereCount === 0) line = { text: `Quiet now · ${openDesks(open)}`, tone: "quiet" };
    else if (open > 0) line = { text: `${hereCount} here now · ${openDesks(open)}`, tone: "open" };
    else line = { text: `${hereCount} here now · desks free up through the day`, tone: "full" };
  }
  return { desks, hereCount, occupied, open, line };
}

/** "<first word> saved you a desk in", "Someone" without a name. */
export function leadLine(inviterName: string | null | undefined): string {
  const first = (inviterName ?? "").trim().split(/\s+/)[0];
  return `${first || "Someone"} saved you a desk in`;
}
