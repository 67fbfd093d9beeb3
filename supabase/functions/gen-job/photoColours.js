// What a photo looks like, in the little the drawings need: its average
// colour per 8×8 block (the JPEG's own DC terms, so no full decode), how
// bright it is, and a few colours by region. The makers send baseline JPEGs
// (they re-encode every photo before upload); anything else reads as null.

/**
 * @param {Uint8Array} bytes
 * @returns {{ width: number, height: number, cols: number, rows: number, pixels: number[][] } | null}
 *   pixels: one [r, g, b] per block cell, row by row
 */
export function blockColours(bytes) {
  try {
    return decode(bytes);
  } catch {
    return null;
  }
}

function decode(b) {
  if (b[0] !== 0xff || b[1] !== 0xd8) return null;
  const quant = [];
  const dcTables = [];
  const acTables = [];
  let frame = null;
  let restart = 0;
  let at = 2;
  while (at + 4 <= b.length) {
    if (b[at] !== 0xff) return null;
    const marker = b[at + 1];
    if (marker === 0xff) {
      at += 1;
      continue;
    }
    const length = (b[at + 2] << 8) | b[at + 3];
    const body = b.subarray(at + 4, at + 2 + length);
    if (marker === 0xdb) {
      for (let p = 0; p < body.length; ) {
        const precise = body[p] >> 4;
        const id = body[p] & 15;
        quant[id] = precise ? (body[p + 1] << 8) | body[p + 2] : body[p + 1];
        p += 1 + 64 * (precise ? 2 : 1);
      }
    } else if (marker === 0xc0 || marker === 0xc1) {
      const count = body[5];
      const comps = [];
      for (let i = 0; i < count; i++) comps.push({ id: body[6 + i * 3], h: body[7 + i * 3] >> 4, v: body[7 + i * 3] & 15, q: body[8 + i * 3] });
      frame = { height: (body[1] << 8) | body[2], width: (body[3] << 8) | body[4], comps };
    } else if (marker >= 0xc2 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc) {
      return null; // progressive, lossless or arithmetic: not what the makers send
    } else if (marker === 0xc4) {
      for (let p = 0; p < body.length; ) {
        const cls = body[p] >> 4;
        const id = body[p] & 15;
        const counts = body.subarray(p + 1, p + 17);
        const total = counts.reduce((n, c) => n + c, 0);
        const table = huffman(counts, body.subarray(p + 17, p + 17 + total));
        (cls === 0 ? dcTables : acTables)[id] = table;
        p += 17 + total;
      }
    } else if (marker === 0xdd) {
      restart = (body[0] << 8) | body[1];
    } else if (marker === 0xda) {
      if (!frame) return null;
      const n = body[0];
      const sel = new Map();
      for (let i = 0; i < n; i++) sel.set(body[1 + i * 2], { dc: body[2 + i * 2] >> 4, ac: body[2 + i * 2] & 15 });
      return scan(b, at + 2 + length, frame, quant, dcTables, acTables, sel, restart);
    } else if (marker === 0xd9) {
      return null;
    }
    at += 2 + length;
  }
  return null;
}

function huffman(counts, symbols) {
  const map = new Map();
  let code = 0;
  let k = 0;
  for (let len = 1; len <= 16; len++) {
    for (let i = 0; i < counts[len - 1]; i++) map.set((len << 16) | code++, symbols[k++]);
    code <<= 1;
  }
  return map;
}

