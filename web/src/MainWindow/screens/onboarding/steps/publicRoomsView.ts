// The public rooms a new user may join from the room step, in the four
// states of their list.

import { joinLabel } from "../../../backend/peopleRecords";
import type { PublicRoomSummary } from "../../../backend/records";
import { FORM_TEXTS } from "../onboardingTexts";

export type PublicRooms =
  | { state: "loading" }
  | { state: "failed" }
  | {
      state: "loaded";
      rooms: readonly Pick<PublicRoomSummary, "id" | "name" | "here" | "about" | "approveRequests">[];
    };

export interface PublicRoomRow {
  id: string;
  name: string;
  /** " · {n} here" after the name. */
  here: string;
  about: string | null;
  action: string;
}

export type PublicRoomsDrawing =
  | { kind: "loading"; text: string }
  | { kind: "failed"; text: string }
  | { kind: "empty"; text: string }
  | { kind: "rows"; rows: PublicRoomRow[] };

export function publicRoomsView(list: PublicRooms): PublicRoomsDrawing {
  const T = FORM_TEXTS.room;
  if (list.state === "loading") return { kind: "loading", text: T.loading };
  if (list.state === "failed") return { kind: "failed", text: T.loadFailed };
  if (list.rooms.length === 0) return { kind: "empty", text: T.noRooms };
  return {
    kind: "rows",
    rows: list.rooms.map((room) => ({
      id: room.id,
      name: room.name,
      here: T.here(room.here),
      about: room.about,
      action: joinLabel(room),
    })),
  };
}
