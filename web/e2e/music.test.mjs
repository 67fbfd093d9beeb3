// Room music in Chromium against the local backend and its built loops:
// playing fetches the room's loop once (a reload plays it from the cache),
// another loop takes the tick, an own .wav plays under its name and is still
// there after a reload, an own file that cannot be decoded falls back to the
// room's loop with a notice, a 31 MB file is refused, and where the browser
// blocks audio until the user acts, auto-play starts at the next click. What
// is heard is measured on a tap in front of the page's audio output.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { signInAs } from "./lib/backend.mjs";
import { SAMPLE_RATE, wavBytes } from "../../tools/music_loops.mjs";
import { GREENHOUSE, leaveWelcome, openGreenhouse, signInWithCode, startLocalApp } from "./lib/localApp.mjs";
import { seemOnline } from "./lib/network.mjs";
import { saveScreen } from "./lib/screens.mjs";

const LOOPS = "/storage/v1/object/public/music/v3/loops/";

// A browser that keeps audio off until the user presses or types in the
// page: its contexts start suspended and a resume outside a press is refused.
// (Headless Chromium lets every page play.)
const BLOCKED_UNTIL_PRESSED = `
(() => {
  const Real = window.AudioContext;
  window.__rdzResumes = [];
  window.AudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      this.held = true;
      void Real.prototype.suspend.call(this);
    }
    get state() {
      return this.held ? "suspended" : super.state;
    }
    resume() {
      if (!navigator.userActivation.isActive) {
        window.__rdzResumes.push("refused");
        console.log("rdz-resume refused");
        return Promise.reject(new DOMException("audio needs a press first", "NotAllowedError"));
      }
      this.held = false;
      window.__rdzResumes.push("allowed");
      return super.resume();
    }
  };
})();
`;

// Everything connected to the audio output also feeds an analyser, so the
// test can read how loud the page is and how long the playing buffers are.
const AUDIO_TAP = `
(() => {
  const taps = new WeakMap();
  const tapOf = (ctx) => {
    if (!taps.has(ctx)) { const a = ctx.createAnalyser(); a.fftSize = 2048; taps.set(ctx, a); window.__rdzAudioContexts.push(ctx); }
    return taps.get(ctx);
  };
  window.__rdzAudioContexts = [];
  window.__rdzPlaying = new Set();
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) connect.call(this, tapOf(this.context));
    return connect.call(this, target, ...rest);
  };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) { window.__rdzPlaying.add(this); return start.apply(this, args); };
  const stop = AudioBufferSourceNode.prototype.stop;
  AudioBufferSourceNode.prototype.stop = function (...args) { window.__rdzPlaying.delete(this); return stop.apply(this, args); };
  window.__rdzLevel = () => {
    let peak = 0;
    for (const ctx of window.__rdzAudioContexts) {
      const data = new Float32Array(2048);
      tapOf(ctx).getFloatTimeDomainData(data);
      for (const v of data) peak = Math.max(peak, Math.abs(v));
    }
    return peak;
  };
  window.__rdzAudioState = () => window.__rdzAudioContexts.map((c) => c.state).join(",");
  window.__rdzDurations = () => [...window.__rdzPlaying].map((s) => Math.round(s.buffer.duration * 10) / 10);
})();
`;

let app;

before(async () => {
  seemOnline();
  app = await startLocalApp();
});

after(async () => {
  await app?.close();
});

async function openMusicPage(context) {
  await context.addInitScript(AUDIO_TAP);
  const loops = [];
  context.on(
    "request",
    (req) => req.url().includes(LOOPS) && loops.push(new URL(req.url()).pathname.split("/").at(-1)),
  );
  const { page } = await app.openMain(context);
  return { page, loops };
}

// Each test signs in as another of the room's people: a code is sent to one address only once a minute.
async function signInToRoom(page, email) {
  await leaveWelcome(page);
  await signInWithCode(page, app.control, email);
  await page.getByTestId("app-frame").waitFor();
  await openGreenhouse(page);
  await closeSitCard(page);
}

