// Rasterising the drawings. Output depends only on the drawing, the size and
// the format (and the rasteriser's version), so it is cached by that hash.

import { createHash } from "node:crypto";
import { existsSync, mkdirSync, readFileSync, renameSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import sharp, { type Sharp } from "sharp";
import type { Drawing, Format, Picture } from "./manifest.ts";

const CACHE_DIR = join(
  import.meta.dirname ?? new URL(".", import.meta.url).pathname,
  "..",
  "node_modules",
  ".cache",
  "rarederuza-art",
);

// Fixed encoder settings keep a rebuild byte for byte the same.
const QUALITY = { jpg: 84, webp: 84 };

function cacheKey(drawing: Drawing, format: Format): string {
  return createHash("sha256")
    .update(
      JSON.stringify([
        sharp.versions,
        drawing.svg,
        drawing.width,
        drawing.height,
        drawing.canvas ?? null,
        format,
        QUALITY,
      ]),
    )
    .digest("hex")
    .slice(0, 32);
}

function encode(image: Sharp, format: Format): Promise<Buffer> {
  switch (format) {
    case "png":
      return image.png({ compressionLevel: 9, adaptiveFiltering: true }).toBuffer();
    case "jpg":
      return image.flatten({ background: "#ffffff" }).jpeg({ quality: QUALITY.jpg, mozjpeg: true }).toBuffer();
    case "webp":
      return image.webp({ quality: QUALITY.webp, alphaQuality: 100, effort: 4 }).toBuffer();
  }
}

export async function rasterise(drawing: Drawing, format: Format): Promise<Buffer> {
  const key = cacheKey(drawing, format);
  const cached = join(CACHE_DIR, `${key}.${format}`);
  if (existsSync(cached)) return readFileSync(cached);
  // Drawing at the drawing's own size, density 72, keeps one SVG unit to one pixel.
  let raster = await sharp(Buffer.from(drawing.svg), { density: 72 * (drawing.width / svgWidth(drawing.svg)) })
    .resize(drawing.width, drawing.height, { fit: "fill" })
    .png()
    .toBuffer();
  if (drawing.canvas) {
    const { width, height, left, top } = drawing.canvas;
    raster = await sharp({ create: { width, height, channels: 4, background: { r: 0, g: 0, b: 0, alpha: 0 } } })
      .composite([{ input: raster, left, top }])
      .png()
      .toBuffer();
  }
  const out = await encode(sharp(raster), format);
  mkdirSync(CACHE_DIR, { recursive: true });
  const temp = `${cached}.${process.pid}.tmp`;
  writeFileSync(temp, out);
  renameSync(temp, cached);
  return out;
}

function svgWidth(svg: string): number {
  const m = /<svg[^>]*\swidth="(\d+(?:\.\d+)?)"/.exec(svg);
  return m ? Number(m[1]) : 1;
}

/** Renders many pictures a few at a time. */
export async function rasteriseAll(pictures: readonly Picture[], parallel = 8): Promise<Map<string, Buffer>> {
  const out = new Map<string, Buffer>();
  let next = 0;
  const worker = async () => {
    while (next < pictures.length) {
      const p = pictures[next++]!;
      out.set(p.name, await rasterise(p.drawing, p.format));
    }
  };
  await Promise.all(Array.from({ length: Math.min(parallel, pictures.length) }, worker));
  return out;
}
