// The invite cards drawn as PNG pictures, for "Copy image": the same card the
// dialogs show, painted on a canvas at 640 px wide so it stays sharp in a
// chat. Coordinates are card pixels of the 320-wide design.

import { CARD_PICTURES, cardPicture, InviteSeats, leadLine } from "./inviteSeats";

export const CARD_DRAW_TEXTS = {
  noCanvas: "This browser cannot draw the card.",
  noPicture: "The card could not be made into a picture.",
  loadFailed: (address: string) => `Could not load ${address}`,
  wordmark: "RAREDERUZA",
  freeToDownload: "Free to download",
  yourDesk: "Your desk",
} as const;

const DARK = "#0b0b0c";
const GREY = "#636366";
const TILE = "#eef1fd";
const RULE = "#e5e5ea";
const FULL_DOT = "#d9891a";
const OPEN_DOT = "#2fa36b";
const PILL = "#e1f4ea";
const PILL_TEXT = "#1f7a4d";
const ART_H = 288;
const CARD_W = 320;
const FONTS = [
  "600 12px Nunito",
  "700 13px Nunito",
  "800 24px Nunito",
  "800 19px Nunito",
  "600 11px Nunito",
  "16px Anton",
] as const;

export interface RoomCardData {
  roomName: string;
  theme: string;
  inviterName: string | null;
  inviterAvatar: unknown;
  deskCount?: number;
  here?: number | null;
  people?: readonly unknown[];
  code: string | null;
}

export interface FriendCardData {
  roomName: string;
  theme: string;
  name: string | null;
  avatar: unknown;
  headline: string;
  pill: string | null;
  code: string | null;
}

// Only pictures that loaded are kept: one failed load must not fail every
// later copy on the page.
const loaded = new Map<string, Promise<HTMLImageElement>>();

function loadPicture(address: string): Promise<HTMLImageElement> {
  const known = loaded.get(address);
  if (known) return known;
  const loading = new Promise<HTMLImageElement>((resolve, reject) => {
    const img = new Image();
    img.onload = () => resolve(img);
    img.onerror = () => reject(new Error(CARD_DRAW_TEXTS.loadFailed(address)));
    img.src = address;
  });
  loaded.set(address, loading);
  loading.catch(() => loaded.delete(address));
  return loading;
}

async function waitForFonts(): Promise<void> {
  const fonts = typeof document !== "undefined" ? document.fonts : undefined;
  if (!fonts) return;
  await Promise.all(FONTS.map((font) => fonts.load(font).catch(() => [])));
}

/** Drops characters (keeping one) and adds "…" until the text fits. */
export function cutToWidth(text: string, width: number, measure: (t: string) => number): string {
  if (measure(text) <= width) return text;
  let kept = [...text];
  while (kept.length > 1 && measure(`${kept.join("")}…`) > width) kept = kept.slice(0, -1);
  return `${kept.join("")}…`;
}

interface Canvas {
  canvas: HTMLCanvasElement;
  g: CanvasRenderingContext2D;
}

function startCanvas(width: number, cardH: number): Canvas {
  const canvas = document.createElement("canvas");
  canvas.width = Math.round(width);
  canvas.height = Math.round((width * cardH) / CARD_W);
  const g = canvas.getContext("2d");
  if (!g) throw new Error(CARD_DRAW_TEXTS.noCanvas);
  g.scale(width / CARD_W, width / CARD_W);
  g.beginPath();
  g.roundRect(0, 0, CARD_W, cardH, 18);
  g.clip();
  g.fillStyle = "#ffffff";
  g.fillRect(0, 0, CARD_W, cardH);
  return { canvas, g };
}

function drawArt(g: CanvasRenderingContext2D, room: HTMLImageElement): void {
  const scale = Math.max(CARD_W / room.width, ART_H / room.height);
  const sw = CARD_W / scale;
  const sh = ART_H / scale;
  g.drawImage(room, (room.width - sw) / 2, room.height - sh, sw, sh, 0, 0, CARD_W, ART_H);
}

