// The pictures of a drawing job, shaped by what was asked: the photo's
// colours by region, a room style's palette, or the words of an idea. Each
// redraw turns the variation number, so a redraw really is another take.

import { Raster, mix, shade } from "./png.js";
import { accentColour, regionColour } from "./photoColours.js";

const INK = [34, 30, 40];
const WHITE = [255, 255, 255];

// ---- words and palettes ------------------------------------------------------

const COLOUR_WORDS = {
  red: [206, 64, 58], orange: [236, 140, 52], yellow: [240, 204, 72], green: [86, 160, 92], teal: [48, 150, 150],
  blue: [72, 112, 206], purple: [140, 92, 190], pink: [232, 140, 178], brown: [134, 92, 60], black: [52, 50, 58],
  white: [238, 236, 230], grey: [150, 150, 156], gray: [150, 150, 156], gold: [214, 172, 60], silver: [190, 194, 202],
};

/** Room styles: wall, floor, accent and what stands about. */
export const STYLES = {
  library: { wall: [120, 78, 52], floor: [150, 108, 70], accent: [190, 150, 80], things: ["books", "lamp", "window"] },
  rooftop_night: { wall: [28, 36, 78], floor: [70, 66, 84], accent: [250, 214, 110], things: ["stars", "moon", "skyline", "lights"] },
  beach_hut: { wall: [126, 200, 224], floor: [232, 210, 160], accent: [240, 160, 80], things: ["sea", "sun", "plant"] },
  garden: { wall: [150, 206, 150], floor: [112, 160, 88], accent: [232, 120, 140], things: ["plant", "flowers", "sun"] },
  snow_cabin: { wall: [150, 104, 72], floor: [190, 150, 110], accent: [230, 240, 250], things: ["window", "snow", "lamp"] },
  tatami: { wall: [228, 214, 180], floor: [196, 186, 120], accent: [180, 60, 50], things: ["lantern", "plant", "window"] },
  space_deck: { wall: [40, 44, 70], floor: [96, 104, 124], accent: [120, 220, 240], things: ["stars", "planet", "lights"] },
  cafe: { wall: [214, 176, 140], floor: [150, 100, 70], accent: [90, 150, 110], things: ["lamp", "plant", "cups", "window"] },
};

const THING_WORDS = {
  plant: ["plant", "plants", "fern", "tree", "leaf", "leaves", "jungle", "cactus"],
  books: ["book", "books", "library", "shelf", "study"],
  window: ["window", "view", "attic", "round"],
  lamp: ["lamp", "light", "cozy", "cosy", "warm"],
  stars: ["star", "stars", "night", "space", "galaxy"],
  moon: ["moon", "night"],
  sea: ["sea", "ocean", "beach", "wave", "waves", "lake"],
  sun: ["sun", "sunny", "summer", "day"],
  snow: ["snow", "winter", "ice", "cabin"],
  flowers: ["flower", "flowers", "garden", "rose", "roses"],
  skyline: ["city", "rooftop", "skyline", "town", "street"],
  lights: ["lights", "neon", "fairy", "disco"],
  lantern: ["lantern", "temple", "zen"],
  planet: ["planet", "rocket", "moonbase"],
  cups: ["cafe", "café", "coffee", "tea", "cup"],
};

export function wordsOf(text) {
  return String(text ?? "").toLowerCase().split(/[^a-zà-ÿ]+/).filter(Boolean);
}

function colourFromWords(words, fallback) {
  for (const w of words) if (COLOUR_WORDS[w]) return COLOUR_WORDS[w];
  return fallback;
}

function thingsFromWords(words) {
  const found = [];
  for (const [thing, list] of Object.entries(THING_WORDS)) if (words.some((w) => list.includes(w))) found.push(thing);
  return found;
}

/** A stable small number from a text, so the same idea draws alike and two ideas differ. */
function hashOf(text) {
  let h = 2166136261;
  for (let i = 0; i < text.length; i++) h = Math.imul(h ^ text.charCodeAt(i), 16777619);
  return h >>> 0;
}

