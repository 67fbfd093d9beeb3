// The pictures stored with the front-end, by the names the pages ask for. The
// build draws them from the sources under web/art and gives each its address.

import art from "virtual:rarederuza-art";
import { AVATAR_COUNT, type BuiltInPose } from "./lookData";

/** The address of a stored picture; empty when the program carries no such file. */
export function builtInAsset(name: string): string {
  return (art as Record<string, string>)[name] ?? "";
}

/** Any id outside 1–12 stands for avatar 1. */
export function avatarNumber(avatarId: number | null | undefined): number {
  return typeof avatarId === "number" && Number.isInteger(avatarId) && avatarId >= 1 && avatarId <= AVATAR_COUNT
    ? avatarId
    : 1;
}

export function avatarNN(avatarId: number | null | undefined): string {
  return String(avatarNumber(avatarId)).padStart(2, "0");
}

export function builtInSprite(avatarId: number | null | undefined, pose: BuiltInPose | string): string {
  return builtInAsset(`avatar-${avatarNN(avatarId)}-${pose}.png`);
}

export function builtInHead(avatarId: number | null | undefined): string {
  return builtInAsset(`avatar-${avatarNN(avatarId)}.png`);
}

/** A side-glance looks the other way from where the person is facing. */
export function sideGlance(avatarId: number | null | undefined, facing: "left" | "right"): string {
  return builtInSprite(avatarId, facing === "left" ? "sideeye-right" : "sideeye-left");
}

export function focusLamp(): string {
  return builtInAsset("focus-lamp.png");
}

export function focusLampCutout(): string {
  return builtInAsset("focus-lamp-cutout.png");
}

export function paperBall(): string {
  return builtInAsset("paper-ball.png");
}

export function petSitting(kind: string): string {
  return builtInAsset(`${kind}-sit.png`);
}
