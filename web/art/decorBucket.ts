// The local backend's "decor" bucket: the catalogue file from the built-in
// catalogue and every item's picture, drawn by the same pipeline as the
// pictures stored with the front-end.

import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { CATALOGUE_VERSION, builtInCatalogue } from "../src/MainWindow/decor/builtInCatalogue.ts";
import { decorPictures } from "./manifest.ts";
import { rasteriseAll } from "./render.ts";

function writeIfChanged(file: string, bytes: Buffer): void {
  if (existsSync(file) && readFileSync(file).equals(bytes)) return;
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(file, bytes);
}

/** Writes (or refreshes) `<bucket>/v1/catalog.json` and `<bucket>/v1/items/<key>.webp`; returns the number of pictures. */
export async function writeDecorBucket(bucket: string): Promise<number> {
  const folder = join(bucket, CATALOGUE_VERSION);
  writeIfChanged(join(folder, "catalog.json"), Buffer.from(JSON.stringify(builtInCatalogue(), null, 2) + "\n"));
  const pictures = decorPictures();
  const rendered = await rasteriseAll(pictures);
  for (const p of pictures) writeIfChanged(join(folder, p.name), rendered.get(p.name)!);
  return pictures.length;
}
