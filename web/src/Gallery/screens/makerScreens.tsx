// The makers in each of their states, on fixture jobs: a stand-in job client
// answers with the job the state shows, and its previews are the built-in
// sample pictures.

import { setGemBalance, type GemBalance } from "../../MainWindow/gems/gemBalance";
import type { GenJob, GenJobsApi } from "../../MainWindow/makers/genJobs";
import { readJob } from "../../MainWindow/makers/genJobs";
import type { MadeThingsApi } from "../../MainWindow/makers/madeThings";
import type { MakerServices } from "../../MainWindow/makers/makerServices";
import { ServicesProvider } from "../../MainWindow/root/services";
import { MakerByProduct } from "../../MainWindow/screens/makers/MakerByProduct";
import { BUILT_IN_PRODUCTS, type Product } from "../../MainWindow/gems/gemProducts";
import { builtInAsset } from "../../shared/looks/builtInArt";
import { DEFAULT_SNAPSHOT, type RoomSummary, type ViewSnapshot } from "../../shared/snapshot";
import { galleryServices, pending } from "./fixtures";
import { MAIN_APP_SIZE, type ScreenSheetSpec, type ScreenState, type Step } from "./screenState";

const ROOM = "room-1";
const NOW = Date.now();

function studio(startedByMe: boolean): RoomSummary {
  return {
    id: ROOM,
    name: "Studio",
    theme: "snowy_cabin",
    here: 2,
    members: 4,
    active: true,
    startedByMe,
    unread: 0,
    chatMuted: false,
  };
}

const SNAPSHOT: ViewSnapshot = {
  ...DEFAULT_SNAPSHOT,
  me: { userId: "me", name: "Ana", avatarId: 3, look: null },
  room: { id: ROOM, name: "Studio", seatCount: 5, theme: "snowy_cabin" },
  rooms: [studio(true)],
};
const GUEST: ViewSnapshot = { ...SNAPSHOT, rooms: [studio(false)] };

const FILES: Record<GenJob["kind"], Record<string, string>> = {
  photo_character: Object.fromEntries(
    ["working", "need_hand", "celebrating", "annoyed-left", "annoyed-right"].map((p) => [
      p,
      builtInAsset("character-working.png"),
    ]),
  ),
  pet: {
    sit: "/pets/cat-sit.png",
    sleep: "/pets/cat-sleep.png",
    stretch: "/pets/cat-stretch.png",
    walk1: "/pets/cat-walk1.png",
    walk2: "/pets/cat-walk2.png",
    walk3: "/pets/cat-walk3.png",
    walk4: "/pets/cat-walk4.png",
  },
  room_art: { wide: builtInAsset("room-sky_cafe-wide.jpg"), tall: builtInAsset("room-sky_cafe-wide.jpg") },
  decor_item: { sprite: builtInAsset("item-car.png") },
};

function job(kind: GenJob["kind"], fields: Record<string, unknown>): GenJob {
  return readJob({
    id: `job-${kind}`,
    kind,
    status: "drawing",
    step: "draw",
    input: { source: "photo" },
    created_at: new Date(NOW - 12_000).toISOString(),
    updated_at: "u",
    redraws: 0,
    room_id: kind === "room_art" || kind === "decor_item" ? ROOM : null,
    preview: {
      files: Object.fromEntries(Object.keys(FILES[kind]).map((k) => [k, k])),
      meta: { features: ["Brown hair", "Light skin", "Blue top"] },
    },
    ...fields,
  })!;
}

function services(shown: GenJob | null, balance: GemBalance, over: Partial<MakerServices> = {}): MakerServices {
  const jobs: GenJobsApi = {
    start: pending,
    uploadPhoto: pending,
    submit: pending,
    keep: pending,
    redraw: pending,
    leave: pending,
    consent: pending,
    activeJob: async () => shown,
    jobById: async () => shown,
    watch: () => ({ stop() {} }),
    previewUrls: async (j) => FILES[j.kind],
  };
  return {
    jobs,
    made: {} as MadeThingsApi,
    refreshBalance: async () => setGemBalance(balance),
    gems: { balance: async () => balance, products: async () => ({ ...BUILT_IN_PRODUCTS }), ledger: async () => [] },
    canDecorate: async () => true,
    roomItemCount: async () => 3,
    roomItemSprite: async () => builtInAsset("item-car.png"),
    ...over,
  };
}

const RICH: GemBalance = { available: 180, held: 0, owing: 0 };
const HOLDING: GemBalance = { available: 80, held: 100, owing: 0 };

