// Every picture the front-end stores, by the names the pages load it under.
// Names that the pages spell differently for one picture share one drawing.

import type { BuilderLook } from "../src/shared/snapshot.ts";
import { builderKey } from "../src/shared/looks/builderLook.ts";
import { presetClassic, AVATAR_COUNT } from "../src/shared/looks/lookData.ts";
import { builtInCatalogue } from "../src/MainWindow/decor/builtInCatalogue.ts";
import { STAGE_THEMES } from "../src/MainWindow/stage/stageThemes.ts";
import {
  emptyDeskSvg,
  figureFromBuilder,
  figureFromClassic,
  headSvg,
  spriteSvg,
  HEAD_SIZE,
  SPRITE_H,
  SPRITE_W,
  type FigurePose,
} from "./figure.ts";
import { PET_FRAMES, petBoxSvg, petFrameNames, type PetKind } from "./pets.ts";
import { BALL_SIZE, LAMP_H, LAMP_W, focusLampCutoutSvg, focusLampSvg, paperBallSvg } from "./props.ts";
import { BACKGROUND_WALL_LINE, ROOM_H, ROOM_W, THEMES, roomSvg } from "./rooms.ts";
import { decorSvg } from "./decor.ts";
import { carSvg, gemSvg, makerSamples, pencilSvg, sparkleBurstSvg, sweepSvg, workingCharacterSvg } from "./makerArt.ts";
import { ICON_SIZE, SEEDED_ITEMS } from "./seedItems.ts";

export type Format = "png" | "jpg" | "webp";

/** One drawing, rendered at one size; `box` places it on a larger transparent canvas. */
export interface Drawing {
  svg: string;
  width: number;
  height: number;
  canvas?: { width: number; height: number; left: number; top: number };
}

export interface Picture {
  /** The name the pages load; "pets/…" pictures keep their names, the others get a content hash. */
  name: string;
  format: Format;
  drawing: Drawing;
}

const BUILT_IN_POSES: Record<string, FigurePose> = {
  working: "working",
  need_hand: "need_hand",
  celebrating: "celebrating",
  "sideeye-left": "glance-left",
  "sideeye-right": "glance-right",
};

const BUILDER_POSES: Record<string, FigurePose> = {
  working: "working",
  need_hand: "need_hand",
  celebrating: "celebrating",
  "annoyed-left": "glance-left",
  "annoyed-right": "glance-right",
};

function formatOf(name: string): Format {
  return name.endsWith(".jpg") ? "jpg" : name.endsWith(".webp") ? "webp" : "png";
}

function picture(name: string, drawing: Drawing): Picture {
  return { name, format: formatOf(name), drawing };
}

const THUMB = { width: 384, height: 256 };
const CARD_ROOM = { width: 768, height: 512 };

