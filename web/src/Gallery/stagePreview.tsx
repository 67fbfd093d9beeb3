// A room stage for the gallery and the stage harness: the theme's wide
// picture, a desk per seat with its person, and whatever decor it is given,
// stacked back to front by the stage's depth order. The room scene proper
// draws far more; this is the part the decor needs around it.

import type { CSSProperties, ReactNode } from "react";
import { builtInAsset, builtInSprite } from "../shared/looks/builtInArt";
import { NamePlate } from "../shared/NamePlate";
import type { PlacedThing } from "../MainWindow/decor/placedDecor";
import { decorKey, depthOrder, stageFloor, type DrawingEntry, type Floor } from "../MainWindow/decor/scene";
import {
  deskSlots,
  floorSpanAt,
  spriteWidthFor,
  stageGeometry,
  type DeskSlot,
  type StageGeometry,
} from "../MainWindow/stage/stageGeometry";
import "./stagePreview.css";

export interface StagePerson {
  key: string;
  name: string;
  avatarId: number;
}

export interface StageLayout {
  stage: StageGeometry;
  slots: DeskSlot[];
  floor: Floor;
}

export function stageLayout(width: number, height: number, theme: string, desks: number): StageLayout {
  const stage = stageGeometry(width, height, theme);
  const [wallLeft, wallRight] = floorSpanAt(stage, 0);
  const [frontLeft, frontRight] = floorSpanAt(stage, 1);
  const floor = stageFloor(width, height, spriteWidthFor(desks, stage), {
    wall: [wallLeft, wallRight],
    front: [frontLeft, frontRight],
  });
  return { stage, slots: deskSlots(desks, stage), floor };
}

const boxStyle = (box: { x: number; y: number; width: number; height: number }, zIndex: number): CSSProperties => ({
  left: box.x,
  top: box.y,
  width: box.width,
  height: box.height,
  zIndex,
});

/** Plates ride above every figure and thing, as the scene draws them. */
const PLATE_LIFT = 200;

export function StagePreview({
  layout,
  theme,
  people,
  placed,
  decor,
  label,
}: {
  layout: StageLayout;
  theme: string;
  /** The people at the desks, the user's own first; desks beyond them stand empty. */
  people: readonly StagePerson[];
  placed: readonly PlacedThing[];
  decor: (order: ReadonlyMap<string, number>) => ReactNode;
  label: string;
}) {
  const { stage, slots } = layout;
  const seated = slots.map((slot, i) => ({ slot, person: people[i] ?? null, key: people[i]?.key ?? `desk:${i}` }));
  const order = depthOrder([
    ...placed.map<DrawingEntry>((p) => ({
      key: decorKey(p.id),
      kind: "decor",
      layer: p.layer,
      feetY: p.rect.feetY,
      z: p.row.z,
    })),
    ...seated.map<DrawingEntry>(({ slot, key }) => ({
      key,
      kind: "person",
      feetY: slot.sprite.y + slot.sprite.height,
    })),
  ]);
  const art = builtInAsset(`room-${theme}-wide.jpg`);
  return (
    <div className="stage-preview" style={{ width: stage.width, height: stage.height }} role="group" aria-label={label}>
      {art && (
        <img
          className="stage-preview-art"
          src={art}
          alt=""
          style={{ left: stage.cover.left, top: stage.cover.top, width: stage.cover.width, height: stage.cover.height }}
        />
      )}
      {seated.map(({ slot, person, key }) => (
        <div key={key} data-desk={key}>
          <img
            className="stage-preview-figure"
            src={person ? builtInSprite(person.avatarId, "working") : builtInAsset("desk-empty.png")}
            alt=""
            style={boxStyle(slot.sprite, order.get(key) ?? 0)}
          />
          {person && (
            <div className="stage-preview-plate" style={boxStyle(slot.plate, (order.get(key) ?? 0) + PLATE_LIFT)}>
              <NamePlate text={person.name} tone="working" />
            </div>
          )}
        </div>
      ))}
      {decor(order)}
    </div>
  );
}