function colourName(c) {
  const [r, g, b] = c;
  const max = Math.max(r, g, b);
  const min = Math.min(r, g, b);
  if (max < 70) return "black";
  if (max - min < 28) return max > 200 ? "white" : "grey";
  if (r >= g && r >= b) return g > b * 1.25 && g > 0.6 * r ? (g > 0.85 * r ? "yellow" : "orange") : r - b < 40 ? "pink" : "red";
  if (g >= r && g >= b) return b > 0.85 * g ? "teal" : "green";
  return r > 0.75 * b ? "purple" : "blue";
}

// ---- characters ----------------------------------------------------------------

const SKINS = [[250, 220, 196], [236, 192, 160], [208, 156, 118], [164, 112, 78], [116, 76, 52]];
const POSES = ["working", "need_hand", "celebrating", "annoyed-left", "annoyed-right"];

function nearestSkin(c) {
  let best = SKINS[0];
  let bestD = Infinity;
  for (const s of SKINS) {
    const d = (s[0] - c[0]) ** 2 + (s[1] - c[1]) ** 2 + (s[2] - c[2]) ** 2;
    if (d < bestD) [best, bestD] = [s, d];
  }
  return best;
}

export function characterPalette(photo) {
  const face = regionColour(photo, 0.38, 0.3, 0.62, 0.6);
  const hair = shade(regionColour(photo, 0.3, 0.04, 0.7, 0.22), 0.8);
  const top = regionColour(photo, 0.15, 0.82, 0.85, 1);
  const skin = nearestSkin(face);
  const features = [`${colourName(hair) === "black" ? "Dark" : colourName(hair) === "orange" || colourName(hair) === "red" ? "Red" : colourName(hair) === "yellow" || colourName(hair) === "white" ? "Light" : "Brown"} hair`,
    `${["Fair", "Light", "Medium", "Tan", "Deep"][SKINS.indexOf(skin)]} skin`, `${capital(colourName(top))} top`];
  return { skin, hair, top, features };
}

const capital = (s) => s.charAt(0).toUpperCase() + s.slice(1);

/** One pose on a 65 × 86 grid, seated, facing us; four times as large on file (260 × 344). */
function characterPose(p, pose, variation) {
  const r = new Raster(65, 86);
  const shirt = p.top;
  const skin = p.skin;
  const arm = (x0, y0, x1, y1) => {
    r.line(x0, y0, x1, y1, 6, shade(shirt, 0.9));
    r.ellipse(x1, y1, 3, 3, skin);
  };
  // chair back and body
  r.rect(18, 44, 29, 30, [96, 90, 110]);
  r.ellipse(32.5, 58, 14, 15, shirt);
  r.rect(19, 58, 27, 16, shirt);
  r.rect(28, 38, 9, 6, skin);
  // head, hair, face
  const look = pose === "annoyed-left" ? -2 : pose === "annoyed-right" ? 2 : 0;
  r.ellipse(32.5, 27, 12, 13, skin);
  r.ellipse(32.5, 19, 13, 8, p.hair);
  if (variation % 3 === 1) r.rect(20, 18, 4, 14, p.hair);
  if (variation % 3 === 2) r.ellipse(32.5, 9, 5, 4, p.hair);
  r.rect(21, 18, 23, 4, p.hair);
  r.rect(27 + look, 27, 2, 3, INK);
  r.rect(36 + look, 27, 2, 3, INK);
  if (pose.startsWith("annoyed")) {
    r.rect(25 + look, 24, 5, 1, INK);
    r.rect(35 + look, 24, 5, 1, INK);
    r.rect(30, 34, 5, 1, INK);
  } else {
    r.rect(30, 33, 5, 1, shade(skin, 0.7));
    if (pose === "celebrating") r.ellipse(32.5, 34, 3, 2, [170, 60, 60]);
  }
  r.ellipse(25, 31, 2, 1.2, [236, 140, 140, 0.5]);
  r.ellipse(40, 31, 2, 1.2, [236, 140, 140, 0.5]);
  // arms by pose
  if (pose === "need_hand") {
    arm(21, 48, 16, 62);
    arm(44, 47, 49, 12);
  } else if (pose === "celebrating") {
    arm(21, 47, 13, 16);
    arm(44, 47, 52, 16);
  } else {
    arm(21, 48, 22, 66);
    arm(44, 48, 43, 66);
  }
  return r;
}

