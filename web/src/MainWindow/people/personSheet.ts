// Which person's card is open, and a counter that tells the views showing
// people to load them again. One store serves the whole main window: any
// view opens a card by putting a person in it, and the card's host shows
// whoever is there. The store keeps its state, so a person put in before the
// host listens is the one it shows when it starts listening.

import { useSyncExternalStore } from "react";
import type { Look } from "../../shared/snapshot";
import type { RoomTheme } from "../backend/records";

/** What an opener knows of the person, for the card to show before it loads. */
export interface PersonHint {
  userId: string;
  name: string;
  avatarId: number | null;
  look: Look | null;
  /** "safety" opens the hide-and-report step at once. */
  startStep?: "main" | "safety";
  inRoom?: boolean;
  visitJoinedAt?: string | null;
  /** The room's scene, for the card's picture. */
  roomStyle?: RoomTheme;
  roomName?: string | null;
}

export interface PersonSheetState {
  person: PersonHint | null;
  version: number;
}

export class PersonSheetStore {
  private state: PersonSheetState = { person: null, version: 0 };
  private readonly listeners = new Set<() => void>();

  readonly current = (): PersonSheetState => this.state;

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  open(person: PersonHint): void {
    this.set({ ...this.state, person });
  }

  close(): void {
    if (this.state.person !== null) this.set({ ...this.state, person: null });
  }

  bumpVersion(): void {
    this.set({ ...this.state, version: this.state.version + 1 });
  }

  private set(next: PersonSheetState): void {
    this.state = next;
    for (const listener of [...this.listeners]) listener();
  }
}

export const personSheet = new PersonSheetStore();

export function openPerson(person: PersonHint): void {
  personSheet.open(person);
}

export function closePerson(): void {
  personSheet.close();
}

/** Views that show people load them again when the version changes. */
export function bumpPeopleVersion(): void {
  personSheet.bumpVersion();
}

export function usePersonSheet(store: PersonSheetStore = personSheet): PersonSheetState {
  return useSyncExternalStore(store.subscribe, store.current, store.current);
}
