// The room music's page-wide state: the stored preferences and per-room
// choices, this session's play/pause wish, and the own files that could not
// be played. The player and the music button read it; the settings page's
// Sound section changes the preferences through it.

import { useSyncExternalStore } from "react";
import {
  CHOICES_KEY,
  PREFS_KEY,
  ownFileProblem,
  prefsText,
  readChoices,
  readPrefs,
  withChoice,
  type MusicChoice,
  type MusicPrefs,
} from "./musicPrefs";
import type { LoopTheme } from "./musicLibrary";

export interface MusicState {
  prefs: MusicPrefs;
  wish: boolean | null;
  choices: Readonly<Record<string, MusicChoice>>;
  failed: ReadonlySet<string>;
}

/** Where own files' bytes are kept on this computer. */
export interface OwnFileStore {
  put(id: string, bytes: ArrayBuffer): Promise<void>;
  remove(id: string): Promise<void>;
}

export interface MusicStoreDeps {
  storage: Pick<Storage, "getItem" | "setItem"> | null;
  files: OwnFileStore;
  /** Drops the loaded bytes of a track key. */
  forget: (key: string) => void;
  newId?: () => string;
}

export const MUSIC_TEXTS = {
  readFailed: "Couldn't read that file. Try again.",
  saveFailed: "Couldn't save that file. Try again.",
} as const;

export type ChooseResult = { ok: true } | { ok: false; message: string };

function read(storage: MusicStoreDeps["storage"], key: string): string | null {
  try {
    return storage?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

function write(storage: MusicStoreDeps["storage"], key: string, text: string): void {
  try {
    storage?.setItem(key, text);
  } catch {
    // Kept for this session; the next start reads what was stored before.
  }
}

export class MusicStore {
  private state: MusicState;
  private readonly listeners = new Set<() => void>();
  private readonly newId: () => string;

  constructor(private readonly deps: MusicStoreDeps) {
    this.newId = deps.newId ?? (() => crypto.randomUUID());
    this.state = {
      prefs: readPrefs(read(deps.storage, PREFS_KEY)),
      wish: null,
      choices: readChoices(read(deps.storage, CHOICES_KEY)),
      failed: new Set(),
    };
  }

  readonly current = (): MusicState => this.state;

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  choiceFor(roomId: string | null): MusicChoice {
    return (roomId !== null && this.state.choices[roomId]) || { kind: "default" };
  }

  setVolume(volume: number): void {
    this.setPrefs({ ...this.state.prefs, volume });
  }

  setAutoPlay(on: boolean): void {
    this.setPrefs({ ...this.state.prefs, autoPlay: on });
  }

  /** Play when not wanted now, pause when wanted. */
  toggle(): void {
    const wanted = this.state.wish ?? this.state.prefs.autoPlay;
    this.set({ wish: !wanted });
  }

  chooseLoop(roomId: string, theme: LoopTheme | "default"): void {
    const previous = this.choiceFor(roomId);
    this.setChoice(roomId, theme === "default" ? { kind: "default" } : { kind: "track", theme });
    this.dropOwn(previous);
    this.set({ wish: true });
  }

  async chooseOwnFile(roomId: string, file: File): Promise<ChooseResult> {
    const problem = ownFileProblem(file);
    if (problem) return { ok: false, message: problem };
    let bytes: ArrayBuffer;
    try {
      bytes = await file.arrayBuffer();
    } catch {
      return { ok: false, message: MUSIC_TEXTS.readFailed };
    }
    const id = this.newId();
    try {
      await this.deps.files.put(id, bytes);
    } catch {
      return { ok: false, message: MUSIC_TEXTS.saveFailed };
    }
    const previous = this.choiceFor(roomId);
    this.setChoice(roomId, { kind: "own", id, name: file.name });
    this.dropOwn(previous);
    this.set({ wish: true });
    return { ok: true };
  }

  removeOwnFile(roomId: string): void {
    const previous = this.choiceFor(roomId);
    if (previous.kind !== "own") return;
    this.setChoice(roomId, { kind: "default" });
    this.dropOwn(previous);
  }

  /** A track that could not be loaded or decoded; only own files fall back. */
  trackFailed(key: string): void {
    if (!key.startsWith("own:")) return;
    const failed = new Set(this.state.failed);
    failed.add(key.slice(4));
    this.set({ failed });
  }

  private dropOwn(choice: MusicChoice): void {
    if (choice.kind !== "own") return;
    this.deps.forget(`own:${choice.id}`);
    void this.deps.files.remove(choice.id).catch(() => undefined);
  }

  private setPrefs(prefs: MusicPrefs): void {
    const normal = readPrefs(prefsText(prefs));
    write(this.deps.storage, PREFS_KEY, prefsText(normal));
    this.set({ prefs: normal });
  }

  private setChoice(roomId: string, choice: MusicChoice): void {
    const choices = withChoice(this.state.choices, roomId, choice);
    write(this.deps.storage, CHOICES_KEY, JSON.stringify(choices));
    this.set({ choices });
  }

  private set(patch: Partial<MusicState>): void {
    this.state = { ...this.state, ...patch };
    for (const listener of [...this.listeners]) listener();
  }
}

export function useMusicState(store: MusicStore): MusicState {
  return useSyncExternalStore(store.subscribe, store.current, store.current);
}
