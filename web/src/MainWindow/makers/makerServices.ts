// What the maker screens need from the window: the job client, the made
// things, the gem balance refresh and the room's decorating answers.

import type { SupabaseClient } from "@supabase/supabase-js";
import { refreshBalance } from "../gems/gemBalance";
import { createGenJobsApi, type GenJobsApi } from "./genJobs";
import { createMadeThingsApi, type MadeThingsApi } from "./madeThings";

export interface MakerServices {
  jobs: GenJobsApi;
  made: MadeThingsApi;
  /** Fetches the balance into the page's store; silent on failure. */
  refreshBalance(): Promise<void>;
  canDecorate(roomId: string): Promise<boolean>;
  /** How many drawn items the room has. */
  roomItemCount(roomId: string): Promise<number>;
  /** The sprite address of one of the room's drawn items, once it is on the room's shelf. */
  roomItemSprite(roomId: string, itemId: string): Promise<string | null>;
}

export function createMakerServices(
  client: () => Promise<SupabaseClient>,
  decor: {
    canDecorate(roomId: string): Promise<boolean>;
    listRoomItems(roomId: string): Promise<{ shelf: { id: string; spriteUrl: string } }[]>;
  },
): MakerServices {
  return {
    jobs: createGenJobsApi(client),
    made: createMadeThingsApi(client),
    refreshBalance: () => refreshBalance(client),
    canDecorate: (roomId) => decor.canDecorate(roomId),
    roomItemCount: async (roomId) => (await decor.listRoomItems(roomId)).length,
    roomItemSprite: async (roomId, itemId) =>
      (await decor.listRoomItems(roomId)).find((entry) => entry.shelf.id === itemId)?.shelf.spriteUrl ?? null,
  };
}
