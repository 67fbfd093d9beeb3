// The room's decor drawing over a stage, in each of its states, with fixture
// rows. Gallery builds have no backend, so the things' pictures are small
// drawings of their own.

import { builtInCatalogue } from "../../MainWindow/decor/builtInCatalogue";
import type { DecorLoadStatus } from "../../MainWindow/decor/decorLayer";
import type { PlacedDecorRow } from "../../MainWindow/decor/decorRows";
import { readDrawnItemRow } from "../../MainWindow/decor/drawnItems";
import { placedThings } from "../../MainWindow/decor/placedDecor";
import { DecorDrawing } from "../../MainWindow/screens/room/DecorDrawing";
import { decorDrawingView } from "../../MainWindow/screens/room/decorDrawingView";
import { Group, Sheet, Specimen, Specimens } from "../Sheet";
import { StagePreview, stageLayout, type StagePerson } from "../stagePreview";

export const W = 432;
// Tall enough that three desks stand on the floor with their plates (a stage shorter than its desks
// lets the plates fall off its bottom).
export const H = 344;

const svg = (body: string, w = 100, h = 100) =>
  `data:image/svg+xml,${encodeURIComponent(`<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${w} ${h}" preserveAspectRatio="none">${body}</svg>`)}`;

// Stand-ins for the pictures the "decor" storage serves.
export const PICTURES: Record<string, string> = {
  ficus: svg(
    `<rect x="30" y="78" width="40" height="22" rx="4" fill="#D27A4E"/><circle cx="50" cy="40" r="30" fill="#4F9A4B"/><circle cx="36" cy="28" r="16" fill="#7CC36E"/>`,
  ),
  floor_lamp: svg(
    `<rect x="46" y="20" width="8" height="76" fill="#5B6370"/><rect x="30" y="94" width="40" height="6" rx="3" fill="#3A3F4A"/><path d="M24 30 L76 30 L64 0 L36 0 Z" fill="#F2C14E"/>`,
  ),
  beanbag: svg(
    `<ellipse cx="50" cy="62" rx="48" ry="38" fill="#3D6FB6"/><ellipse cx="42" cy="50" rx="20" ry="12" fill="#5B8BD0"/>`,
  ),
  snowy_cabin__fur_rug: svg(`<ellipse cx="50" cy="50" rx="50" ry="50" fill="#F3E7D3"/>`),
  snowy_cabin__wood_stove: svg(
    `<rect x="20" y="30" width="60" height="64" rx="6" fill="#3A3F4A"/><rect x="34" y="50" width="32" height="24" rx="3" fill="#E8893A"/><rect x="44" y="0" width="12" height="30" fill="#5B6370"/>`,
  ),
  lamp: svg(
    `<path d="M25 100 L75 100 L68 80 L32 80 Z" fill="#5B4A8A"/><path d="M34 80 C28 55 32 30 38 20 L62 20 C68 30 72 55 66 80 Z" fill="#F6B8D2"/><circle cx="50" cy="60" r="9" fill="#F2766B"/>`,
  ),
};

export const PEOPLE: StagePerson[] = [
  { key: "u-dana", name: "Dana", avatarId: 4 },
  { key: "u-maya", name: "Maya", avatarId: 2 },
  { key: "u-leo", name: "Leo", avatarId: 10 },
];

export const row = (id: string, patch: Partial<PlacedDecorRow>): PlacedDecorRow => ({
  id,
  room_id: "room",
  item_key: null,
  custom_item_id: null,
  x: 0.5,
  y: 0.5,
  z: 1,
  scale: 1,
  placed_by: null,
  placed_at: "",
  ...patch,
});

export const LAMP = readDrawnItemRow({ id: "lamp", name: "Cat lava lamp", width: 0.4, width_px: 240, height_px: 300 })!;

// Spots inside the part of the picture a stage this narrow shows.
const ROWS: PlacedDecorRow[] = [
  row("rug", { item_key: "snowy_cabin__fur_rug", x: 0.5, y: 0.96, z: 1 }),
  row("stove", { item_key: "snowy_cabin__wood_stove", x: 0.15, y: 0.03, z: 2 }),
  row("ficus", { item_key: "ficus", x: 0.17, y: 0.85, z: 3 }),
  row("lamp-post", { item_key: "floor_lamp", x: 0.88, y: 0.15, z: 4 }),
  row("beanbag", { item_key: "beanbag", x: 0.8, y: 0.92, z: 5 }),
  row("tmp-op-1", { custom_item_id: "lamp", x: 0.37, y: 0.25, z: 6, scale: 1.2 }),
];

function DecorStage({
  theme,
  desks,
  rows,
  load,
  loadError = null,
  notice = null,
  missingPictures = false,
}: {
  theme: string;
  desks: number;
  rows: PlacedDecorRow[];
  load: DecorLoadStatus;
  loadError?: string | null;
  notice?: string | null;
  missingPictures?: boolean;
}) {
  const layout = stageLayout(W, H, theme, desks);
  const placed = placedThings(rows, [LAMP], builtInCatalogue(), layout.floor).map((p) => ({
    ...p,
    picture: missingPictures ? "" : (PICTURES[p.custom ? "lamp" : p.item.key] ?? ""),
  }));
  return (
    <StagePreview
      layout={layout}
      theme={theme}
      people={PEOPLE.slice(0, desks)}
      placed={placed}
      label={`A ${desks}-desk room`}
      decor={(order) => (
        <DecorDrawing
          view={decorDrawingView({ placed, order, load, loadError, notice })}
          onRetry={() => {}}
          loadingDelayMs={0}
        />
      )}
    />
  );
}

export function RoomDecorSheet() {
  return (
    <Sheet
      id="room-decor"
      title="Room decor"
      intro="The room's placed things over its stage, stacked among the people by depth: rugs under everything, a thing still on its way to the backend a little lighter."
    >
      <Group title="States">
        <Specimens columns={2}>
          <Specimen label="With decor (a rug, a wall stove, a drawn item on its way)">
            <DecorStage theme="snowy_cabin" desks={3} rows={ROWS} load="ready" />
          </Specimen>
          <Specimen label="Loading">
            <DecorStage theme="greenhouse" desks={3} rows={[]} load="loading" />
          </Specimen>
          <Specimen label="Empty: the room as it is">
            <DecorStage theme="greenhouse" desks={3} rows={[]} load="ready" />
          </Specimen>
          <Specimen label="Error, with Try again">
            <DecorStage
              theme="greenhouse"
              desks={3}
              rows={[]}
              load="error"
              loadError="No connection right now. Trying again soon."
            />
          </Specimen>
          <Specimen label="A notice">
            <DecorStage
              theme="snowy_cabin"
              desks={3}
              rows={ROWS.slice(0, 5)}
              load="ready"
              notice="This room has 24 things. Remove one first."
            />
          </Specimen>
          <Specimen label="Pictures that did not load">
            <DecorStage theme="snowy_cabin" desks={3} rows={ROWS.slice(1, 5)} load="ready" missingPictures />
          </Specimen>
        </Specimens>
      </Group>
    </Sheet>
  );
}
