// The local backend's "room-decor" bucket: the pictures of the items drawn
// for the demo room, so that the seeded rows' picture addresses resolve.

import { writePictures } from "./bucketFiles.ts";
import { seededItemPictures } from "./manifest.ts";

/** Writes (or refreshes) `<bucket>/<id>/v1/sprite.png` and `icon.png` of every seeded item; returns how many. */
export function writeRoomDecorBucket(bucket: string): Promise<number> {
  return writePictures(bucket, seededItemPictures());
}
