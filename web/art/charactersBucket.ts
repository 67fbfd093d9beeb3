// The local backend's "characters" bucket: the builder art of every look a
// user can build, drawn by the same pipeline as the built-in pictures.

import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { allBuilderLooks } from "../src/shared/looks/builderLook.ts";
import { defaultCatalog } from "../src/shared/looks/catalog.ts";
import { writePictures } from "./bucketFiles.ts";
import { builderPictures } from "./manifest.ts";

/** Writes (or refreshes) `<bucket>/<builder folder>/{heads,sprites}/…`; catalog.json is left as it is. */
export async function writeCharactersBucket(bucket: string): Promise<number> {
  const catalogFile = join(bucket, "catalog.json");
  let folder = defaultCatalog().builder;
  if (existsSync(catalogFile)) {
    const builder = (JSON.parse(readFileSync(catalogFile, "utf8")) as { builder?: unknown }).builder;
    if (typeof builder === "string" && /^b\d+$/.test(builder)) folder = builder;
  }
  return writePictures(join(bucket, folder), allBuilderLooks().flatMap(builderPictures));
}
