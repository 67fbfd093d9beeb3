// Decorate mode over a room's stage, with its catalogue rail over the
// window's side, in each of its states: decorating with room to spare, a
// full room, a drawn item selected for resizing, a room with no drawn items
// and a notice.

import { useRef } from "react";
import { builtInCatalogue } from "../../MainWindow/decor/builtInCatalogue";
import { itemsOfTheme } from "../../MainWindow/decor/catalogue";
import type { PlacedDecorRow } from "../../MainWindow/decor/decorRows";
import { decorCount } from "../../MainWindow/decor/limits";
import { placedThings } from "../../MainWindow/decor/placedDecor";
import type { DecorLayerView } from "../../MainWindow/decor/useDecorLayer";
import { BUILT_IN_PRODUCTS } from "../../MainWindow/gems/gemProducts";
import { ServicesProvider } from "../../MainWindow/root/services";
import { DecorateLayer } from "../../MainWindow/screens/decorate/DecorateLayer";
import { DecorDrawing } from "../../MainWindow/screens/room/DecorDrawing";
import { decorDrawingView } from "../../MainWindow/screens/room/decorDrawingView";
import { LAMP, PICTURES, row } from "../sheets/RoomDecorSheet";
import { StagePreview, stageLayout } from "../stagePreview";
import { galleryServices } from "./fixtures";
import { MAIN_APP_SIZE, type ScreenSheetSpec, type ScreenState } from "./screenState";

const W = 760;
const H = 460;
const THEME = "greenhouse";
const DESKS = 3;
const catalogue = builtInCatalogue();

const ROWS: PlacedDecorRow[] = [
  row("ficus", { item_key: "ficus", x: 0.17, y: 0.85, z: 1 }),
  row("lamp-post", { item_key: "floor_lamp", x: 0.88, y: 0.15, z: 2 }),
  row("beanbag", { item_key: "beanbag", x: 0.8, y: 0.92, z: 3 }),
  row("drawn", { custom_item_id: "lamp", x: 0.37, y: 0.9, z: 4, scale: 1.2 }),
];

const services = galleryServices({
  makers: {
    gems: {
      balance: async () => ({ available: 70, held: 0, owing: 0 }),
      products: async () => ({ ...BUILT_IN_PRODUCTS }),
    },
  } as never,
});

const still = () => {};

function view({ count, selected = null, shelf = true, notice = null }: Fixture): DecorLayerView {
  const layout = stageLayout(W, H, THEME, DESKS);
  const placed = placedThings(ROWS, [LAMP], catalogue, layout.floor).map((p) => ({
    ...p,
    picture: PICTURES[p.custom ? "lamp" : p.item.key] ?? "",
  }));
  const { full } = decorCount(count);
  return {
    placed,
    catalogue,
    drawer: itemsOfTheme(catalogue, THEME),
    shelf: shelf ? [{ ...LAMP.shelf, iconUrl: PICTURES.lamp! }] : [],
    drawnItems: shelf ? [LAMP.item] : [],
    shelfSelected: null,
    selected,
    count,
    full,
    canEdit: true,
    editing: true,
    notice,
    load: "ready",
    loadError: null,
    select: still,
    setEditing: still,
    flash: still,
    place: () => "",
    placeFromShelf: () => "",
    move: () => "",
    previewScale: still,
    commitScale: still,
    remove: still,
    removeItem: async () => {},
    reload: async () => {},
  };
}

interface Fixture {
  count: number;
  selected?: string | null;
  shelf?: boolean;
  notice?: string | null;
}

function DecorateStage(fixture: Fixture) {
  const layout = stageLayout(W, H, THEME, DESKS);
  const layer = view(fixture);
  const stage = useRef<HTMLDivElement>(null);
  return (
    <ServicesProvider services={services}>
      <main className="main-view gallery-workroom-page gallery-decorate-page">
        <h1 className="gallery-workroom-title">The Greenhouse</h1>
        <div ref={stage} className="gallery-decorate-stage">
          <StagePreview
            layout={layout}
            theme={THEME}
            // Empty desks: the overlay's name plates are drawn from the overlay's own values, not the tokens.
            people={[]}
            placed={layer.placed}
            label={`Decorating, ${layer.count} things`}
            decor={(order) => (
              <>
                <DecorDrawing
                  view={decorDrawingView({ placed: [], order, load: "ready", loadError: null, notice: layer.notice })}
                />
                <DecorateLayer
                  layer={layer}
                  order={order}
                  floor={layout.floor}
                  desks={DESKS}
                  stageRef={stage}
                  roomId="room"
                  meId="me"
                  isHost
                />
              </>
            )}
          />
        </div>
      </main>
    </ServicesProvider>
  );
}

const state = (id: string, title: string, fixture: Fixture): ScreenState => ({
  id,
  title,
  view: "main",
  size: MAIN_APP_SIZE,
  render: () => <DecorateStage {...fixture} />,
});

export const DECORATE_SHEET: ScreenSheetSpec = {
  id: "screen-decorate",
  title: "Decorate mode",
  intro:
    "The room's stage dimmed under its floor's outline, every placed thing with its hit area and ×, the Decorate toolbar, and the catalogue rail over the window's side: with room to spare, full, a drawn item selected, and no drawn items with a notice.",
  states: [
    state("decorate-23", "Decorating, 23 of 24", { count: 23 }),
    state("decorate-full", "Full: the rail's items are unavailable", { count: 24 }),
    state("decorate-selected", "A drawn item selected, with its resize handle", { count: 4, selected: "drawn" }),
    state("decorate-no-items", "No drawn items yet, and a notice", {
      count: 4,
      shelf: false,
      notice: "That spot is off the floor.",
    }),
  ],
};
