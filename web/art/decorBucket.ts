// The local backend's "decor" bucket: the catalogue file from the built-in
// catalogue and every item's picture, drawn by the same pipeline as the
// pictures stored with the front-end.

import { join } from "node:path";
import { CATALOGUE_VERSION, builtInCatalogue } from "../src/MainWindow/decor/builtInCatalogue.ts";
import { writeIfChanged, writePictures } from "./bucketFiles.ts";
import { decorPictures } from "./manifest.ts";

/** Writes (or refreshes) `<bucket>/v1/catalog.json` and `<bucket>/v1/items/<key>.webp`; returns the number of pictures. */
export async function writeDecorBucket(bucket: string): Promise<number> {
  const folder = join(bucket, CATALOGUE_VERSION);
  writeIfChanged(join(folder, "catalog.json"), Buffer.from(JSON.stringify(builtInCatalogue(), null, 2) + "\n"));
  return writePictures(folder, decorPictures());
}