function scan(b, start, frame, quant, dcTables, acTables, sel, restart) {
  let at = start;
  let bits = 0;
  let count = 0;
  const readBit = () => {
    if (count === 0) {
      if (at >= b.length) throw new Error("end of data");
      let byte = b[at++];
      if (byte === 0xff) {
        const next = b[at];
        if (next === 0) at++;
        else if (next >= 0xd0 && next <= 0xd7) throw new Error("unexpected restart");
        else throw new Error("end of scan");
      }
      bits = byte;
      count = 8;
    }
    count--;
    return (bits >> count) & 1;
  };
  const readSymbol = (table) => {
    let code = 0;
    for (let len = 1; len <= 16; len++) {
      code = (code << 1) | readBit();
      const v = table.get((len << 16) | code);
      if (v !== undefined) return v;
    }
    throw new Error("bad code");
  };
  const receive = (s) => {
    let v = 0;
    for (let i = 0; i < s; i++) v = (v << 1) | readBit();
    return v < 1 << (s - 1) ? v - (1 << s) + 1 : v;
  };

  const hMax = Math.max(...frame.comps.map((c) => c.h));
  const vMax = Math.max(...frame.comps.map((c) => c.v));
  const mcuCols = Math.ceil(frame.width / (8 * hMax));
  const mcuRows = Math.ceil(frame.height / (8 * vMax));
  const sums = frame.comps.map(() => new Float64Array(mcuCols * mcuRows));
  const preds = frame.comps.map(() => 0);
  let mcus = 0;
  for (let my = 0; my < mcuRows; my++) {
    for (let mx = 0; mx < mcuCols; mx++) {
      if (restart && mcus > 0 && mcus % restart === 0) {
        // Skip to the restart marker and start the predictions again.
        count = 0;
        while (at < b.length && !(b[at] === 0xff && b[at + 1] >= 0xd0 && b[at + 1] <= 0xd7)) at++;
        at += 2;
        preds.fill(0);
      }
      frame.comps.forEach((c, ci) => {
        const tables = sel.get(c.id);
        let sum = 0;
        for (let blk = 0; blk < c.h * c.v; blk++) {
          const s = readSymbol(dcTables[tables.dc]);
          preds[ci] += s === 0 ? 0 : receive(s);
          sum += preds[ci];
          for (let k = 1; k < 64; ) {
            const rs = readSymbol(acTables[tables.ac]);
            const r = rs >> 4;
            const size = rs & 15;
            if (size === 0) {
              if (r !== 15) break;
              k += 16;
            } else {
              k += r;
              receive(size);
              k++;
            }
          }
        }
        const q = quant[c.q] ?? 1;
        sums[ci][my * mcuCols + mx] = (sum / (c.h * c.v)) * q / 8 + 128;
      });
      mcus++;
    }
  }
  const pixels = [];
  for (let i = 0; i < mcuCols * mcuRows; i++) {
    const y = sums[0][i];
    if (frame.comps.length < 3) {
      pixels.push([clamp(y), clamp(y), clamp(y)]);
      continue;
    }
    const cb = sums[1][i] - 128;
    const cr = sums[2][i] - 128;
    pixels.push([clamp(y + 1.402 * cr), clamp(y - 0.344136 * cb - 0.714136 * cr), clamp(y + 1.772 * cb)]);
  }
  return { width: frame.width, height: frame.height, cols: mcuCols, rows: mcuRows, pixels };
}

const clamp = (v) => Math.max(0, Math.min(255, Math.round(v)));

export const luma = (c) => 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];

/** The average colour of the cells in a part of the photo given as fractions of its size. */
export function regionColour(photo, x0, y0, x1, y1) {
  let n = 0;
  const sum = [0, 0, 0];
  for (let r = Math.floor(y0 * photo.rows); r < Math.max(Math.floor(y0 * photo.rows) + 1, Math.ceil(y1 * photo.rows)); r++) {
    for (let c = Math.floor(x0 * photo.cols); c < Math.max(Math.floor(x0 * photo.cols) + 1, Math.ceil(x1 * photo.cols)); c++) {
      const p = photo.pixels[Math.min(photo.rows - 1, r) * photo.cols + Math.min(photo.cols - 1, c)];
      sum[0] += p[0];
      sum[1] += p[1];
      sum[2] += p[2];
      n++;
    }
  }
  return sum.map((v) => v / n);
}

/** How bright the photo is overall (0–255) and how much its blocks differ (a flat, dark frame has neither). */
export function exposure(photo) {
  const l = photo.pixels.map(luma);
  const mean = l.reduce((a, v) => a + v, 0) / l.length;
  const spread = Math.sqrt(l.reduce((a, v) => a + (v - mean) ** 2, 0) / l.length);
  return { mean, spread };
}

/** The most colourful cell of the photo, for an accent. */
export function accentColour(photo) {
  let best = photo.pixels[0];
  let bestChroma = -1;
  for (const p of photo.pixels) {
    const chroma = Math.max(...p) - Math.min(...p);
    if (chroma > bestChroma) {
      best = p;
      bestChroma = chroma;
    }
  }
  return best;
}
