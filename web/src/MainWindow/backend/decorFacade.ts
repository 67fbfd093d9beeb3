// The facade's room decor: the room's placed things and drawn items, whether
// the user may decorate, placing, moving, resizing and removing, and the
// live feed of the room's decor changes. Unlike the other domains a failure
// leaves with the backend's own message, because the decor screens word
// their errors themselves (decorErrors) from the machine words in it.

import type { RealtimeChannel, SupabaseClient } from "@supabase/supabase-js";
import { callProcedure, DECOR_CHANNEL, readRow } from "../../client/contract";
import { failureText } from "../../shared/backendErrors";
import { decorReloads } from "../decor/decorFeed";
import { isMissingProcedure, placedDecorRows, type PlacedDecorRow } from "../decor/decorRows";
import { readDrawnItemRow, type DrawnItem, type ShelfEntry } from "../decor/drawnItems";
import { mappedBy, type FacadeDeps } from "./facadeParts";

/** A drawn item of the room: as the catalogue sizes it, and as its shelf shows it. */
export interface MadeItem {
  item: DrawnItem;
  shelf: ShelfEntry;
}

export interface DecorFeed {
  close(): void;
}

export interface DecorOps {
  /** The room's placed things; a backend without the newer listing answers through the older one. */
  listRoomDecor(roomId: string): Promise<PlacedDecorRow[]>;
  /** The room's drawn items; none from a backend without them. */
  listRoomItems(roomId: string): Promise<MadeItem[]>;
  canDecorate(roomId: string): Promise<boolean>;
  placeDecor(roomId: string, itemKey: string, x: number, y: number): Promise<PlacedDecorRow>;
  placeCustomDecor(roomId: string, itemId: string, x: number, y: number, scale?: number): Promise<PlacedDecorRow>;
  moveDecor(rowId: string, x: number, y: number): Promise<PlacedDecorRow>;
  updateCustomDecor(rowId: string, x: number, y: number, scale: number): Promise<PlacedDecorRow>;
  removeDecor(rowId: string): Promise<void>;
  deleteCustomItem(itemId: string): Promise<void>;
  /** Calls onChange once per burst of row changes of the room's decor, until closed. */
  openDecorFeed(roomId: string, onChange: () => void): DecorFeed;
}

/** Runs a call so that its failure leaves as an error carrying the backend's message. */
const withMessage = mappedBy((failure) => (failure instanceof Error ? failure : new Error(failureText(failure))));

/** The written row of an answer: the first of a list, or the object itself; none is a row gone missing. */
function writtenRow(answer: unknown, roomId?: string): PlacedDecorRow {
  const raw = readRow<Record<string, unknown>>(answer);
  const room = roomId ?? (typeof raw?.room_id === "string" ? raw.room_id : "");
  const [row] = placedDecorRows(raw === null ? [] : [raw], room);
  if (!row) throw new Error("not_found");
  return row;
}

type Listenable = { on(type: string, filter: Record<string, unknown>, callback: () => void): unknown };

export function decorOps({ client }: FacadeDeps): DecorOps {
  return {
    listRoomDecor: withMessage(async (roomId: string) => {
      try {
        return placedDecorRows(await callProcedure(client, "list_room_decor_v2", { p_room: roomId }), roomId);
      } catch (failure) {
        if (!isMissingProcedure(failure)) throw failure;
        return placedDecorRows(await callProcedure(client, "list_room_decor", { p_room: roomId }), roomId, true);
      }
    }),
    listRoomItems: withMessage(async (roomId: string) => {
      let answer: unknown;
      try {
        answer = await callProcedure(client, "list_room_items", { p_room: roomId });
      } catch (failure) {
        if (isMissingProcedure(failure)) return [];
        throw failure;
      }
      return (Array.isArray(answer) ? answer : [])
        .map((row) => readDrawnItemRow(row))
        .filter((made): made is MadeItem => made !== null);
    }),
    canDecorate: withMessage(
      async (roomId: string) => (await callProcedure(client, "can_decorate", { p_room: roomId })) === true,
    ),
    placeDecor: withMessage(async (roomId: string, itemKey: string, x: number, y: number) =>
      writtenRow(
        await callProcedure(client, "place_decor", { p_room: roomId, p_item_key: itemKey, p_x: x, p_y: y }),
        roomId,
      ),
    ),
    placeCustomDecor: withMessage(async (roomId: string, itemId: string, x: number, y: number, scale: number = 1) =>
      writtenRow(
        await callProcedure(client, "place_custom_decor", {
          p_room: roomId,
          p_item: itemId,
          p_x: x,
          p_y: y,
          p_scale: scale,
        }),
        roomId,
      ),
    ),
    moveDecor: withMessage(async (rowId: string, x: number, y: number) =>
      writtenRow(await callProcedure(client, "move_decor", { p_id: rowId, p_x: x, p_y: y })),
    ),
    updateCustomDecor: withMessage(async (rowId: string, x: number, y: number, scale: number) =>
      writtenRow(await callProcedure(client, "update_custom_decor", { p_id: rowId, p_x: x, p_y: y, p_scale: scale })),
    ),
    removeDecor: withMessage(async (rowId: string) => {
      await callProcedure(client, "remove_decor", { p_id: rowId });
    }),
    deleteCustomItem: withMessage(async (itemId: string) => {
      await callProcedure(client, "delete_custom_item", { p_item: itemId });
    }),
    openDecorFeed(roomId, onChange) {
      const reloads = decorReloads(onChange);
      const channel: RealtimeChannel = (client as SupabaseClient).channel(DECOR_CHANNEL.name(roomId));
      for (const change of DECOR_CHANNEL.rowChanges(roomId)) {
        for (const event of change.events) {
          (channel as unknown as Listenable).on(
            "postgres_changes",
            { event, schema: "public", table: change.table, filter: change.filter },
            () => reloads.changed(),
          );
        }
      }
      channel.subscribe();
      let closed = false;
      return {
        close() {
          if (closed) return;
          closed = true;
          reloads.stop();
          void Promise.resolve()
            .then(() => client.removeChannel(channel))
            .catch(() => {});
        },
      };
    },
  };
}
