// Which pictures draw a person, in order of preference, and where public
// character art lives.

import { backendConfig } from "../../client/backendConfig";
import { publicBucketBase, type PublicBucket } from "../../client/contract";
import { settings } from "../../platform/settings";
import type { Look } from "../snapshot";
import { builderKey } from "./builderLook";
import { avatarNN, builtInAsset } from "./builtInArt";
import type { LookCatalog } from "./catalog";
import { builderOf } from "./classicLook";
import type { SpritePose } from "./lookData";

export type ArtKind = "head" | "sprite";
type Photo = NonNullable<Look["photo"]>;

/** A made pet: its id and, once drawn, its pictures by pose. */
export interface DrawnPet {
  id: string;
  files?: Record<string, string>;
}

/** The public address of a bucket, or null when the build names no backend. */
export function publicBase(bucket: PublicBucket): string | null {
  let url = "";
  try {
    url = backendConfig(settings).url;
  } catch {
    // A release build without an https backend has no public storage either.
  }
  return publicBucketBase(url, bucket);
}

/** The builder art folder of a catalogue; a build may point it elsewhere (none does yet). */
export function builderFolder(base: string, catalog: LookCatalog, override = ""): string {
  return override !== "" ? override : `${base}/${catalog.builder}`;
}

export function photoFile(photo: Photo, name: string, base: string | null): string | null {
  const own = photo.files?.[name];
  if (own) return own;
  if (photo.files) return null;
  return base === null ? null : `${base}/photo/${photo.id}/v1/${name}.png`;
}

export function petFile(pet: DrawnPet, name: string, base: string | null = publicBase("pets")): string | null {
  const own = pet.files?.[name];
  if (own) return own;
  return base === null ? null : `${base}/${pet.id}/v1/${name}.png`;
}

export interface CandidateInput {
  kind: ArtKind;
  look: Look | null | undefined;
  avatarId?: number | null;
  pose?: SpritePose;
  /** The "characters" bucket's public address, null without a backend. */
  base: string | null;
  catalog: LookCatalog;
  /** A build's replacement for the catalogue's builder folder; empty for none. */
  folderOverride?: string;
}

/** Every address that may draw this person, best first. */
export function imageCandidates(input: CandidateInput): string[] {
  const { kind, look, base, catalog } = input;
  const pose = input.pose ?? "working";
  const out: string[] = [];
  const add = (url: string | null) => {
    if (url && !out.includes(url)) out.push(url);
  };

  if (look?.photo) add(photoFile(look.photo, kind === "head" ? "head" : pose, base));

  if (!look) {
    // Only someone with no look at all is drawn as a built-in avatar.
    const nn = avatarNN(input.avatarId);
    if (kind === "head") {
      add(builtInAsset(`avatar-${nn}.png`));
    } else {
      const builtInPose = pose === "annoyed-left" || pose === "annoyed-right" ? "working" : pose;
      add(builtInAsset(`avatar-${nn}-${builtInPose}.png`));
      add(builtInAsset(`avatar-${nn}-working.png`));
    }
    return out;
  }

  if (base !== null) {
    const folder = builderFolder(base, catalog, input.folderOverride);
    const key = builderKey(builderOf(look));
    if (kind === "head") {
      add(`${folder}/heads/char-${key}.webp`);
    } else {
      add(`${folder}/sprites/char-${key}-${pose}.webp`);
      if (pose !== "working") add(`${folder}/sprites/char-${key}-working.webp`);
    }
  }
  return out;
}

// ---- failure back-off, shared by every character image of the page ----

export interface FailureRecord {
  at: number;
  count: number;
}

const failures = new Map<string, FailureRecord>();

/** How long an address that failed `count` times rests before it is tried again. */
export function backoffMs(count: number): number {
  return Math.min(30_000, 2000 * 2 ** (count - 1));
}

export function recordFailure(url: string, now: number = Date.now()): void {
  const count = (failures.get(url)?.count ?? 0) + 1;
  failures.set(url, { at: now, count });
}

/** The moment an address may be tried again; 0 when it is not resting. */
export function retryAt(url: string): number {
  const f = failures.get(url);
  return f ? f.at + backoffMs(f.count) : 0;
}

export function inBackoff(url: string, now: number = Date.now()): boolean {
  return retryAt(url) > now;
}

/** The first candidate not resting, or null with the time the earliest one may be tried. */
export function firstDrawable(
  candidates: readonly string[],
  now: number = Date.now(),
): { url: string | null; wakeAt: number | null } {
  let wakeAt: number | null = null;
  for (const url of candidates) {
    const at = retryAt(url);
    if (at <= now) return { url, wakeAt: null };
    wakeAt = wakeAt === null ? at : Math.min(wakeAt, at);
  }
  return { url: null, wakeAt };
}

/** For tests: forget every recorded failure. */
export function resetFailures(): void {
  failures.clear();
}