export function drawCharacter(palette, variation) {
  const files = {};
  for (const pose of POSES) files[pose] = characterPose(palette, pose, variation).enlarged(4);
  const head = characterPose(palette, "working", variation).crop(16, 4, 33, 33, 128, 128);
  files.head = head;
  return { files, meta: { features: palette.features } };
}

// ---- pets -----------------------------------------------------------------------

export function petPalette(photo) {
  const fur = regionColour(photo, 0.3, 0.3, 0.7, 0.75);
  const patch = accentColour(photo);
  return { fur, patch: mix(fur, patch, 0.35), features: [`${capital(colourName(fur))} fur`] };
}

/** One pose on a 36 × 39 grid (144 × 156 on file). */
function petPose(p, pose, variation) {
  const r = new Raster(36, 39);
  const fur = p.fur;
  const dark = shade(fur, 0.7);
  const ears = variation % 2 === 0 ? "pointed" : "round";
  const head = (cx, cy, sleeping) => {
    r.ellipse(cx, cy, 7, 6, fur);
    if (ears === "pointed") {
      r.line(cx - 5, cy - 4, cx - 6, cy - 9, 3, dark);
      r.line(cx + 5, cy - 4, cx + 6, cy - 9, 3, dark);
    } else {
      r.ellipse(cx - 6, cy - 5, 2.5, 2.5, dark);
      r.ellipse(cx + 6, cy - 5, 2.5, 2.5, dark);
    }
    if (sleeping) {
      r.rect(cx - 4, cy, 3, 1, INK);
      r.rect(cx + 1, cy, 3, 1, INK);
    } else {
      r.rect(cx - 3, cy - 1, 2, 2, INK);
      r.rect(cx + 2, cy - 1, 2, 2, INK);
    }
    r.rect(cx - 1, cy + 2, 2, 1, [200, 100, 110]);
  };
  if (pose === "sit") {
    r.ellipse(18, 29, 9, 9, fur);
    r.ellipse(18, 31, 5, 6, p.patch);
    r.line(26, 33, 32, 24, 3, dark);
    head(18, 16, false);
  } else if (pose === "sleep") {
    r.ellipse(18, 32, 14, 6, fur);
    r.line(5, 34, 2, 28, 3, dark);
    head(26, 31, true);
    r.rect(30, 20, 3, 1, INK);
    r.rect(32, 17, 2, 1, INK);
  } else if (pose === "stretch") {
    r.ellipse(20, 28, 11, 5, fur);
    r.rect(7, 33, 9, 2, dark);
    r.rect(26, 31, 3, 6, dark);
    r.line(31, 26, 34, 18, 3, dark);
    head(9, 29, false);
  } else {
    const step = Number(pose.slice(4)) - 1;
    const swing = [0, 2, 0, -2][step];
    r.ellipse(18, 26, 11, 6, fur);
    for (const [x, dir] of [[10, 1], [14, -1], [22, 1], [26, -1]]) r.rect(x + swing * dir, 30, 2, 7, dark);
    r.line(28, 24, 33, 18 + (step % 2), 3, dark);
    head(8, 20, false);
  }
  return r;
}

export function drawPet(palette, variation) {
  const files = {};
  for (const pose of ["sit", "sleep", "stretch", "walk1", "walk2", "walk3", "walk4"]) files[pose] = petPose(palette, pose, variation).enlarged(4);
  return { files, meta: { features: palette.features } };
}

