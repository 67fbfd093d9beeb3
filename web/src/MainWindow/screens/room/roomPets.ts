// Pets beside desks: which people's pets the scene shows, where each one
// rests without covering people, plates, bubbles or other pets, and where
// its name tag goes. Every box is in stage pixels.

import { PET_KINDS, type PetKind } from "../../../shared/pets";
import type { Buddy } from "../../../shared/snapshot";
import { PET_TEXTS } from "../../onboarding/petChoices";
import type { Box } from "../../stage/deskLayout";
import { petFrame, petScale, type PetFrame } from "../../stage/petFrames";
import type { DeskSlot } from "../../stage/stageGeometry";

export const STAGE_MARGIN = 8;
export const DESK_GAP = 4;
export const PET_BAND = 0.4;
export const FEET_LINE = 334 / 344;
export const SIZE_STEPS = [1, 0.85, 0.7, 0.6] as const;
export const PET_OVERLAP = 1;
export const GRID_STEP = 8;
export const PET_LEAVE_MS = 180;
const FALLBACK_OVERLAP = 0.4;
const TAG_H = 12;
const TAG_GAP = 2;
const TAG_FLOOR = 14;

export type PetSide = "left" | "right";

export interface PetPlacement {
  userId: string;
  pet: PetKind;
  /** The kind whose frames stand the pet: a drawn pet stands on the cat's. */
  frames: PetKind;
  pose: "sit" | "sleep";
  side: PetSide;
  facing: PetSide;
  rect: Box;
  image: Box;
  z: number;
  floorY: number;
  scale: number;
  visibleHeight: number;
}

export interface PetPerson {
  buddy: Buddy;
  slot: DeskSlot;
  /** Whether this person's pet is drawn from a photo (it then stands on the cat's frames). */
  drawnPet: boolean;
}

export interface PetStage {
  width: number;
  height: number;
  /** Every desk in the scene, with or without a pet. */
  desks: readonly { sprite: Box; plate: Box; bubble: Box }[];
  /** The user's empty desk, when marked. */
  marker: Box | null;
}

export const isPetKind = (value: unknown): value is PetKind =>
  typeof value === "string" && (PET_KINDS as readonly string[]).includes(value);

const joinTime = (b: Buddy) => {
  const t = b.visitJoinedAt === null ? NaN : Date.parse(b.visitJoinedAt);
  return Number.isFinite(t) ? t : Infinity;
};

/** The people whose pets show, earliest to join first: everyone with a pet, or only the user with others hidden. */
export function shownPets<T extends { buddy: Buddy }>(people: readonly T[], hideOthers: boolean): T[] {
  return people
    .filter((p) => isPetKind(p.buddy.pet) && (!hideOthers || p.buddy.isMe))
    .sort((a, b) => {
      const ta = joinTime(a.buddy);
      const tb = joinTime(b.buddy);
      if (ta !== tb) return ta < tb ? -1 : 1;
      return a.buddy.userId < b.buddy.userId ? -1 : a.buddy.userId > b.buddy.userId ? 1 : 0;
    });
}

const overlapX = (a: Box, b: Box) => Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x);
const overlapY = (a: Box, b: Box) => Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y);
export const overlaps = (a: Box, b: Box, allowance = 0) => overlapX(a, b) > allowance && overlapY(a, b) > allowance;
const centre = (b: Box) => b.x + b.width / 2;

/** The union of a kind's sit and sleep visible bounds: the box every placement keeps free. */
export function restBounds(kind: PetKind): {
  frame: PetFrame;
  left: number;
  top: number;
  right: number;
  bottom: number;
} {
  const sit = petFrame(kind, "sit")!;
  const sleep = petFrame(kind, "sleep")!;
  return {
    frame: sit,
    left: Math.min(sit.left, sleep.left),
    top: Math.min(sit.top, sleep.top),
    right: Math.max(sit.right, sleep.right),
    bottom: Math.max(sit.bottom, sleep.bottom),
  };
}

/** A pet's visible height, picture scale and box size beside a sprite of the given height at a size step. */
export function petSize(kind: PetKind, spriteHeight: number, step: number) {
  const u = restBounds(kind);
  const visibleHeight = PET_BAND * spriteHeight * step * petScale(kind);
  const scale = visibleHeight / (u.frame.bottom - u.frame.top);
  return { visibleHeight, scale, width: (u.right - u.left) * scale, height: (u.bottom - u.top) * scale };
}

/** The free room left and right of a sprite in its pet band, to the nearest other sprite or the stage edge. */
export function sideGaps(sprite: Box, others: readonly Box[], width: number): { left: number; right: number } {
  const d = sprite.y + sprite.height * FEET_LINE;
  const band: Box = { x: 0, y: d - PET_BAND * sprite.height, width, height: PET_BAND * sprite.height };
  let left = sprite.x;
  let right = width - (sprite.x + sprite.width);
  for (const o of others) {
    if (overlapY(o, band) <= 0) continue;
    if (o.x + o.width <= sprite.x) left = Math.min(left, sprite.x - (o.x + o.width));
    else if (o.x >= sprite.x + sprite.width) right = Math.min(right, o.x - (sprite.x + sprite.width));
  }
  return { left, right };
}

