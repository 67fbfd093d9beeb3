// A small RGBA raster with the few shapes the drawings use, drawn on a
// coarse grid and enlarged with hard edges (our pixel style), and its PNG
// encoding with the platform's own deflate.

/** @typedef {[number, number, number, number?]} Colour  r, g, b (0–255) and alpha (0–1, 1 when left out) */

export class Raster {
  /** @param {number} width @param {number} height */
  constructor(width, height) {
    this.width = width;
    this.height = height;
    this.data = new Uint8ClampedArray(width * height * 4);
  }

  /** @param {number} x @param {number} y @param {Colour} c */
  plot(x, y, c) {
    x = Math.floor(x);
    y = Math.floor(y);
    if (x < 0 || y < 0 || x >= this.width || y >= this.height) return;
    const a = c[3] ?? 1;
    const i = (y * this.width + x) * 4;
    const d = this.data;
    const under = d[i + 3] / 255;
    const out = a + under * (1 - a);
    if (out <= 0) return;
    for (let k = 0; k < 3; k++) d[i + k] = (c[k] * a + d[i + k] * under * (1 - a)) / out;
    d[i + 3] = out * 255;
  }

  /** @param {number} x @param {number} y @param {number} w @param {number} h @param {Colour} c */
  rect(x, y, w, h, c) {
    for (let j = Math.floor(y); j < Math.ceil(y + h); j++) for (let i = Math.floor(x); i < Math.ceil(x + w); i++) this.plot(i, j, c);
  }

  /** @param {number} cx @param {number} cy @param {number} rx @param {number} ry @param {Colour} c */
  ellipse(cx, cy, rx, ry, c) {
    for (let j = Math.floor(cy - ry); j <= Math.ceil(cy + ry); j++) {
      for (let i = Math.floor(cx - rx); i <= Math.ceil(cx + rx); i++) {
        const dx = (i + 0.5 - cx) / rx;
        const dy = (j + 0.5 - cy) / ry;
        if (dx * dx + dy * dy <= 1) this.plot(i, j, c);
      }
    }
  }

  /** A vertical blend from one colour to another over a band of rows. */
  gradient(x, y, w, h, top, bottom) {
    for (let j = 0; j < h; j++) {
      const t = h <= 1 ? 0 : j / (h - 1);
      this.rect(x, y + j, w, 1, mix(top, bottom, t));
    }
  }

  /** A thick line between two points, as a row of round dabs. */
  line(x0, y0, x1, y1, thickness, c) {
    const steps = Math.max(1, Math.ceil(Math.hypot(x1 - x0, y1 - y0)));
    for (let s = 0; s <= steps; s++) {
      const t = s / steps;
      this.ellipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, thickness / 2, thickness / 2, c);
    }
  }

  /** This raster mirrored left to right. */
  mirrored() {
    const out = new Raster(this.width, this.height);
    for (let y = 0; y < this.height; y++) {
      for (let x = 0; x < this.width; x++) {
        const from = (y * this.width + x) * 4;
        const to = (y * this.width + (this.width - 1 - x)) * 4;
        out.data.set(this.data.subarray(from, from + 4), to);
      }
    }
    return out;
  }

  /** Every grid cell as a square of `factor` pixels. */
  enlarged(factor) {
    const out = new Raster(this.width * factor, this.height * factor);
    for (let y = 0; y < out.height; y++) {
      const row = Math.floor(y / factor) * this.width;
      for (let x = 0; x < out.width; x++) {
        const from = (row + Math.floor(x / factor)) * 4;
        out.data.set(this.data.subarray(from, from + 4), (y * out.width + x) * 4);
      }
    }
    return out;
  }

  /** A part of this raster, rescaled to the given size by nearest cell. */
  crop(x, y, w, h, outW = w, outH = h) {
    const out = new Raster(outW, outH);
    for (let j = 0; j < outH; j++) {
      for (let i = 0; i < outW; i++) {
        const sx = Math.min(this.width - 1, Math.floor(x + (i * w) / outW));
        const sy = Math.min(this.height - 1, Math.floor(y + (j * h) / outH));
        const from = (sy * this.width + sx) * 4;
        out.data.set(this.data.subarray(from, from + 4), (j * outW + i) * 4);
      }
    }
    return out;
  }
}

/** @param {Colour} a @param {Colour} b @param {number} t */
export function mix(a, b, t) {
  return [a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t, (a[3] ?? 1) + ((b[3] ?? 1) - (a[3] ?? 1)) * t];
}

/** @param {Colour} c @param {number} f  below 1 darker, above 1 lighter */
export function shade(c, f) {
  return f <= 1 ? mix([0, 0, 0], c, f) : mix(c, [255, 255, 255], Math.min(1, f - 1));
}

const CRC_TABLE = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();

function crc32(bytes) {
  let c = 0xffffffff;
  for (let i = 0; i < bytes.length; i++) c = CRC_TABLE[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, body) {
  const out = new Uint8Array(12 + body.length);
  const view = new DataView(out.buffer);
  view.setUint32(0, body.length);
  for (let i = 0; i < 4; i++) out[4 + i] = type.charCodeAt(i);
  out.set(body, 8);
  view.setUint32(8 + body.length, crc32(out.subarray(4, 8 + body.length)));
  return out;
}

async function deflate(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream("deflate"));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

/** @param {Raster} r @returns {Promise<Uint8Array>} */
export async function encodePng(r) {
  const header = new Uint8Array(13);
  const view = new DataView(header.buffer);
  view.setUint32(0, r.width);
  view.setUint32(4, r.height);
  header.set([8, 6, 0, 0, 0], 8);
  const raw = new Uint8Array((r.width * 4 + 1) * r.height);
  for (let y = 0; y < r.height; y++) {
    raw[y * (r.width * 4 + 1)] = 0;
    raw.set(r.data.subarray(y * r.width * 4, (y + 1) * r.width * 4), y * (r.width * 4 + 1) + 1);
  }
  const parts = [new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", header), chunk("IDAT", await deflate(raw)), chunk("IEND", new Uint8Array(0))];
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}