// ---- rooms ----------------------------------------------------------------------

export function roomLook(input, photo) {
  const words = wordsOf(input.idea);
  if (input.source === "style" && STYLES[input.style_key]) return { ...STYLES[input.style_key], seed: hashOf(input.style_key) };
  if (input.source === "idea") {
    const base = Object.values(STYLES)[hashOf(input.idea) % 8];
    const wall = colourFromWords(words, base.wall);
    const things = thingsFromWords(words);
    return { wall, floor: shade(wall === base.wall ? base.floor : wall, 0.7), accent: base.accent, things: things.length ? things : base.things, seed: hashOf(input.idea) };
  }
  const wall = regionColour(photo, 0, 0, 1, 0.45);
  const floor = regionColour(photo, 0, 0.6, 1, 1);
  const accent = accentColour(photo);
  const outdoor = wall[2] > wall[0] + 20 && wall[2] > 150;
  return { wall, floor, accent, things: outdoor ? ["sun", "plant"] : ["window", "lamp", "plant"], seed: photo.cols * 31 + photo.rows };
}

const WALL_Y = 0.45;

/** A room on a grid of w × h cells, its wall meeting the floor at WALL_Y. */
function roomScene(look, w, h, variation) {
  const r = new Raster(w, h);
  const wallLine = Math.round(h * WALL_Y);
  const night = look.things.includes("stars") || look.things.includes("moon");
  r.gradient(0, 0, w, wallLine, shade(look.wall, night ? 0.8 : 1.15), look.wall);
  r.gradient(0, wallLine, w, h - wallLine, shade(look.floor, 1.1), shade(look.floor, 0.8));
  for (let x = 0; x < w; x += 12) r.rect(x, wallLine, 1, h - wallLine, shade(look.floor, 0.72));
  r.rect(0, wallLine - 2, w, 2, shade(look.wall, 0.7));
  let seed = (look.seed + variation * 7919) >>> 0;
  const rand = () => {
    seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
    return (seed >>> 8) / 16777216;
  };
  const skyBand = Math.round(wallLine * 0.75);
  for (const thing of look.things) {
    if (thing === "stars") for (let i = 0; i < w / 3; i++) r.rect(Math.floor(rand() * w), Math.floor(rand() * skyBand * 0.8), 1, 1, [255, 250, 220, 0.6 + rand() * 0.4]);
    if (thing === "moon") r.ellipse(w * (0.15 + rand() * 0.7), h * 0.12, h * 0.06, h * 0.06, [250, 240, 200]);
    if (thing === "sun") r.ellipse(w * (0.7 + rand() * 0.2), h * 0.1, h * 0.07, h * 0.07, [255, 214, 90]);
    if (thing === "planet") {
      const cx = w * (0.2 + rand() * 0.6);
      r.ellipse(cx, h * 0.14, h * 0.07, h * 0.07, look.accent);
      r.rect(cx - h * 0.1, h * 0.14, h * 0.2, 1, shade(look.accent, 1.3));
    }
    if (thing === "skyline") {
      for (let x = 0; x < w; ) {
        const bw = 4 + Math.floor(rand() * 8);
        const bh = Math.floor(skyBand * (0.2 + rand() * 0.45));
        r.rect(x, wallLine - 2 - bh, bw, bh, [18, 20, 40]);
        for (let j = wallLine - bh; j < wallLine - 4; j += 3) for (let i = x + 1; i < x + bw - 1; i += 2) if (rand() < 0.35) r.plot(i, j, look.accent);
        x += bw + 1;
      }
    }
    if (thing === "sea") r.gradient(0, Math.round(wallLine * 0.55), w, Math.round(wallLine * 0.45) - 2, [90, 160, 210], [40, 110, 170]);
    if (thing === "window") {
      const ww = Math.round(w * 0.16);
      const x = Math.round(w * (0.2 + rand() * 0.5));
      const y = Math.round(wallLine * 0.2);
      const wh = Math.round(wallLine * 0.5);
      r.rect(x - 1, y - 1, ww + 2, wh + 2, shade(look.wall, 0.55));
      r.gradient(x, y, ww, wh, night ? [30, 40, 90] : [170, 214, 240], night ? [60, 60, 120] : [220, 236, 248]);
      r.rect(x + Math.floor(ww / 2), y, 1, wh, shade(look.wall, 0.55));
      r.rect(x, y + Math.floor(wh / 2), ww, 1, shade(look.wall, 0.55));
    }
    if (thing === "books") {
      const x = Math.round(w * (rand() < 0.5 ? 0.04 : 0.8));
      const sw = Math.round(w * 0.15);
      r.rect(x, Math.round(wallLine * 0.25), sw, Math.round(wallLine * 0.75), [96, 62, 40]);
      for (let j = Math.round(wallLine * 0.3); j < wallLine - 4; j += 6) {
        for (let i = x + 1; i < x + sw - 1; i += 2) r.rect(i, j, 2, 5, Object.values(COLOUR_WORDS)[Math.floor(rand() * 9)]);
      }
    }
    if (thing === "plant" || thing === "flowers") {
      for (const side of [0.06, 0.92]) {
        const x = Math.round(w * side);
        r.rect(x - 3, wallLine + 2, 7, 6, [176, 96, 60]);
        for (let i = 0; i < 6; i++) r.ellipse(x + (rand() - 0.5) * 10, wallLine - 2 - rand() * 10, 3, 2, [70 + rand() * 40, 150, 80]);
        if (thing === "flowers") for (let i = 0; i < 4; i++) r.ellipse(x + (rand() - 0.5) * 10, wallLine - 4 - rand() * 8, 1.5, 1.5, look.accent);
      }
    }
    if (thing === "lamp" || thing === "lantern") {
      const x = Math.round(w * (0.1 + rand() * 0.8));
      r.rect(x, 0, 1, Math.round(wallLine * 0.2), INK);
      r.ellipse(x + 0.5, wallLine * 0.22, 4, 3, thing === "lantern" ? [220, 80, 60] : look.accent);
      r.ellipse(x + 0.5, wallLine * 0.3, 10, 6, [255, 230, 160, 0.25]);
    }
    if (thing === "lights") for (let x = 2; x < w; x += 5) r.rect(x, 3 + Math.round(Math.sin(x / 6) * 2) + 2, 2, 2, [look.accent[0], look.accent[1], look.accent[2], 0.9]);
    if (thing === "snow") for (let i = 0; i < w / 4; i++) r.rect(Math.floor(rand() * w), Math.floor(rand() * wallLine), 1, 1, [250, 250, 255, 0.8]);
    if (thing === "cups") for (let i = 0; i < 3; i++) r.rect(Math.round(w * 0.45) + i * 5, wallLine - 6, 3, 4, WHITE);
  }
  return r;
}