/**
 * Entering a room not checked in to today opens its sit card over the stage and its corner, where the
 * music button is; it is closed to go on. (Whether it opens is the room page's business, not music's.)
 */
async function closeSitCard(page) {
  const card = page.locator(".list-dialog");
  const shown = await card.waitFor({ timeout: 5_000 }).then(
    () => true,
    () => false,
  );
  if (!shown) return;
  await card.getByRole("button", { name: "Close" }).click();
  await card.waitFor({ state: "detached" });
}

const heard = (page) => page.waitForFunction(() => window.__rdzLevel() > 0.02, null, { timeout: 20_000 });
const durations = (page) => page.evaluate(() => window.__rdzDurations());
const popover = (page) => page.getByRole("dialog", { name: "Room music" });

async function openPopover(page) {
  await page.getByRole("button", { name: "Music options" }).click();
  await popover(page).waitFor();
}

/** A second of a 440 Hz tone as WAV. */
function toneWav() {
  const tone = Float32Array.from(
    { length: SAMPLE_RATE },
    (_, i) => 0.4 * Math.sin((2 * Math.PI * 440 * i) / SAMPLE_RATE),
  );
  return wavBytes(tone);
}

async function chooseFile(page, name, buffer, mimeType) {
  await popover(page).getByLabel("Choose a music file").setInputFiles({ name, mimeType, buffer });
}

