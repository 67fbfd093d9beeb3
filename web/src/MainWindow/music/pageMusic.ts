// The page's one room-music set: the store the button, the player and the
// settings page share, the loader that keeps each track's bytes once, and
// the Web Audio tracks the player's crossfader makes.

import { backendConfig } from "../../client/backendConfig";
import { settings } from "../../platform/settings";
import type { MusicTrack } from "./crossfader";
import { loopLoader, type LoopLoader } from "./loopBytes";
import { MusicStore } from "./musicStore";
import { indexedDbOwnFiles } from "./ownFileStore";
import { webAudioTracks } from "./webAudioTracks";

export interface PageMusic {
  store: MusicStore;
  loader: LoopLoader;
  createTrack: (key: string) => MusicTrack;
}

function localStorageOrNull(): Storage | null {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

function backendUrl(): string {
  try {
    return backendConfig(settings).url;
  } catch {
    // A release build without an https backend has no loops to fetch.
    return "";
  }
}

let music: PageMusic | null = null;

export function pageMusic(): PageMusic {
  if (music) return music;
  const files = indexedDbOwnFiles();
  const loader = loopLoader({
    backendUrl: backendUrl(),
    fetch: (url) => fetch(url),
    caches: globalThis.caches ?? null,
    ownFile: (id) => files.get(id),
  });
  const store = new MusicStore({ storage: localStorageOrNull(), files, forget: (key) => loader.forget(key) });
  // An own file that cannot be played is marked failed, so the room's loop plays instead.
  const createTrack = webAudioTracks({ load: (key) => loader.load(key), onLoadError: (key) => store.trackFailed(key) });
  music = { store, loader, createTrack };
  return music;
}

/** The settings page's Sound section and the music button change the page's one store through these. */
export const setMusicVolume = (volume: number): void => pageMusic().store.setVolume(volume);
export const setMusicAutoPlay = (on: boolean): void => pageMusic().store.setAutoPlay(on);
export const toggleMusic = (): void => pageMusic().store.toggle();