export function drawRoom(look, variation) {
  const wide = roomScene(look, 192, 128, variation).enlarged(8);
  const tall = roomScene(look, 96, 128, variation).enlarged(8);
  const meta = {
    wide: { wallY: WALL_Y, focusX: 0.5, floor: { wall: [0.04, 0.96], front: [0, 1] } },
    tall: { wallY: WALL_Y, focusX: 0.5 },
  };
  return { files: { wide, tall }, meta };
}

// ---- items ----------------------------------------------------------------------

const ITEM_SHAPES = {
  lamp: ["lamp", "lava", "light"],
  plant: ["plant", "cactus", "fern", "tree", "flower", "flowers"],
  car: ["car", "truck", "van", "bus"],
  cat: ["cat", "kitty", "dog", "puppy"],
  mug: ["mug", "cup", "coffee", "tea"],
  books: ["book", "books", "shelf"],
  chair: ["chair", "stool", "sofa", "couch"],
};

export function itemLook(input, photo) {
  const words = wordsOf(input.idea ?? input.name);
  let shape = "box";
  for (const [name, list] of Object.entries(ITEM_SHAPES)) if (words.some((w) => list.includes(w))) { shape = name; break; }
  if (photo) {
    const body = regionColour(photo, 0.3, 0.3, 0.7, 0.7);
    return { shape: shape === "box" ? "vase" : shape, body, accent: accentColour(photo), extra: words.includes("cat") ? "cat" : null };
  }
  const body = colourFromWords(words, Object.values(COLOUR_WORDS)[hashOf(input.idea ?? "") % 10]);
  return { shape, body, accent: shade(body, 1.35), extra: shape !== "cat" && words.includes("cat") ? "cat" : null };
}