describe("room music", () => {
  it("plays the room's loop, fetched once: a reload plays it from the cache", async () => {
    const context = await app.newContext();
    const { page, loops } = await openMusicPage(context);
    await signInToRoom(page, "demo@rarederuza.test");
    const toggle = page.getByRole("button", { name: "Play room music" });
    await toggle.waitFor();
    assert.equal(await toggle.textContent(), "♪");
    await saveScreen(page, "music/off");
    await toggle.click();
    await heard(page);
    await page.getByRole("button", { name: "Pause room music", pressed: true }).waitFor();
    assert.deepEqual(loops, ["greenhouse.m4a"]);
    await openPopover(page);
    assert.equal(await popover(page).getByRole("radio", { checked: true }).textContent(), "Room default · Greenhouse✓");
    await saveScreen(page, "music/popover");

    await page.reload();
    await openGreenhouse(page);
    await closeSitCard(page);
    await page.getByRole("button", { name: "Play room music" }).click();
    await heard(page);
    assert.deepEqual(loops, ["greenhouse.m4a"], "the reload played the cached loop");
    await context.close();
  });

  it("a chosen loop takes the tick; an own .wav plays as its name and stays after a reload", async () => {
    const context = await app.newContext();
    const { page, loops } = await openMusicPage(context);
    await signInToRoom(page, "maya@rarederuza.test");
    await openPopover(page);
    const tatami = popover(page).getByRole("radio", { name: /^Tatami/ });
    await tatami.hover();
    await page.waitForFunction(() =>
      performance.getEntriesByType("resource").some((e) => e.name.endsWith("tatami.m4a")),
    );
    await tatami.click();
    assert.equal(await popover(page).getByRole("radio", { checked: true }).textContent(), "Tatami✓");
    await heard(page);
    assert.deepEqual(loops, ["tatami.m4a"], "pointing at the row loaded it; choosing it used that load");
    await saveScreen(page, "music/tatami");

    await chooseFile(page, "tone.wav", toneWav(), "audio/wav");
    await popover(page).getByRole("radio", { name: "♪ tone.wav", checked: true }).waitFor();
    await popover(page).getByRole("button", { name: "Remove tone.wav" }).waitFor();
    await page.waitForFunction(() => window.__rdzDurations().includes(1));
    await heard(page);
    await saveScreen(page, "music/own-file");

    await page.reload();
    await openGreenhouse(page);
    await closeSitCard(page);
    await page.getByRole("button", { name: "Play room music" }).click();
    await page.waitForFunction(() => window.__rdzDurations().includes(1));
    await heard(page);
    await openPopover(page);
    await popover(page).getByRole("button", { name: "Remove tone.wav" }).click();
    await popover(page).getByRole("radio", { name: "Room default · Greenhouse", checked: true }).waitFor();
    await popover(page).getByRole("button", { name: "Choose a file…" }).waitFor();
    await context.close();
  });

  it("an own file that cannot be decoded plays the room's loop with a notice; a 31 MB file is refused", async () => {
    const context = await app.newContext();
    const { page } = await openMusicPage(context);
    await signInToRoom(page, "leo@rarederuza.test");
    await openPopover(page);
    await chooseFile(page, "broken.mp3", Buffer.from("this is not audio at all ".repeat(40)), "audio/mpeg");
    const status = popover(page).getByRole("status");
    await status.filter({ hasText: "Your file couldn't be played, so the room's music is on instead." }).waitFor();
    await popover(page).getByRole("radio", { name: "Room default · Greenhouse", checked: true }).waitFor();
    const own = popover(page).getByRole("radio", { name: "♪ broken.mp3" });
    assert.equal(await own.getAttribute("aria-checked"), "false");
    await heard(page);
    assert.ok(
      (await durations(page)).every((d) => d > 5),
      "the room's loop plays, not the broken file",
    );
    await saveScreen(page, "music/undecodable");

    await popover(page).getByRole("button", { name: "Remove broken.mp3" }).click();
    await chooseFile(page, "long.mp3", Buffer.alloc(31 * 1024 * 1024, 1), "audio/mpeg");
    await status.filter({ hasText: "That file is over 30 MB. Pick a smaller one." }).waitFor();
    await popover(page).getByRole("radio", { name: "Room default · Greenhouse", checked: true }).waitFor();
    await saveScreen(page, "music/too-large");
    await context.close();
  });

  it("where audio waits for the user, auto-play starts at the next click", async () => {
    const context = await app.newContext();
    // Signed in and auto-play on before the page loads, so nothing is ever pressed in it.
    const { session } = await signInAs(app.backend, "sam@rarederuza.test");
    // The client keeps its session under "sb-" + the host's first label + "-auth-token".
    const key = `__rdzKeyring:sb-${new URL(app.backendUrl).hostname.split(".")[0]}-auth-token`;
    await context.addInitScript(
      ([k, v]) => {
        localStorage.setItem(k, v);
        localStorage.setItem("music.room", '{"autoPlay":true,"volume":0.6}');
      },
      [key, JSON.stringify(session)],
    );
    await context.addInitScript(BLOCKED_UNTIL_PRESSED);
    await context.addInitScript(AUDIO_TAP);
    // Whatever a test runs in the page counts as the user acting there, so until the first resume the
    // test only listens: the page opens the room page itself, as a clicked notification does.
    await context.addInitScript((roomId) => {
      const wait = setInterval(() => {
        if (window.__rdzState?.room?.id !== roomId || window.__rdzState.busy) return;
        clearInterval(wait);
        window.dispatchEvent(new CustomEvent("rarederuza:notify-open", { detail: { kind: "message", roomId } }));
      }, 100);
    }, GREENHOUSE);
    const refused = (async () => {
      const page = await context.waitForEvent("page");
      await page.waitForEvent("console", { predicate: (m) => m.text() === "rdz-resume refused" });
    })();
    const { page } = await app.openMain(context);
    await refused;
    await page.getByRole("button", { name: "Pause room music", pressed: true }).waitFor();
    assert.equal(await page.evaluate(() => window.__rdzLevel()), 0);
    assert.equal(await page.evaluate(() => window.__rdzAudioState()), "suspended");
    // A press on something that does nothing: the rail's wordmark.
    await page.locator(".frame-wordmark").click();
    await heard(page);
    assert.equal(await page.evaluate(() => window.__rdzAudioState()), "running");
    await saveScreen(page, "music/playing");
    await context.close();
  });
});
