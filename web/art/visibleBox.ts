// Measures a rendered picture for the art tests: its size and the box of its
// visible pixels.

import sharp from "sharp";

/** Size and visible box (left, top, right, bottom; right and bottom exclusive) of pixels more opaque than minAlpha. */
export async function visibleBox(
  bytes: Buffer,
  minAlpha = 0,
): Promise<{ size: [number, number]; box: [number, number, number, number] }> {
  const { data, info } = await sharp(bytes).ensureAlpha().raw().toBuffer({ resolveWithObject: true });
  let [l, t, r, b] = [info.width, info.height, 0, 0];
  for (let y = 0; y < info.height; y++)
    for (let x = 0; x < info.width; x++)
      if (data[(y * info.width + x) * info.channels + 3]! > minAlpha) {
        l = Math.min(l, x);
        t = Math.min(t, y);
        r = Math.max(r, x + 1);
        b = Math.max(b, y + 1);
      }
  return { size: [info.width, info.height], box: [l, t, r, b] };
}
