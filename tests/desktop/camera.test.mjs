// The camera under the real program: the main view may take video from the
// engine's stand-in camera (the test build turns it on); a request with the
// microphone, and any request from the overlay, is refused.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { Shell } from "./lib/shell.mjs";

const ask = (constraints) => `
  try {
    const stream = await navigator.mediaDevices.getUserMedia(${JSON.stringify(constraints)});
    const tracks = stream.getTracks().map((t) => t.kind);
    for (const t of stream.getTracks()) t.stop();
    return JSON.stringify({ ok: true, tracks });
  } catch (e) {
    return JSON.stringify({ ok: false, name: e.name, message: String(e.message) });
  }`;

describe("the camera", () => {
  let shell;
  before(async () => {
    shell = await Shell.start();
    // Each view booted its own page (the camera is asked from there).
    for (const [label, view] of [["main", "main-view"], ["overlay", "overlay-view"]])
      await shell.waitFor(label, `return document.querySelector('[data-testid="${view}"]') !== null`, { timeout: 20000 });
  });
  after(async () => {
    await shell?.stop();
  });

  test("the main view takes video alone from the camera", async () => {
    const plain = JSON.parse(await shell.eval("main", ask({ video: true, audio: false })));
    const devices = await shell.eval("main", "return JSON.stringify(await navigator.mediaDevices.enumerateDevices())");
    assert.deepEqual(plain, { ok: true, tracks: ["video"] }, `${JSON.stringify(plain)} with ${devices}`);
    const video = JSON.parse(await shell.eval("main", ask({ video: { facingMode: "user" }, audio: false })));
    assert.deepEqual(video, { ok: true, tracks: ["video"] });
    const withSound = JSON.parse(await shell.eval("main", ask({ video: true, audio: true })));
    assert.equal(withSound.ok, false);
    assert.equal(withSound.name, "NotAllowedError");
  });

  test("the overlay gets no camera", async () => {
    const answer = JSON.parse(await shell.eval("overlay", ask({ video: true })));
    assert.equal(answer.ok, false);
    assert.notEqual(answer.name, "OverconstrainedError", "refused, not short of a camera");
  });
});
