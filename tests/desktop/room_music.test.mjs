// Room music under the real program: the room's AAC loop decodes in the web
// view and plays through Web Audio (no media element) to the desktop's
// PulseAudio null sink, whose monitor records it above silence; once a focus
// session starts the music fades and the monitor goes quiet within a couple
// of seconds. The app scheme also has the loop cache and the own-file store.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { seemOnline } from "../../web/e2e/lib/network.mjs";
import { openRoomPage, sendFrom, waitForSnapshot } from "./lib/backend.mjs";
import { signedInProgram } from "./lib/program.mjs";
import { until } from "./lib/until.mjs";

const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const MONITOR = process.env.RDZ_AUDIO_MONITOR;

/** The loudest sample (0..1) the null sink played during `ms` from the recorder's first samples, as its monitor records it. */
function recordPeak(ms) {
  return new Promise((resolve, reject) => {
    const rec = spawn("parec", [
      "-d",
      MONITOR,
      "--raw",
      "--format=s16le",
      "--rate=44100",
      "--channels=1",
      "--latency-msec=20",
    ]);
    const chunks = [];
    rec.stdout.on("data", (chunk) => {
      if (chunks.length === 0) setTimeout(() => rec.kill("SIGTERM"), ms);
      chunks.push(chunk);
    });
    rec.on("error", reject);
    rec.on("close", () => {
      const bytes = Buffer.concat(chunks);
      let peak = 0;
      for (let i = 0; i + 1 < bytes.length; i += 2) peak = Math.max(peak, Math.abs(bytes.readInt16LE(i)) / 32768);
      resolve({ peak, seconds: bytes.length / 2 / 44100 });
    });
    // A recorder that never starts ends the wait too.
    setTimeout(() => rec.kill("SIGTERM"), ms + 10000);
  });
}

const TOGGLE = (name) => `document.querySelector('button[aria-label="${name}"]')`;

describe("room music", { skip: !MONITOR && "needs scripts/with-desktop's null sink" }, () => {
  let program;
  let shell;

  before(async () => {
    seemOnline();
    program = await signedInProgram({ dataHome: "rdz-music-" });
    ({ shell } = program);
    await openRoomPage(shell, GREENHOUSE, "The Greenhouse");
    await sendFrom(shell, "main", { type: "sit_down" });
    await waitForSnapshot(shell, "main", `s.mySeat === "seated"`, {
      timeout: 15000,
    });
  });
  after(() => program?.close());

  test("the app scheme has Cache Storage and IndexedDB", async () => {
    assert.deepEqual(await shell.eval("main", `return [typeof caches?.open, typeof indexedDB?.open];`), [
      "function",
      "function",
    ]);
  });

  test("the room's loop is heard on the sink, played through Web Audio, and goes quiet once focus starts", async () => {
    const silence = await recordPeak(500);
    assert.ok(silence.seconds > 0.2, "the monitor records");
    assert.ok(silence.peak < 0.002, `nothing plays before Play (peak ${silence.peak})`);

    await shell.waitFor(
      "main",
      `const b = ${TOGGLE("Play room music")}; if (!b) return false; b.click(); return true;`,
      { timeout: 15000 },
    );
    await shell.waitFor("main", `return ${TOGGLE("Pause room music")}?.getAttribute("aria-pressed") === "true";`);
    let heard = { peak: 0 };
    await until(async () => (heard = await recordPeak(700)).peak > 0.02, "the loop on the null sink", 30000);
    assert.equal(await shell.eval("main", `return document.querySelectorAll("audio, video").length;`), 0);

    await sendFrom(shell, "main", { type: "start_focus", length: 25 });
    await waitForSnapshot(shell, "main", `s.myFocus !== null`, {
      timeout: 15000,
    });
    // The fade takes a second; then the loop is paused.
    await sleep(1500);
    const quiet = await recordPeak(700);
    assert.ok(quiet.peak < 0.002, `silent during focus (peak ${quiet.peak}, was ${heard.peak})`);
    assert.equal(
      await shell.eval("main", `return !!document.querySelector('.room-music-bars--faded');`),
      true,
      "the button shows the music faded",
    );
  });
});