function drawStanding(g: CanvasRenderingContext2D, img: HTMLImageElement, left: number, width: number, feet: number) {
  const height = (width * img.height) / img.width;
  g.drawImage(img, left, feet - height, width, height);
}

function text(
  g: CanvasRenderingContext2D,
  value: string,
  x: number,
  y: number,
  font: string,
  colour: string,
  maxWidth: number,
  align: CanvasTextAlign = "left",
): number {
  g.font = font;
  g.fillStyle = colour;
  g.textAlign = align;
  g.textBaseline = "middle";
  const shown = cutToWidth(value, maxWidth, (t) => g.measureText(t).width);
  g.fillText(shown, x, y);
  return g.measureText(shown).width;
}

function tile(g: CanvasRenderingContext2D, x: number, top: number, w: number, ch: string, textY: number) {
  g.fillStyle = TILE;
  g.beginPath();
  g.roundRect(x, top, w, 34, 10);
  g.fill();
  text(g, ch, x + w / 2, textY, "800 19px Nunito", DARK, w, "center");
}

function wordmark(g: CanvasRenderingContext2D, y: number): number {
  g.font = "16px Anton";
  g.fillStyle = DARK;
  g.textAlign = "left";
  g.textBaseline = "middle";
  let x = 14;
  for (const letter of CARD_DRAW_TEXTS.wordmark) {
    g.fillText(letter, x, y);
    x += g.measureText(letter).width + 16 * 0.075;
  }
  return x;
}

function encode(canvas: HTMLCanvasElement): Promise<Blob> {
  return new Promise((resolve, reject) => {
    try {
      canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error(CARD_DRAW_TEXTS.noPicture))), "image/png");
    } catch {
      reject(new Error(CARD_DRAW_TEXTS.noPicture));
    }
  });
}

const uniq = <T>(list: readonly T[]) => [...new Set(list)];

export async function drawRoomInviteCard(card: RoomCardData, width = 640): Promise<Blob> {
  await waitForFonts();
  const seats = InviteSeats(card.deskCount ?? 10, card.here, card.people ?? [], card.inviterAvatar);
  const { canvas, g } = startCanvas(width, 472);
  const sprites = uniq(seats.desks.filter((d) => d.occupied).map((d) => CARD_PICTURES.sprite(d.avatar)));
  const names = [
    CARD_PICTURES.room(card.theme),
    CARD_PICTURES.head(card.inviterAvatar),
    ...sprites,
    ...(seats.open > 0 ? [CARD_PICTURES.emptyDesk] : []),
  ];
  const pictures = new Map<string, HTMLImageElement>();
  await Promise.all(names.map(async (name) => pictures.set(name, await loadPicture(cardPicture(name) || name))));
  const pic = (name: string) => pictures.get(name)!;

  drawArt(g, pic(CARD_PICTURES.room(card.theme)));
  for (const desk of seats.desks) {
    const img = pic(desk.occupied ? CARD_PICTURES.sprite(desk.avatar) : CARD_PICTURES.emptyDesk);
    drawStanding(g, img, desk.box.left * CARD_W, desk.box.width * CARD_W, ART_H - desk.box.bottom * ART_H);
  }

  g.fillStyle = "#ffffff";
  g.beginPath();
  g.arc(28, 316, 14, 0, Math.PI * 2);
  g.fill();
  g.save();
  g.beginPath();
  g.arc(28, 316, 12, 0, Math.PI * 2);
  g.clip();
  g.drawImage(pic(CARD_PICTURES.head(card.inviterAvatar)), 16, 304, 24, 24);
  g.restore();

  text(g, leadLine(card.inviterName), 50, 316, "600 12px Nunito", GREY, 256);
  text(g, card.roomName, 14, 346, "800 24px Nunito", DARK, 292);
  if (seats.line) {
    g.fillStyle = seats.line.tone === "full" ? FULL_DOT : OPEN_DOT;
    g.beginPath();
    g.arc(18, 372.5, 4, 0, Math.PI * 2);
    g.fill();
    text(g, seats.line.text, 28, 372.5, "700 13px Nunito", DARK, 278);
  }
  const chars = [...(card.code ?? "")];
  const n = chars.length;
  if (n > 0) {
    const w = (292 - 6 * (n - 1)) / n;
    chars.forEach((ch, i) => tile(g, 14 + i * (w + 6), 389, w, ch, 406));
  }
  g.fillStyle = RULE;
  g.fillRect(14, 431, 292, 1);
  wordmark(g, 451);
  text(g, CARD_DRAW_TEXTS.freeToDownload, 306, 451, "600 11px Nunito", GREY, 292, "right");
  return encode(canvas);
}