function itemSprite(look, variation) {
  const r = new Raster(64, 64);
  const { body, accent } = look;
  const dark = shade(body, 0.7);
  r.ellipse(32, 60, 20, 3, [0, 0, 0, 0.18]);
  switch (look.shape) {
    case "lamp":
      r.rect(26, 52, 12, 8, dark);
      r.ellipse(32, 32, 9, 18, body);
      r.ellipse(29 + (variation % 3), 26, 3, 4, accent);
      r.ellipse(34, 38, 3, 3, accent);
      break;
    case "plant":
      r.rect(22, 44, 20, 16, [178, 98, 62]);
      for (let i = 0; i < 7; i++) r.ellipse(32 + Math.sin(i * 1.7 + variation) * 12, 30 - Math.cos(i * 1.3) * 10, 6, 4, [78, 150 + (i % 3) * 15, 84]);
      break;
    case "car":
      r.rect(10, 38, 44, 14, body);
      r.rect(18, 28, 26, 12, body);
      r.rect(21, 31, 9, 7, [190, 220, 240]);
      r.rect(33, 31, 9, 7, [190, 220, 240]);
      r.ellipse(20, 53, 5, 5, INK);
      r.ellipse(44, 53, 5, 5, INK);
      r.rect(52, 42, 3, 3, [250, 220, 120]);
      break;
    case "cat":
      r.ellipse(32, 46, 14, 12, body);
      r.ellipse(32, 28, 11, 9, body);
      r.line(24, 22, 22, 14, 4, dark);
      r.line(40, 22, 42, 14, 4, dark);
      r.rect(27, 27, 2, 3, INK);
      r.rect(35, 27, 2, 3, INK);
      r.line(44, 52, 54, 40, 3, dark);
      break;
    case "mug":
      r.rect(20, 30, 22, 28, body);
      r.ellipse(45, 42, 6, 8, dark);
      r.ellipse(45, 42, 3, 5, [0, 0, 0, 0]);
      r.rect(22, 36, 18, 4, accent);
      break;
    case "books":
      for (let i = 0; i < 4; i++) r.rect(14 + i * 9, 24 + (i % 2) * 6, 8, 36 - (i % 2) * 6, i % 2 ? accent : body);
      break;
    case "chair":
      r.rect(18, 12, 28, 26, body);
      r.rect(16, 36, 32, 8, dark);
      r.rect(18, 44, 4, 16, dark);
      r.rect(42, 44, 4, 16, dark);
      break;
    case "vase":
      r.ellipse(32, 42, 14, 17, body);
      r.rect(26, 18, 12, 10, dark);
      r.ellipse(32, 42, 8, 4, accent);
      break;
    default:
      r.rect(16, 24, 32, 36, body);
      r.rect(16, 24, 32, 6, accent);
      r.rect(30, 36, 4, 10, dark);
  }
  if (look.extra === "cat") {
    r.line(26, 20, 24, 12, 3, dark);
    r.line(38, 20, 40, 12, 3, dark);
  }
  return r;
}

export function drawItem(look, variation) {
  const sprite = itemSprite(look, variation);
  return { files: { sprite: sprite.enlarged(4) }, meta: { width_px: 256, height_px: 256, shape: look.shape } };
}
