// Writing a local storage bucket's files: only those whose bytes changed, so
// a rebuild leaves the bucket (and its timestamps) as it was.

import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import type { Picture } from "./manifest.ts";
import { rasteriseAll } from "./render.ts";

export function writeIfChanged(file: string, bytes: Buffer): void {
  if (existsSync(file) && readFileSync(file).equals(bytes)) return;
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(file, bytes);
}

/** Draws the pictures and writes each under the folder by its name; returns how many. */
export async function writePictures(folder: string, pictures: readonly Picture[]): Promise<number> {
  const rendered = await rasteriseAll(pictures);
  for (const p of pictures) writeIfChanged(join(folder, p.name), rendered.get(p.name)!);
  return pictures.length;
}