/** Words of a headline wrapped to a width, at most two lines. */
function wrapLines(words: string[], width: number, measure: (t: string) => number): string[] {
  const lines: string[] = [];
  let line = "";
  for (const word of words) {
    const next = line ? `${line} ${word}` : word;
    if (line && measure(next) > width) {
      lines.push(line);
      line = word;
    } else line = next;
  }
  if (line) lines.push(line);
  if (lines.length <= 2) return lines;
  return [lines[0]!, lines.slice(1).join(" ")];
}

export async function drawFriendInviteCard(card: FriendCardData, width = 640): Promise<Blob> {
  await waitForFonts();
  const { canvas, g } = startCanvas(width, 494);
  const names = [CARD_PICTURES.room(card.theme), CARD_PICTURES.sprite(card.avatar), CARD_PICTURES.emptyDesk];
  const pictures = new Map<string, HTMLImageElement>();
  await Promise.all(names.map(async (name) => pictures.set(name, await loadPicture(cardPicture(name) || name))));
  const pic = (name: string) => pictures.get(name)!;
  const feet = ART_H - 0.05 * ART_H;

  drawArt(g, pic(CARD_PICTURES.room(card.theme)));
  drawStanding(g, pic(CARD_PICTURES.sprite(card.avatar)), 32, 108.8, feet);
  drawStanding(g, pic(CARD_PICTURES.emptyDesk), 179.2, 108.8, feet);
  g.save();
  g.shadowColor = "rgba(0,0,0,0.55)";
  g.shadowBlur = 3;
  text(g, CARD_DRAW_TEXTS.yourDesk, 233.6, feet - 57.6, "800 11px Nunito", "#ffffff", 108.8, "center");
  g.restore();

  text(g, card.roomName, 160, 308, "700 12px Nunito", GREY, 292, "center");
  g.font = "800 22px Nunito";
  const lines = wrapLines(card.headline.split(/\s+/).filter(Boolean), 292, (t) => g.measureText(t).width);
  let y = 330;
  lines.forEach((line, i) => text(g, line, 160, 330 + i * 25, "800 22px Nunito", DARK, 292, "center"));
  y = 330 + Math.max(0, lines.length - 1) * 25 + 16;
  if (card.pill) {
    g.font = "800 11.5px Nunito";
    const w = g.measureText(card.pill).width + 20;
    g.fillStyle = PILL;
    g.beginPath();
    g.roundRect(160 - w / 2, y + 2, w, 21, 10.5);
    g.fill();
    text(g, card.pill, 160, y + 13, "800 11.5px Nunito", PILL_TEXT, w, "center");
    y += 29;
  }
  const chars = [...(card.code ?? "")];
  if (chars.length > 0) {
    const groupW = chars.length * 46 - 6;
    chars.forEach((ch, i) => tile(g, 160 - groupW / 2 + i * 46, y + 4, 40, ch, y + 21));
    y += 42;
  }
  g.fillStyle = RULE;
  g.fillRect(14, y + 4, 292, 1);
  const end = wordmark(g, y + 22);
  text(g, CARD_DRAW_TEXTS.freeToDownload, 306, y + 22, "600 11px Nunito", GREY, CARD_W - 28 - end - 12, "right");
  return encode(canvas);
}
