// The room's pictures: the built-in theme backgrounds, thumbnails and the
// empty desk, and the room's own drawn art with the page bus that announces
// a newly chosen one.

import { useEffect, useRef, useState } from "react";
import { backendConfig } from "../client/backendConfig";
import { callProcedure, publicObjectUrl, readRow, type RpcClient } from "../client/contract";
import { toBackendError } from "./backendErrors";
import { builtInAsset } from "./looks/builtInArt";
import { settings } from "../platform/settings";

// ---- Built-in pictures -------------------------------------------------------

export const ROOM_THEMES = [
  "greenhouse",
  "neon_city",
  "tatami",
  "snowy_cabin",
  "seaside_hut",
  "space_deck",
  "sky_cafe",
  "nyc_highrise",
  "spell_hall",
  "fleet_deck",
] as const;
export type RoomTheme = (typeof ROOM_THEMES)[number];

/** Background file, where the wall meets the floor (fraction of the height) and the x the scene centres on. */
export const ROOM_BACKGROUNDS: { readonly [T in RoomTheme]: { file: string; wallLine: number; focusX: number } } = {
  greenhouse: { file: "room-greenhouse-workroom.png", wallLine: 0.421, focusX: 0.5 },
  neon_city: { file: "room-neon_city.jpg", wallLine: 0.437, focusX: 0.5 },
  tatami: { file: "room-tatami.jpg", wallLine: 0.45, focusX: 0.5 },
  snowy_cabin: { file: "room-snowy_cabin.jpg", wallLine: 0.454, focusX: 0.5 },
  seaside_hut: { file: "room-seaside_hut.jpg", wallLine: 0.371, focusX: 0.53 },
  space_deck: { file: "room-space_deck.jpg", wallLine: 0.433, focusX: 0.5 },
  sky_cafe: { file: "room-sky_cafe.jpg", wallLine: 0.47, focusX: 0.5 },
  nyc_highrise: { file: "room-nyc_highrise.jpg", wallLine: 0.39, focusX: 0.5 },
  spell_hall: { file: "room-spell_hall.jpg", wallLine: 0.49, focusX: 0.5 },
  fleet_deck: { file: "room-fleet_deck.jpg", wallLine: 0.354, focusX: 0.46 },
};

export const EMPTY_DESK_FILE = "desk-empty.png";

/**
 * The address of a built-in picture; empty when the build has no such file.
 * The art pipeline draws them at build time and names them (builtInAsset);
 * a table of pictures can be given instead.
 */
export function pictureUrl(file: string, pictures?: ReadonlyMap<string, string>): string {
  return pictures ? (pictures.get(file) ?? "") : builtInAsset(file);
}

function themeOf(theme: string): RoomTheme | null {
  return (ROOM_THEMES as readonly string[]).includes(theme) ? (theme as RoomTheme) : null;
}

export function roomThumb(theme: string): string {
  return themeOf(theme) ? pictureUrl(`${theme}.jpg`) : "";
}

export function roomBackground(theme: string): string {
  const known = themeOf(theme);
  return known ? pictureUrl(ROOM_BACKGROUNDS[known].file) : "";
}

/** Unknown themes fall back to the greenhouse's proportions so a scene still lays out. */
export function roomWallLine(theme: string): number {
  return ROOM_BACKGROUNDS[themeOf(theme) ?? "greenhouse"].wallLine;
}

export function roomFocusX(theme: string): number {
  return ROOM_BACKGROUNDS[themeOf(theme) ?? "greenhouse"].focusX;
}

export function emptyDesk(): string {
  return pictureUrl(EMPTY_DESK_FILE);
}

// ---- Drawn room art ----------------------------------------------------------

export interface RoomArtMeta {
  wide: { wallY: number; focusX: number; floor: { wall: [number, number]; front: [number, number] } };
  tall: { wallY: number; focusX: number };
}

export interface RoomArt {
  id: string;
  wideUrl: string;
  tallUrl: string;
  cardUrl: string;
  thumbUrl: string;
  meta: RoomArtMeta;
}

function configuredBackendUrl(): string {
  try {
    return backendConfig(settings).url;
  } catch {
    return "";
  }
}

export function roomArtUrls(
  artId: string,
  backendUrl: string = configuredBackendUrl(),
): Pick<RoomArt, "wideUrl" | "tallUrl" | "cardUrl" | "thumbUrl"> | null {
  const url = (name: string) => publicObjectUrl(backendUrl, "room-art", `${encodeURIComponent(artId)}/v1/${name}.png`);
  const [wideUrl, tallUrl, cardUrl, thumbUrl] = ["wide", "tall", "card", "thumb"].map(url);
  if (!wideUrl || !tallUrl || !cardUrl || !thumbUrl) return null;
  return { wideUrl, tallUrl, cardUrl, thumbUrl };
}