/** The pictures stored with the front-end. */
export function builtInPictures(): Picture[] {
  const out: Picture[] = [];
  for (let id = 1; id <= AVATAR_COUNT; id++) {
    const nn = String(id).padStart(2, "0");
    const figure = figureFromClassic(presetClassic(id)!);
    const head: Drawing = { svg: headSvg(figure), width: HEAD_SIZE, height: HEAD_SIZE };
    out.push(picture(`avatar-${nn}.png`, head), picture(`head-${nn}.webp`, head));
    for (const [pose, drawn] of Object.entries(BUILT_IN_POSES)) {
      const sprite: Drawing = { svg: spriteSvg(figure, drawn), width: SPRITE_W, height: SPRITE_H };
      out.push(picture(`avatar-${nn}-${pose}.png`, sprite));
      if (pose === "working") out.push(picture(`sprite-${nn}.webp`, sprite));
    }
  }
  const desk: Drawing = { svg: emptyDeskSvg(), width: SPRITE_W, height: SPRITE_H };
  out.push(picture("desk-empty.png", desk), picture("desk-empty.webp", desk));
  for (const theme of THEMES) {
    const background = roomSvg(theme, BACKGROUND_WALL_LINE[theme]);
    const full: Drawing = { svg: background, width: ROOM_W, height: ROOM_H };
    out.push(picture(theme === "greenhouse" ? "room-greenhouse-workroom.png" : `room-${theme}.jpg`, full));
    out.push(picture(`${theme}.jpg`, { svg: background, ...THUMB }));
    out.push(picture(`room-${theme}.webp`, { svg: background, ...CARD_ROOM }));
    out.push(
      picture(`room-${theme}-wide.jpg`, {
        svg: roomSvg(theme, STAGE_THEMES[theme].wallY),
        width: ROOM_W,
        height: ROOM_H,
      }),
    );
  }
  out.push(
    picture("focus-lamp.png", { svg: focusLampSvg(), width: LAMP_W, height: LAMP_H }),
    picture("focus-lamp-cutout.png", { svg: focusLampCutoutSvg(), width: LAMP_W, height: LAMP_H }),
    picture("paper-ball.png", { svg: paperBallSvg(), width: BALL_SIZE, height: BALL_SIZE }),
  );
  for (const kind of Object.keys(PET_FRAMES) as PetKind[])
    out.push(picture(`${kind}-sit.png`, petDrawing(kind, "sit")));
  out.push(
    picture("gem.png", { svg: gemSvg(), width: 64, height: 64 }),
    picture("sparkle-burst.png", { svg: sparkleBurstSvg(), width: 256, height: 256 }),
    picture("character-working.png", { svg: workingCharacterSvg(), width: SPRITE_W, height: SPRITE_H }),
    picture("pet-sit.png", petDrawing("cat", "sit")),
    picture("item-car.png", { svg: carSvg(), width: 256, height: 256 }),
    picture("pencil.png", { svg: pencilSvg(), width: 96, height: 96 }),
    picture("sweep.png", { svg: sweepSvg(), width: 256, height: 64 }),
    picture("gems-pet-after.png", petDrawing("dog", "sit")),
  );
  for (const [name, drawing] of Object.entries(makerSamples())) out.push(picture(name, drawing));
  return out;
}

export function petDrawing(kind: PetKind, pose: string): Drawing {
  const { svg, box } = petBoxSvg(kind, pose);
  const [l, t, r, b] = box;
  const [width, height] = PET_FRAMES[kind].canvas;
  return { svg, width: r - l, height: b - t, canvas: { width, height, left: l, top: t } };
}

/** The pet frames, served under "/pets/" by their own names. */
export function petPictures(): Picture[] {
  return petFrameNames().map(({ kind, pose }) => picture(`pets/${kind}-${pose}.png`, petDrawing(kind, pose)));
}

/** The builder art of one look in the "characters" bucket, under its art folder. */
export function builderPictures(look: BuilderLook): Picture[] {
  const figure = figureFromBuilder(look);
  const key = builderKey(look);
  const out = [picture(`heads/char-${key}.webp`, { svg: headSvg(figure), width: HEAD_SIZE, height: HEAD_SIZE })];
  for (const [pose, drawn] of Object.entries(BUILDER_POSES))
    out.push(
      picture(`sprites/char-${key}-${pose}.webp`, { svg: spriteSvg(figure, drawn), width: SPRITE_W, height: SPRITE_H }),
    );
  return out;
}

/** The decor catalogue's item pictures, by their paths in the "decor" bucket. */
export function decorPictures(): Picture[] {
  return builtInCatalogue().items.map((item) =>
    picture(`items/${item.key}.webp`, { svg: decorSvg(item), width: item.widthPx, height: item.heightPx }),
  );
}

/** The seeded drawn items' sprites and shelf icons, by their paths in the "room-decor" bucket. */
export function seededItemPictures(): Picture[] {
  return SEEDED_ITEMS.flatMap(({ id, width, height, svg }) => {
    // The icon holds the whole sprite, centred in its square.
    const scale = ICON_SIZE / Math.max(width, height);
    const iconW = Math.round(width * scale);
    const iconH = Math.round(height * scale);
    return [
      picture(`${id}/v1/sprite.png`, { svg, width, height }),
      picture(`${id}/v1/icon.png`, {
        svg,
        width: iconW,
        height: iconH,
        canvas: {
          width: ICON_SIZE,
          height: ICON_SIZE,
          left: Math.floor((ICON_SIZE - iconW) / 2),
          top: Math.floor((ICON_SIZE - iconH) / 2),
        },
      }),
    ];
  });
}