function maker(
  id: string,
  title: string,
  product: Product,
  shown: GenJob | null,
  {
    balance = shown ? HOLDING : RICH,
    snapshot = SNAPSHOT,
    steps,
    over,
  }: { balance?: GemBalance; snapshot?: ViewSnapshot; steps?: Step[]; over?: Partial<MakerServices> } = {},
): ScreenState {
  const made = services(shown, balance, over);
  return {
    id: `maker-${id}`,
    title,
    view: "main",
    size: MAIN_APP_SIZE,
    render: () => (
      <ServicesProvider services={galleryServices({}, snapshot)}>
        <div className="main-view">
          <MakerByProduct product={product} services={made} roomId={null} onDone={() => {}} onStartNext={() => {}} />
        </div>
      </ServicesProvider>
    ),
    steps,
  };
}

const char = (fields: Record<string, unknown>) => job("photo_character", fields);
const pet = (fields: Record<string, unknown>) => job("pet", { input: { source: "photo", name: "Pip" }, ...fields });
const room = (fields: Record<string, unknown>) =>
  job("room_art", { input: { source: "style", style_key: "rooftop_night" }, ...fields });
const item = (fields: Record<string, unknown>) =>
  job("decor_item", { input: { source: "idea", idea: "a toy car", name: "Toy car" }, ...fields });

export const MAKER_SHEET: ScreenSheetSpec = {
  id: "screen-makers",
  title: "Makers",
  intro:
    "The four makers from pick to settled: consent, receipts short and covered, drawing and slow, previews with and without redraws, refusals, failures and the room and item gates.",
  states: [
    maker("character-pick", "Character: pick a photo, consent asked", "character", null),
    maker("room-pick", "Room: photo, idea or style", "room", null, { steps: [{ click: "Rooftop night" }] }),
    maker("room-confirm", "Room: confirm a style", "room", null, {
      steps: [{ click: "Rooftop night" }, { click: "Continue" }],
    }),
    maker("room-confirm-short", "Room: not enough gems", "room", null, {
      balance: { available: 40, held: 0, owing: 0 },
      steps: [{ click: "Garden" }, { click: "Continue" }],
    }),
    maker("item-pick", "Item: name and idea", "item", null, {
      steps: [{ fill: "Describe your item", value: "a lava lamp shaped like a cat" }],
    }),
    maker("character-drawing", "Character: drawing", "character", char({ step: "draw" })),
    maker(
      "character-slow",
      "Character: still drawing after a minute",
      "character",
      char({ created_at: new Date(NOW - 75_000).toISOString() }),
    ),
    maker("character-preview", "Character: preview", "character", char({ status: "preview", step: "preview" })),
    maker(
      "character-preview-last",
      "Character: all redraws used",
      "character",
      char({ status: "preview", step: "preview", redraws: 3 }),
    ),
    maker(
      "character-preview-short",
      "Character: a redraw needs more gems",
      "character",
      char({ status: "preview", step: "preview", redraws: 1 }),
      { balance: { available: 10, held: 100, owing: 0 } },
    ),
    maker(
      "character-settling",
      "Character: kept, poses finishing",
      "character",
      char({ status: "finishing", step: "poses" }),
    ),
    maker("character-ready", "Character: ready", "character", char({ status: "ready", step: "done" }), {
      balance: RICH,
    }),
    maker("pet-preview", "Pet: preview", "pet", pet({ status: "preview", step: "preview" })),
    maker(
      "pet-refused",
      "Pet: no animal in the photo",
      "pet",
      pet({ status: "refused", step: "check", refuse_reason: "no_animal" }),
      { balance: RICH },
    ),
    maker("pet-failed", "Pet: failed before the preview", "pet", pet({ status: "failed", step: "draw" }), {
      balance: RICH,
    }),
    maker("pet-failed-kept", "Pet: poses failed after keeping", "pet", pet({ status: "failed", step: "poses" }), {
      balance: RICH,
    }),
    maker("room-preview", "Room: preview", "room", room({ status: "preview", step: "preview" })),
    maker(
      "room-settled",
      "Room: live, phone view finishing",
      "room",
      room({ status: "finishing", step: "phone_view" }),
    ),
    maker("room-refused", "Room: refused idea", "room", room({ status: "refused", step: "check" }), { balance: RICH }),
    maker("room-gate", "Room: only the host", "room", null, { snapshot: GUEST }),
    maker("item-preview", "Item: preview in the room", "item", item({ status: "preview", step: "preview" })),
    maker(
      "item-settled",
      "Item: ready to place",
      "item",
      item({ status: "ready", step: "done", result_id: "made-1" }),
      { balance: RICH },
    ),
    maker("item-gate-decorate", "Item: cannot decorate", "item", null, { over: { canDecorate: async () => false } }),
    maker("item-gate-full", "Item: twelve items", "item", null, { over: { roomItemCount: async () => 12 } }),
  ],
};
