// The Store and "Your characters" in the gallery: loading, a wallet that
// failed, short and covered tiles, the collection with kept pets, and the
// characters with and without a drawn one, a failed load and the delete question.

import { setGemBalance, type GemBalance } from "../../MainWindow/gems/gemBalance";
import { BUILT_IN_PRODUCTS } from "../../MainWindow/gems/gemProducts";
import type { DrawnPetEntry, MadeThingsApi, MyCustomLook } from "../../MainWindow/makers/madeThings";
import type { MakerServices } from "../../MainWindow/makers/makerServices";
import type { AppServices } from "../../MainWindow/root/appServices";
import { ServicesProvider } from "../../MainWindow/root/services";
import { GemsScreen } from "../../MainWindow/screens/gems/GemsScreen";
import { StoreScreen } from "../../MainWindow/screens/gems/StoreScreen";
import type { LedgerRow } from "../../MainWindow/gems/gemLedger";
import { YourCharacters } from "../../MainWindow/screens/gems/YourCharacters";
import { DEFAULT_SNAPSHOT, type ViewSnapshot } from "../../shared/snapshot";
import { galleryServices, pending } from "./fixtures";
import { MAIN_APP_SIZE, type ScreenSheetSpec, type ScreenState, type Step } from "./screenState";

const SNAPSHOT: ViewSnapshot = {
  ...DEFAULT_SNAPSHOT,
  me: { userId: "me", name: "Ana", avatarId: 3, look: null },
};

const NOTHING: MyCustomLook = { characterKind: "look", photo: null, pet: null };
const DRAWN: MyCustomLook = {
  characterKind: "photo",
  photo: { id: "photo-1", poses: [], createdAt: "2026-11-14T10:00:00Z" },
  pet: { id: "pet-1", name: "Pip", createdAt: "2026-11-20T10:00:00Z" },
};
const KEPT: DrawnPetEntry[] = [
  { id: "pet-1", name: "Pip", createdAt: "2026-11-20T10:00:00Z", inUse: true },
  { id: "pet-2", name: "Tofu", createdAt: "2026-11-18T10:00:00Z", inUse: false },
];

const failing = async (): Promise<never> => {
  throw new Error("offline");
};

interface Fixture {
  balance?: GemBalance | "loading" | "failed";
  /** The balance already on the page when the fetch fails. */
  last?: GemBalance;
  mine?: MyCustomLook | "loading" | "failed";
  kept?: DrawnPetEntry[];
  pet?: string | null;
  ledger?: LedgerRow[] | "loading" | "failed";
}

const DAY = 86_400_000;
const at = (daysAgo: number) => new Date(Date.now() - daysAgo * DAY).toISOString();
const LEDGER: LedgerRow[] = [
  { id: "l1", delta: -25, kind: "redraw_spend", product: "character", holdId: null, note: null, createdAt: at(0) },
  { id: "l2", delta: -100, kind: "hold", product: "character", holdId: "h1", note: null, createdAt: at(0) },
  { id: "l3", delta: 80, kind: "release", product: "pet", holdId: "h0", note: null, createdAt: at(2) },
  { id: "l4", delta: -80, kind: "hold", product: "pet", holdId: "h0", note: null, createdAt: at(2) },
  { id: "l5", delta: 180, kind: "adjustment", product: null, holdId: null, note: "Welcome gems", createdAt: at(9) },
];

function storeServices({
  balance = { available: 70, held: 0, owing: 0 },
  mine = NOTHING,
  kept = [],
  pet = "dog",
  ledger = LEDGER,
}: Fixture) {
  const made = {
    myCustomLook: mine === "loading" ? pending : mine === "failed" ? failing : async () => mine,
    drawnPets: async () => kept,
    usePet: pending,
    usePhotoCharacter: pending,
    deletePhotoCharacter: pending,
    deletePet: pending,
  } as unknown as MadeThingsApi;
  const makers = {
    made,
    gems: {
      balance: balance === "loading" ? pending : balance === "failed" ? failing : async () => balance,
      products: async () => ({ ...BUILT_IN_PRODUCTS }),
      ledger:
        ledger === "loading"
          ? pending
          : ledger === "failed"
            ? failing
            : async (_kinds: readonly string[] | null, limit: number) => ledger.slice(0, limit),
    },
    jobs: { activeJob: async () => null },
  } as unknown as MakerServices;
  const workroom = { workroomProfile: async () => ({ pet }) } as unknown as AppServices["workroom"];
  return galleryServices({ makers, workroom }, SNAPSHOT);
}

function state(
  id: string,
  title: string,
  screen: "store" | "characters" | "gems",
  fixture: Fixture,
  steps?: Step[],
): ScreenState {
  return {
    id: `gems-${id}`,
    title,
    view: "main",
    size: MAIN_APP_SIZE,
    render: () => {
      // The page's shared balance as the screen finds it on opening.
      setGemBalance(fixture.last ?? null);
      return (
        <ServicesProvider services={storeServices(fixture)}>
          <main className="main-view gallery-workroom-page">
            {screen === "store" ? (
              <StoreScreen />
            ) : screen === "gems" ? (
              <GemsScreen onSettings={() => {}} />
            ) : (
              <YourCharacters onBack={() => {}} />
            )}
          </main>
        </ServicesProvider>
      );
    },
    steps,
  };
}

export const GEMS_SHEET: ScreenSheetSpec = {
  id: "screen-gems",
  title: "Store, Gems and characters",
  intro:
    "The Store with its balance loading, short and covered, and failed; the collection with kept pets; Your characters with a drawn character and pet, only the built one, loading, failed and asking before a delete.",
  states: [
    state("store-loading", "Store: balance and collection loading", "store", { balance: "loading", mine: "loading" }),
    state("store-70", "Store: 70 gems, the built-in dog", "store", {}),
    state("store-kept-pets", "Store: 180 gems, kept pets", "store", {
      balance: { available: 180, held: 0, owing: 0 },
      mine: DRAWN,
      kept: KEPT,
    }),
    state("store-failed", "Store: the balance did not load", "store", {
      balance: "failed",
      last: { available: 40, held: 0, owing: 0 },
      mine: "failed",
    }),
    state("gems-50", "Gems: 50 gems, nothing made yet", "gems", { balance: { available: 50, held: 0, owing: 0 } }),
    state("gems-180", "Gems: 180 gems, a drawn character and pet", "gems", {
      balance: { available: 180, held: 100, owing: 0 },
      mine: DRAWN,
    }),
    state("gems-owing", "Gems: owing after a refund, history failed", "gems", {
      balance: { available: 0, held: 0, owing: 30 },
      ledger: "failed",
    }),
    state("gems-loading", "Gems: loading", "gems", { balance: "loading", mine: "loading", ledger: "loading" }),
    state("gems-history", "Gems › History", "gems", {}, [{ click: "See all" }]),
    state("gems-history-empty", "Gems › History: nothing yet", "gems", { ledger: [] }, [{ click: "See all" }]),
    state("characters", "Your characters: drawn character and pet", "characters", { mine: DRAWN }),
    state("characters-built", "Your characters: only the built one", "characters", {}),
    state("characters-loading", "Your characters: loading", "characters", { mine: "loading" }),
    state("characters-failed", "Your characters: did not load", "characters", { mine: "failed" }),
    state("characters-delete", "Your characters: deleting the pet", "characters", { mine: DRAWN }, [
      { press: `.store-card:last-of-type button[aria-label="More"]` },
      { click: "Delete pet" },
    ]),
  ],
};