/** Places the shown pets in order; each keeps clear of every desk and of the pets placed before it. */
export function placePets(people: readonly PetPerson[], stage: PetStage): PetPlacement[] {
  const { width: W, height: H } = stage;
  const obstacles: Box[] = stage.desks.flatMap((d) => [d.sprite, d.plate, d.bubble]);
  if (stage.marker) obstacles.push(stage.marker);
  const placed: PetPlacement[] = [];
  for (const person of people) {
    const { buddy, slot } = person;
    if (!isPetKind(buddy.pet)) continue;
    const kind = buddy.pet;
    const frames: PetKind = person.drawnPet ? "cat" : kind;
    const { sprite, plate } = slot;
    const cx = centre(sprite);
    const d = sprite.y + sprite.height * FEET_LINE;
    const reach = Math.min(plate.width, sprite.width / 2 + petSize(frames, sprite.height, 1).width + DESK_GAP);
    const others = [
      ...stage.desks.filter((d) => d.sprite !== sprite).map((d) => d.sprite),
      ...(stage.marker ? [stage.marker] : []),
    ];
    const gaps = sideGaps(sprite, others, W);
    const preferred: PetSide = gaps.left >= gaps.right ? "left" : "right";
    const accepts = (box: Box) =>
      box.x >= STAGE_MARGIN &&
      box.y >= STAGE_MARGIN &&
      box.x + box.width <= W - STAGE_MARGIN &&
      box.y + box.height <= H - STAGE_MARGIN &&
      Math.abs(centre(box) - cx) <= reach + 1 &&
      !obstacles.some((o) => overlaps(box, o)) &&
      !placed.some((p) => overlaps(box, p.rect, PET_OVERLAP));
    const boxAt = (x: number, feet: number, w: number, h: number): Box => ({ x, y: feet - h, width: w, height: h });
    const sideOf = (box: Box): PetSide => (centre(box) < cx ? "left" : "right");

    let chosen: { box: Box; step: number; side: PetSide } | null = null;
    const attempts: ((step: number) => { box: Box; side: PetSide }[])[] = [
      (step) => {
        const { width: w, height: h } = petSize(frames, sprite.height, step);
        const sides: PetSide[] = preferred === "left" ? ["left", "right"] : ["right", "left"];
        return sides.map((side) => ({
          side,
          box: boxAt(side === "left" ? sprite.x - DESK_GAP - w : sprite.x + sprite.width + DESK_GAP, d, w, h),
        }));
      },
      (step) => {
        const { width: w, height: h } = petSize(frames, sprite.height, step);
        const feet = plate.y + plate.height + DESK_GAP + h;
        return [0, -w, w].map((dx) => {
          const box = boxAt(cx + dx - w / 2, feet, w, h);
          return { box, side: sideOf(box) };
        });
      },
      (step) => {
        const { width: w, height: h } = petSize(frames, sprite.height, step);
        const xs: number[] = [];
        for (let x = STAGE_MARGIN; x + w <= W - STAGE_MARGIN; x += GRID_STEP) {
          if (Math.abs(x + w / 2 - cx) <= reach + 1) xs.push(x);
        }
        xs.sort((a, b) => Math.abs(a + w / 2 - cx) - Math.abs(b + w / 2 - cx));
        const feet = [plate.y + plate.height + DESK_GAP + h, H - STAGE_MARGIN];
        return xs.flatMap((x) =>
          feet.map((f) => {
            const box = boxAt(x, f, w, h);
            return { box, side: sideOf(box) };
          }),
        );
      },
    ];
    search: for (const attempt of attempts) {
      for (const step of SIZE_STEPS) {
        for (const candidate of attempt(step)) {
          if (accepts(candidate.box)) {
            chosen = { ...candidate, step };
            break search;
          }
        }
      }
    }
    if (!chosen) {
      const step = SIZE_STEPS[SIZE_STEPS.length - 1]!;
      const { width: w, height: h } = petSize(frames, sprite.height, step);
      const feet = Math.min(Math.max(d, STAGE_MARGIN + h), H - STAGE_MARGIN);
      const side: PetSide = cx < W / 2 ? "left" : "right";
      let x = side === "left" ? sprite.x - w + FALLBACK_OVERLAP * w : sprite.x + sprite.width - FALLBACK_OVERLAP * w;
      x = Math.min(Math.max(x, cx - reach - w / 2), cx + reach - w / 2);
      x = Math.min(Math.max(x, STAGE_MARGIN), W - STAGE_MARGIN - w);
      chosen = { box: boxAt(x, feet, w, h), step, side };
    }
    const size = petSize(frames, sprite.height, chosen.step);
    const u = restBounds(frames);
    const { box, side } = chosen;
    const pose = buddy.status === "needs_hand" || buddy.status === "celebrating" ? "sit" : "sleep";
    placed.push({
      userId: buddy.userId,
      pet: kind,
      frames,
      pose,
      side,
      facing: side === "left" ? "right" : "left",
      rect: box,
      image: {
        x: box.x - u.left * size.scale,
        y: box.y - u.top * size.scale,
        width: u.frame.w * size.scale,
        height: u.frame.h * size.scale,
      },
      z: slot.z,
      floorY: box.y + box.height,
      scale: size.scale,
      visibleHeight: size.visibleHeight,
    });
  }
  return placed;
}

/** The pet's name as its owner gave it, else the word for its kind. */
export function petTagText(name: string | null | undefined, kind: PetKind): string {
  return (typeof name === "string" ? name.trim() : "") || PET_TEXTS[kind].name;
}

/** The tag under the pet, or over it when the floor has no room; null when both would cover a person's tag. */
export function petTagBox(text: string, rect: Box, stageHeight: number, personTags: readonly Box[]): Box | null {
  const width = [...text].length * 6 + 6;
  const x = centre(rect) - width / 2;
  const places = [Math.min(rect.y + rect.height + TAG_GAP, stageHeight - TAG_FLOOR), rect.y - TAG_FLOOR];
  for (const y of places) {
    if (y < 0) continue;
    const box = { x, y, width, height: TAG_H };
    if (!personTags.some((t) => overlaps(box, t))) return box;
  }
  return null;
}
