#!/usr/bin/env node
// Makes the room music: one calm loop per theme, synthesised here from
// plain oscillators and plucked strings (nothing recorded, nothing fetched),
// encoded to AAC in MP4 and placed where the local backend serves its public
// "music" bucket. Every note that runs past the loop's end is folded back to
// its start, so each loop joins itself without a seam. The same script and
// seed always make the same samples; the encoded files are cached in the
// build tree under the hash of this file, so a build only encodes again when
// the music changes.
//   node tools/music_loops.mjs <cache dir> <bucket dir>

import { createHash } from "node:crypto";
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { copyFileSync, existsSync, mkdirSync, readFileSync, renameSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

export const SAMPLE_RATE = 44100;
export const LOOP_VERSION = "v3";
const PEAK = 0.32;
const run = promisify(execFile);

// Chords are semitones above the theme's root; each lasts `beats` beats.
const MAJOR = [
  [0, 4, 7, 11],
  [-3, 0, 4, 7],
  [-7, -3, 0, 5],
  [-5, -1, 2, 7],
];
const MINOR = [
  [0, 3, 7, 10],
  [-4, 0, 3, 8],
  [-9, -5, 0, 3],
  [-2, 2, 5, 10],
];
const PENTATONIC = [
  [0, 3, 7, 10],
  [-2, 3, 5, 10],
  [-5, 0, 3, 7],
  [-7, -2, 3, 5],
];
const LYDIAN = [
  [0, 4, 7, 14],
  [2, 6, 9, 14],
  [0, 7, 11, 16],
  [-1, 6, 11, 14],
];

/** Each theme: root (MIDI note), tempo, chords, the lead voice and its pattern, and what lies under it. */
export const THEMES = {
  snowy_cabin: { root: 62, bpm: 66, chords: MAJOR, lead: "bell", pattern: [0, 2, 1, 3, 2, 1], pad: 0.5, seed: 11 },
  greenhouse: {
    root: 65,
    bpm: 72,
    chords: MAJOR,
    lead: "pluck",
    pattern: [0, 1, 2, 3, 2, 1, 0, 2],
    pad: 0.6,
    seed: 12,
  },
  tatami: { root: 57, bpm: 60, chords: PENTATONIC, lead: "pluck", pattern: [3, 2, 0, 1], pad: 0.35, seed: 13 },
  sky_cafe: { root: 63, bpm: 80, chords: MAJOR, lead: "keys", pattern: [0, 2, 3, 1], pad: 0.45, bass: true, seed: 14 },
  seaside_hut: {
    root: 60,
    bpm: 70,
    chords: MAJOR,
    lead: "pluck",
    pattern: [0, 2, 1, 2],
    pad: 0.4,
    waves: true,
    seed: 15,
  },
  neon_city: {
    root: 64,
    bpm: 84,
    chords: MINOR,
    lead: "keys",
    pattern: [0, 1, 2, 1, 3, 2],
    pad: 0.7,
    bass: true,
    seed: 16,
  },
  nyc_highrise: {
    root: 55,
    bpm: 76,
    chords: MINOR,
    lead: "keys",
    pattern: [1, 3, 0, 2],
    pad: 0.55,
    bass: true,
    seed: 17,
  },
  space_deck: { root: 59, bpm: 56, chords: LYDIAN, lead: "bell", pattern: [3, 1, 2], pad: 0.9, seed: 18 },
  fleet_deck: { root: 58, bpm: 64, chords: MAJOR, lead: "keys", pattern: [0, 3, 2], pad: 0.8, bass: true, seed: 19 },
  spell_hall: {
    root: 62,
    bpm: 68,
    chords: MINOR,
    lead: "pluck",
    pattern: [0, 1, 2, 3, 3, 2, 1, 0],
    pad: 0.5,
    seed: 20,
  },
  lake_loft: {
    root: 57,
    bpm: 70,
    chords: MAJOR,
    lead: "pluck",
    pattern: [0, 2, 3, 2],
    pad: 0.5,
    waves: true,
    seed: 21,
  },
};

const BEATS_PER_CHORD = 4;

const hz = (midi) => 440 * 2 ** ((midi - 69) / 12);

// A sine table read with linear interpolation: the loops need millions of
// sines, and Math.sin makes a build wait for them.
const TABLE_SIZE = 4096;
const TABLE = Float32Array.from({ length: TABLE_SIZE + 1 }, (_, i) => Math.sin((2 * Math.PI * i) / TABLE_SIZE));
/** sin(2π·cycles). */
function sine(cycles) {
  const x = (cycles - Math.floor(cycles)) * TABLE_SIZE;
  const i = x | 0;
  return TABLE[i] + (TABLE[i + 1] - TABLE[i]) * (x - i);
}

/** A small seeded generator: the same theme always gets the same noise. */
function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

/** Adds a voice's samples at a start, folding whatever runs past the end back to the beginning. */
function addWrapped(out, start, samples, gain) {
  const n = out.length;
  for (let i = 0; i < samples.length; i++) out[(start + i) % n] += samples[i] * gain;
}

function pad(freq, seconds) {
  const len = Math.round(seconds * SAMPLE_RATE);
  const out = new Float32Array(len);
  const attack = Math.min(0.9, seconds / 3);
  const release = 1.4;
  const hold = seconds - release;
  for (let i = 0; i < len; i++) {
    const t = i / SAMPLE_RATE;
    const env = t < attack ? t / attack : t < hold ? 1 : Math.max(0, 1 - (t - hold) / release);
    // Two slightly detuned partials breathe against each other.
    out[i] =
      env *
      (sine(t * freq) * 0.5 + sine(t * freq * 1.003) * 0.35 + sine(t * freq * 2) * 0.12) *
      (0.85 + 0.15 * sine(t * 0.25));
  }
  return out;
}

/** A plucked string (Karplus-Strong): a burst of noise filtered round a delay line. */
function pluck(freq, seconds, next) {
  const len = Math.round(seconds * SAMPLE_RATE);
  const out = new Float32Array(len);
  const period = Math.max(2, Math.round(SAMPLE_RATE / freq));
  const line = new Float32Array(period);
  for (let i = 0; i < period; i++) line[i] = next() * 2 - 1;
  let at = 0;
  for (let i = 0; i < len; i++) {
    const following = (at + 1) % period;
    const value = line[at];
    line[at] = 0.4985 * (value + line[following]);
    at = following;
    const tail = Math.min(1, (len - i) / (0.05 * SAMPLE_RATE));
    out[i] = value * tail;
  }
  return out;
}

/** A soft bell: inharmonic partials that die away at their own rates. */
function bell(freq, seconds) {
  const len = Math.round(seconds * SAMPLE_RATE);
  const out = new Float32Array(len);
  // [frequency ratio, loudness, decay time in seconds]
  const partials = [
    [1, 1, 1.6],
    [2.76, 0.3, 0.7],
    [5.4, 0.12, 0.35],
  ];
  for (const [ratio, amp, decay] of partials) {
    const fall = Math.exp(-1 / (decay * SAMPLE_RATE));
    let level = amp;
    for (let i = 0; i < len; i++) {
      out[i] += level * sine((freq * ratio * i) / SAMPLE_RATE);
      level *= fall;
    }
  }
  const onset = 0.004 * SAMPLE_RATE;
  const tail = 0.05 * SAMPLE_RATE;
  for (let i = 0; i < len; i++) out[i] *= Math.min(1, i / onset, (len - i) / tail);
  return out;
}

/** An electric-piano-like tone: a sine whose brightness (phase modulation) fades as it rings. */
function keys(freq, seconds) {
  const len = Math.round(seconds * SAMPLE_RATE);
  const out = new Float32Array(len);
  const ring = Math.exp(-1 / (1.2 * SAMPLE_RATE));
  const dull = Math.exp(-1 / (0.35 * SAMPLE_RATE));
  let level = 1;
  let index = 1.6 / (2 * Math.PI);
  for (let i = 0; i < len; i++) {
    const cycles = (freq * i) / SAMPLE_RATE;
    const shape = Math.min(1, i / (0.006 * SAMPLE_RATE), (len - i) / (0.05 * SAMPLE_RATE));
    out[i] = shape * level * sine(cycles + index * sine(cycles));
    level *= ring;
    index *= dull;
  }
  return out;
}

/** Sea-like swells: noise smoothed twice, rising and falling twice per loop. */
function waves(out, next) {
  const n = out.length;
  let a = 0;
  let b = 0;
  for (let i = 0; i < n; i++) {
    a += 0.02 * (next() * 2 - 1 - a);
    b += 0.02 * (a - b);
    const swell = 0.5 - 0.5 * Math.cos((4 * Math.PI * i) / n);
    out[i] += b * 2.2 * swell;
  }
}

/** One loop's samples, mono at SAMPLE_RATE, peaking at PEAK. */
export function synthesise(theme) {
  const recipe = THEMES[theme];
  if (!recipe) throw new Error(`no such theme: ${theme}`);
  const next = random(recipe.seed);
  const beat = 60 / recipe.bpm;
  const chordSeconds = beat * BEATS_PER_CHORD;
  const chordSamples = Math.round(chordSeconds * SAMPLE_RATE);
  const out = new Float32Array(chordSamples * recipe.chords.length);
  const step = recipe.pattern.length >= 6 ? beat / 2 : beat;
  const stepSamples = Math.round(step * SAMPLE_RATE);
  const stepsPerChord = Math.round(chordSeconds / step);
  recipe.chords.forEach((chord, c) => {
    const at = c * chordSamples;
    // The pad holds the chord a little past its end, into the next one.
    for (const note of chord.slice(0, 3))
      addWrapped(out, at, pad(hz(recipe.root - 12 + note), chordSeconds + 1.2), recipe.pad * 0.16);
    if (recipe.bass) addWrapped(out, at, keys(hz(recipe.root - 24 + chord[0]), chordSeconds), 0.22);
    for (let s = 0; s < stepsPerChord; s++) {
      const degree = recipe.pattern[(c * stepsPerChord + s) % recipe.pattern.length];
      // Now and then a note is left out, so the figure breathes.
      if (s > 0 && next() < 0.18) continue;
      const freq = hz(recipe.root + chord[degree % chord.length]);
      const voice =
        recipe.lead === "bell" ? bell(freq, 2.4) : recipe.lead === "keys" ? keys(freq, 2.2) : pluck(freq, 2.4, next);
      addWrapped(out, at + s * stepSamples, voice, 0.2 * (0.8 + 0.2 * next()));
    }
  });
  if (recipe.waves) waves(out, next);
  let peak = 0;
  for (const v of out) peak = Math.max(peak, Math.abs(v));
  const scale = peak > 0 ? PEAK / peak : 0;
  for (let i = 0; i < out.length; i++) out[i] *= scale;
  return out;
}

/** 16-bit PCM WAV bytes of mono samples. */
export function wavBytes(samples) {
  const data = Buffer.alloc(samples.length * 2);
  for (let i = 0; i < samples.length; i++)
    data.writeInt16LE(Math.round(Math.max(-1, Math.min(1, samples[i])) * 32767), i * 2);
  const head = Buffer.alloc(44);
  head.write("RIFF", 0);
  head.writeUInt32LE(36 + data.length, 4);
  head.write("WAVE", 8);
  head.write("fmt ", 12);
  head.writeUInt32LE(16, 16);
  head.writeUInt16LE(1, 20);
  head.writeUInt16LE(1, 22);
  head.writeUInt32LE(SAMPLE_RATE, 24);
  head.writeUInt32LE(SAMPLE_RATE * 2, 28);
  head.writeUInt16LE(2, 32);
  head.writeUInt16LE(16, 34);
  head.write("data", 36);
  head.writeUInt32LE(data.length, 40);
  return Buffer.concat([head, data]);
}

/** Encodes a WAV file to AAC in MP4; the file appears only once it is whole. */
async function encode(wavFile, m4aFile) {
  const partial = `${m4aFile}.part`;
  await run("gst-launch-1.0", [
    "-q",
    "filesrc",
    `location=${wavFile}`,
    "!",
    "wavparse",
    "!",
    "audioconvert",
    "!",
    "avenc_aac",
    "bitrate=96000",
    "!",
    "mp4mux",
    "!",
    "filesink",
    `location=${partial}`,
  ]);
  renameSync(partial, m4aFile);
  rmSync(wavFile);
}

async function main([cacheDir, bucketDir]) {
  if (!cacheDir || !bucketDir) {
    console.error("usage: music_loops.mjs <cache dir> <bucket dir>");
    process.exit(2);
  }
  const self = readFileSync(fileURLToPath(import.meta.url));
  const hash = createHash("sha256").update(self).digest("hex").slice(0, 16);
  const cache = join(cacheDir, hash);
  const loops = join(bucketDir, LOOP_VERSION, "loops");
  mkdirSync(cache, { recursive: true });
  mkdirSync(loops, { recursive: true });
  const encodes = [];
  for (const theme of Object.keys(THEMES)) {
    const m4a = join(cache, `${theme}.m4a`);
    if (existsSync(m4a)) continue;
    const wav = join(cache, `${theme}.wav`);
    writeFileSync(wav, wavBytes(synthesise(theme)));
    // The encoders run while the next loop is synthesised.
    encodes.push(encode(wav, m4a));
  }
  await Promise.all(encodes);
  for (const theme of Object.keys(THEMES)) copyFileSync(join(cache, `${theme}.m4a`), join(loops, `${theme}.m4a`));
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1])
  main(process.argv.slice(2)).catch((error) => {
    console.error(`music_loops: ${error.message}`);
    process.exit(1);
  });
