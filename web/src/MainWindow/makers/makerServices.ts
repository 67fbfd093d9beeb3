// What the maker screens need from the window: the job client, the made
// things, the gem balance refresh and the room's decorating answers.

import type { SupabaseClient } from "@supabase/supabase-js";
import { fetchGemBalance, refreshBalance, type GemBalance } from "../gems/gemBalance";
import { fetchGemLedger, fetchGemProducts, type LedgerRow } from "../gems/gemLedger";
import type { GemProduct, Product } from "../gems/gemProducts";
import { createGenJobsApi, type GenJobsApi } from "./genJobs";
import { createMadeThingsApi, type MadeThingsApi } from "./madeThings";

export interface MakerServices {
  jobs: GenJobsApi;
  made: MadeThingsApi;
  /** Fetches the balance into the page's store; silent on failure. */
  refreshBalance(): Promise<void>;
  /** The wallet's reads: the balance (raising a BackendError), the costs and the ledger (both quiet). */
  gems: {
    balance(): Promise<GemBalance>;
    products(): Promise<Record<Product, GemProduct>>;
    ledger(kinds: readonly string[] | null, limit: number): Promise<LedgerRow[]>;
  };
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
    gems: {
      balance: async () => fetchGemBalance(await client()),
      products: async () => fetchGemProducts(await client()),
      ledger: async (kinds, limit) => fetchGemLedger(await client(), kinds, limit),
    },
    canDecorate: (roomId) => decor.canDecorate(roomId),
    roomItemCount: async (roomId) => (await decor.listRoomItems(roomId)).length,
    roomItemSprite: async (roomId, itemId) =>
      (await decor.listRoomItems(roomId)).find((entry) => entry.shelf.id === itemId)?.shelf.spriteUrl ?? null,
  };
}
