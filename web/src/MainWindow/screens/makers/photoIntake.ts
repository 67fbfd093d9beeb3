// What the first maker screen takes in: photo files (checked, shrunk and
// re-encoded as JPEG on this computer before upload), room and item ideas,
// and the one-time photo consent.

import type { JobInput } from "../../makers/genJobs";

export interface PickedPhoto {
  jpeg: Blob;
  url: string;
  name: string;
}

const PHOTO_TYPES = ["image/jpeg", "image/png", "image/heic", "image/heif", "image/webp"];
const PHOTO_NAME = /\.(jpe?g|png|heic|heif|webp)$/i;
/** What the file chooser offers. */
export const PHOTO_ACCEPT = [...PHOTO_TYPES, ".heic", ".heif"].join(",");

export function isAcceptedPhoto(file: { type: string; name: string }): boolean {
  return file.type === "" ? PHOTO_NAME.test(file.name) : PHOTO_TYPES.includes(file.type);
}

export const LONGEST_SIDE = 1024;
export const JPEG_QUALITY = 0.9;

/** The converted size: the longer side at most 1024, each side at least 1; null for an empty picture. */
export function fitSize(width: number, height: number): { width: number; height: number } | null {
  if (!(width > 0) || !(height > 0)) return null;
  const longer = Math.max(width, height);
  if (longer <= LONGEST_SIDE) return { width: Math.round(width), height: Math.round(height) };
  const scale = LONGEST_SIDE / longer;
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

type Decoded = { source: CanvasImageSource; width: number; height: number; release(): void };

async function decode(data: Blob): Promise<Decoded> {
  if (typeof createImageBitmap === "function") {
    try {
      // The photo's own orientation (EXIF) turns the picture as the camera held it.
      const bitmap = await createImageBitmap(data, { imageOrientation: "from-image" });
      return { source: bitmap, width: bitmap.width, height: bitmap.height, release: () => bitmap.close() };
    } catch {
      // Some engines refuse the options or the type: the image element below.
    }
  }
  const url = URL.createObjectURL(data);
  try {
    const image = new Image();
    image.decoding = "async";
    image.src = url;
    await image.decode();
    return {
      source: image,
      width: image.naturalWidth,
      height: image.naturalHeight,
      release: () => URL.revokeObjectURL(url),
    };
  } catch (failure) {
    URL.revokeObjectURL(url);
    throw failure;
  }
}

/** The photo as a JPEG of at most 1024 on its longer side, on white; fails with "unreadable_photo". */
export async function convertPhoto(data: Blob): Promise<Blob> {
  let decoded: Decoded;
  try {
    decoded = await decode(data);
  } catch {
    throw new Error("unreadable_photo");
  }
  try {
    const size = fitSize(decoded.width, decoded.height);
    if (!size) throw new Error("unreadable_photo");
    const canvas = document.createElement("canvas");
    canvas.width = size.width;
    canvas.height = size.height;
    const context = canvas.getContext("2d");
    if (!context) throw new Error("unreadable_photo");
    context.fillStyle = "#ffffff";
    context.fillRect(0, 0, size.width, size.height);
    context.drawImage(decoded.source, 0, 0, size.width, size.height);
    const jpeg = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, "image/jpeg", JPEG_QUALITY));
    if (!jpeg) throw new Error("unreadable_photo");
    return jpeg;
  } finally {
    decoded.release();
  }
}

// ---- photo consent ---------------------------------------------------------------

export const PHOTO_CONSENT_VERSION = "photo-2026-11-21";
const CONSENT_KEY = `cr.consent.${PHOTO_CONSENT_VERSION}`;

export function hasPhotoConsent(storage: Pick<Storage, "getItem"> | null = safeStorage()): boolean {
  try {
    return storage?.getItem(CONSENT_KEY) === "1";
  } catch {
    return false;
  }
}

export function storePhotoConsent(
  given: boolean,
  storage: Pick<Storage, "setItem" | "removeItem"> | null = safeStorage(),
): void {
  try {
    if (given) storage?.setItem(CONSENT_KEY, "1");
    else storage?.removeItem(CONSENT_KEY);
  } catch {
    // A flag that cannot be written is asked for again next time.
  }
}

function safeStorage(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

// ---- ideas --------------------------------------------------------------------

export const ROOM_STYLES = [
  { key: "library", label: "Library" },
  { key: "rooftop_night", label: "Rooftop night" },
  { key: "beach_hut", label: "Beach hut" },
  { key: "garden", label: "Garden" },
  { key: "snow_cabin", label: "Snow cabin" },
  { key: "tatami", label: "Tatami" },
  { key: "space_deck", label: "Space deck" },
  { key: "cafe", label: "Café" },
] as const;
export type RoomStyleKey = (typeof ROOM_STYLES)[number]["key"];

export const ROOM_IDEA_MAX = 140;
export const ITEM_IDEA_MAX = 60;
export const ITEM_NAME_MAX = 30;

export const styleLabel = (key: string | null | undefined): string | null =>
  ROOM_STYLES.find((s) => s.key === key)?.label ?? null;

/** "Surprise me": a style by a random number in [0, 1). */
export const surpriseStyle = (random: number): RoomStyleKey => ROOM_STYLES[Math.min(7, Math.floor(random * 8))]!.key;

/** Whitespace runs as one space, trimmed, cut to the limit. */
export const cleanIdea = (text: string, max: number): string => text.replace(/\s+/g, " ").trim().slice(0, max);

export function roomInput(photo: PickedPhoto | null, idea: string, styleKey: string | null): JobInput | null {
  if (photo) return { source: "photo" };
  const cleaned = cleanIdea(idea, ROOM_IDEA_MAX);
  if (cleaned !== "") return { source: "idea", idea: cleaned };
  if (styleLabel(styleKey)) return { source: "style", style_key: styleKey! };
  return null;
}

/** An item's name: the given one, else the idea without its article, else "My item". */
export function itemName(name: string, idea: string): string {
  const given = cleanIdea(name, ITEM_NAME_MAX);
  if (given !== "") return given;
  const fromIdea = cleanIdea(idea, ITEM_IDEA_MAX)
    .slice(0, ITEM_NAME_MAX)
    .replace(/^(a|an|the) /i, "")
    .trim();
  if (fromIdea !== "") return fromIdea.charAt(0).toUpperCase() + fromIdea.slice(1);
  return "My item";
}

export function itemInput(photo: PickedPhoto | null, idea: string, name: string): JobInput | null {
  const named = itemName(name, idea);
  if (photo) return { source: "photo", name: named };
  const cleaned = cleanIdea(idea, ITEM_IDEA_MAX);
  return cleaned !== "" ? { source: "idea", idea: cleaned, name: named } : null;
}

/** What the confirm screen shows for a room or item without a photo. */
export function ideaText(product: "room" | "item", idea: string, styleKey: string | null): string | null {
  const cleaned = cleanIdea(idea, product === "room" ? ROOM_IDEA_MAX : ITEM_IDEA_MAX);
  if (cleaned !== "") return cleaned;
  const style = product === "room" ? styleLabel(styleKey) : null;
  return style ? `${style} style` : null;
}