const finite = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);
const fraction = (v: unknown): v is number => finite(v) && v > 0 && v < 1;
const pair = (v: unknown): v is [number, number] => Array.isArray(v) && v.length === 2 && finite(v[0]) && finite(v[1]);

export function parseRoomArtMeta(meta: unknown): RoomArtMeta | null {
  if (meta === null || typeof meta !== "object") return null;
  const { wide, tall } = meta as { wide?: Record<string, unknown>; tall?: Record<string, unknown> };
  if (!wide || typeof wide !== "object" || !tall || typeof tall !== "object") return null;
  const floor = wide.floor as { wall?: unknown; front?: unknown } | undefined;
  if (!fraction(wide.wallY) || !finite(wide.focusX) || !floor || !pair(floor.wall) || !pair(floor.front)) return null;
  if (!fraction(tall.wallY) || !finite(tall.focusX)) return null;
  return {
    wide: {
      wallY: wide.wallY,
      focusX: wide.focusX,
      floor: { wall: [floor.wall[0], floor.wall[1]], front: [floor.front[0], floor.front[1]] },
    },
    tall: { wallY: tall.wallY, focusX: tall.focusX },
  };
}

export function roomArtOf(row: unknown, backendUrl?: string): RoomArt | null {
  if (row === null || typeof row !== "object") return null;
  const { id, meta } = row as { id?: unknown; meta?: unknown };
  if (typeof id !== "string" || id === "") return null;
  const parsed = parseRoomArtMeta(meta);
  const urls = roomArtUrls(id, backendUrl);
  return parsed && urls ? { id, ...urls, meta: parsed } : null;
}

/** The room's current art; backend failures are thrown as BackendError. */
export async function fetchRoomArt(roomId: string, client?: RpcClient, backendUrl?: string): Promise<RoomArt | null> {
  const rpc = client ?? (await import("../client/backendClient")).backendClient;
  let answer: unknown;
  try {
    answer = await callProcedure(rpc, "get_room_art", { p_room: roomId });
  } catch (error) {
    throw toBackendError(error);
  }
  return roomArtOf(readRow(answer), backendUrl);
}

// The page bus: the main window announces an art id after a room art is
// chosen or kept, and the room channel announces the one a room_updated
// broadcast names.
type ArtListener = (artId: string | null) => void;
const artListeners = new Set<ArtListener>();

export function announceArt(artId: string | null): void {
  for (const listener of [...artListeners]) listener(artId);
}

export function onArtAnnounced(listener: ArtListener): () => void {
  artListeners.add(listener);
  return () => {
    artListeners.delete(listener);
  };
}

/**
 * The current room's art for a view: fetched when the room is known, and
 * again when the room, the caller's key, or an announced art id other than
 * the one shown changes. A failed fetch gives null; a late answer for a room
 * the view has left is dropped.
 */
export function useRoomArt(
  roomId: string | null,
  key: unknown = null,
  fetchArt: (roomId: string) => Promise<RoomArt | null> = fetchRoomArt,
): RoomArt | null {
  const [state, setState] = useState<{ roomId: string | null; art: RoomArt | null }>({ roomId: null, art: null });
  const [round, setRound] = useState(0);
  const shownId = useRef<string | null>(null);
  shownId.current = state.roomId === roomId ? (state.art?.id ?? null) : null;

  useEffect(() => {
    if (!roomId) return;
    return onArtAnnounced((artId) => {
      if (artId !== shownId.current) setRound((n) => n + 1);
    });
  }, [roomId]);

  useEffect(() => {
    if (!roomId) return;
    let live = true;
    fetchArt(roomId).then(
      (art) => live && setState({ roomId, art }),
      () => live && setState({ roomId, art: null }),
    );
    return () => {
      live = false;
    };
  }, [roomId, key, round, fetchArt]);

  return state.roomId === roomId ? state.art : null;
}

/** The art once its wide picture has loaded (null when it cannot), so a scene never flashes an empty wall. */
export function whenLoaded(
  art: RoomArt | null,
  load: (url: string) => Promise<void> = loadImage,
): Promise<RoomArt | null> {
  if (!art) return Promise.resolve(null);
  return load(art.wideUrl).then(
    () => art,
    () => null,
  );
}

function loadImage(url: string): Promise<void> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve();
    image.onerror = () => reject(new Error(`room art did not load: ${url}`));
    image.src = url;
  });
}
