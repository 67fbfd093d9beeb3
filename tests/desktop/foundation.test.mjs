// The real program under Xvfb: its windows, the stored pages and what the
// pages may and may not do.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { startLoopbackServer } from "./lib/loopback.mjs";
import { Shell } from "./lib/shell.mjs";

const POLICY = [
  "default-src",
  "script-src",
  "style-src",
  "img-src",
  "font-src",
  "connect-src",
  "object-src",
  "base-uri",
  "frame-ancestors",
  "form-action",
];

describe("the program's windows and pages", () => {
  let shell;
  before(async () => {
    shell = await Shell.start();
    for (const label of ["main", "overlay", "panel"])
      await shell.waitFor(label, "return document.readyState !== 'loading' && !!document.getElementById('root')");
  });
  after(async () => {
    await shell?.stop();
  });

  test("only the main window is shown at start", async () => {
    const windows = await shell.windows();
    const visible = Object.fromEntries(windows.map((w) => [w.label, w.visible]));
    assert.deepEqual(visible, { main: true, overlay: false, panel: false });
  });

  test("each window carries the flags of its definition", async () => {
    // The overlay view reports its first layout (hidden while signed out) as
    // it mounts; show the window after that.
    await shell.waitFor("overlay", "return document.getElementById('root')?.childElementCount > 0");
    await sleep(500);
    await shell.request({ op: "show", window: "overlay" });
    await shell.request({ op: "show", window: "panel" });
    try {
      await sleep(300);
      const overlay = shell.xprop(
        await shell.xid("overlay"),
        "_NET_WM_STATE",
        "_MOTIF_WM_HINTS",
        "_NET_WM_WINDOW_TYPE",
        "_NET_WM_DESKTOP",
      );
      assert.match(overlay, /_NET_WM_STATE_ABOVE/);
      // Sticky: on every workspace (the window manager may say it either way).
      assert.match(overlay, /_NET_WM_STATE_STICKY|_NET_WM_DESKTOP\(CARDINAL\) = 4294967295/);
      assert.match(overlay, /_NET_WM_STATE_SKIP_TASKBAR/);
      assert.match(overlay, /_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = 0x2, 0x0, 0x0/, "overlay is undecorated");
      assert.match(overlay, /_NET_WM_WINDOW_TYPE_UTILITY/);

      const panel = shell.xprop(await shell.xid("panel"), "_NET_WM_STATE", "_MOTIF_WM_HINTS", "_NET_WM_DESKTOP");
      assert.match(panel, /_NET_WM_STATE_ABOVE/);
      assert.match(panel, /_NET_WM_STATE_SKIP_TASKBAR/);
      assert.doesNotMatch(panel, /_NET_WM_STATE_STICKY|_NET_WM_DESKTOP\(CARDINAL\) = 4294967295/);
      assert.match(panel, /_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = 0x2, 0x0, 0x0/, "panel is undecorated");

      // The configured minimum holds at the configured size (a smaller
      // screen lowers it, as the sign-in screen does).
      await shell.eval("main", `await window.__RDZ_INTERNALS__.invoke("plugin:window|set_size", { width: 1280, height: 820 }); return null;`);
      await sleep(200);
      const main = shell.xprop(await shell.xid("main"), "WM_NORMAL_HINTS", "_MOTIF_WM_HINTS", "_NET_WM_STATE");
      assert.match(main, /minimum size: 960 by 640/);
      assert.doesNotMatch(main, /_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = 0x2, 0x0, 0x0/, "main is decorated");
      assert.doesNotMatch(main, /_NET_WM_STATE_ABOVE|_NET_WM_STATE_SKIP_TASKBAR/);
    } finally {
      await shell.request({ op: "hide", window: "overlay" });
      await shell.request({ op: "hide", window: "panel" });
    }
  });

  test("the page is served with the policy; scripts and pictures are not", async () => {
    const answer = await shell.eval(
      "main",
      `const page = await fetch("/no/such/path");
       const script = document.querySelector("script[type=module]").getAttribute("src");
       const chunk = await fetch(script);
       const picture = await fetch("/app-icon.png");
       return {
         pageType: page.headers.get("content-type"),
         pageBody: (await page.text()).includes('id="root"'),
         policy: page.headers.get("content-security-policy"),
         chunkType: chunk.headers.get("content-type"),
         chunkPolicy: chunk.headers.get("content-security-policy"),
         pictureType: picture.headers.get("content-type"),
         picturePolicy: picture.headers.get("content-security-policy"),
         pictureBytes: (await picture.arrayBuffer()).byteLength,
       };`,
    );
    assert.equal(answer.pageType, "text/html; charset=utf-8");
    assert.ok(answer.pageBody, "an unknown path answers the page");
    assert.deepEqual(
      answer.policy.split("; ").map((d) => d.split(" ")[0]),
      POLICY,
    );
    assert.match(answer.policy, /connect-src 'self' .*http:\/\/127\.0\.0\.1:54321 ws:\/\/127\.0\.0\.1:54321/);
    assert.equal(answer.chunkType, "text/javascript; charset=utf-8");
    assert.equal(answer.chunkPolicy, null);
    assert.equal(answer.pictureType, "image/png");
    assert.equal(answer.picturePolicy, null);
    assert.ok(answer.pictureBytes > 1000);
  });

  test("pages run in a secure context", async () => {
    const answer = await shell.eval(
      "overlay",
      `return [isSecureContext, typeof crypto.randomUUID(), typeof crypto.subtle.digest, location.origin]`,
    );
    assert.deepEqual(answer.slice(0, 3), [true, "string", "function"]);
  });

  test("the page reaches the local backend's origins and nothing else on loopback", async () => {
    const server = await startLoopbackServer(54321);
    const other = await startLoopbackServer(54329);
    try {
      const answer = await shell.eval(
        "main",
        `const reach = async (url) => { try { return (await (await fetch(url)).json()).reached; } catch (e) { return "refused"; } };
         const socket = (url) => new Promise((resolve) => {
           let ws;
           try { ws = new WebSocket(url); } catch (e) { resolve("refused"); return; }
           ws.onmessage = (m) => { resolve(m.data); ws.close(); };
           ws.onerror = () => resolve("refused");
           setTimeout(() => resolve("timeout"), 3000);
         });
         return {
           http: await reach("http://127.0.0.1:54321/rest/v1/x"),
           ws: await socket("ws://127.0.0.1:54321/realtime/v1/websocket"),
           otherHttp: await reach("http://127.0.0.1:54329/x"),
           otherWs: await socket("ws://127.0.0.1:54329/x"),
         };`,
      );
      assert.deepEqual(answer, { http: "/rest/v1/x", ws: "hello", otherHttp: "refused", otherWs: "refused" });
    } finally {
      await server.close();
      await other.close();
    }
  });

  test("navigating away from the stored pages or opening windows is refused", async () => {
    await shell.eval("panel", `location.href = "https://example.com/"; return null;`);
    await sleep(500);
    const after = await shell.eval("panel", `return [location.href, window.open("https://example.com/")]`);
    assert.deepEqual(after, ["rdz://app/index.html", null]);
    const windows = await shell.windows();
    assert.equal(windows.length, 3);
  });

  test("another host on the program's own scheme is refused too, and the page keeps working", async () => {
    await shell.eval("panel", `location.href = "rdz://other/index.html"; return null;`);
    await sleep(500);
    const after = await shell.eval("panel", `return [location.href, !!window.__RDZ_INTERNALS__]`);
    assert.deepEqual(after, ["rdz://app/index.html", true]);
    const version = await shell.eval("main", `return await window.__RDZ_INTERNALS__.invoke("plugin:app|version")`);
    assert.equal(typeof version, "string");
  });

  test("the three windows share local storage, IndexedDB and Cache Storage", async () => {
    await shell.eval(
      "overlay",
      `window.__seen = [];
       addEventListener("storage", (e) => window.__seen.push([e.key, e.newValue]));
       return null;`,
    );
    await shell.eval(
      "main",
      `localStorage.setItem("rarederuza.sharedCheck", "from-main");
       await new Promise((resolve, reject) => {
         const open = indexedDB.open("rdz-shared-check", 1);
         open.onupgradeneeded = () => open.result.createObjectStore("items");
         open.onsuccess = () => {
           const tx = open.result.transaction("items", "readwrite");
           tx.objectStore("items").put("stored-in-main", "k");
           tx.oncomplete = () => { open.result.close(); resolve(); };
           tx.onerror = () => reject(tx.error);
         };
         open.onerror = () => reject(open.error);
       });
       const cache = await caches.open("rdz-shared-check");
       await cache.put("https://cache.rarederuza.test/check", new Response("cached-in-main"));
       return null;`,
    );
    await shell.waitFor("overlay", `return window.__seen.length > 0`);
    const answer = await shell.eval(
      "overlay",
      `const fromDb = await new Promise((resolve, reject) => {
         const open = indexedDB.open("rdz-shared-check", 1);
         open.onsuccess = () => {
           const get = open.result.transaction("items").objectStore("items").get("k");
           get.onsuccess = () => { open.result.close(); resolve(get.result); };
           get.onerror = () => reject(get.error);
         };
         open.onerror = () => reject(open.error);
       });
       const cached = await caches.match("https://cache.rarederuza.test/check");
       return {
         local: localStorage.getItem("rarederuza.sharedCheck"),
         event: window.__seen[0],
         fromDb,
         cached: cached ? await cached.text() : null,
       };`,
    );
    assert.deepEqual(answer, {
      local: "from-main",
      event: ["rarederuza.sharedCheck", "from-main"],
      fromDb: "stored-in-main",
      cached: "cached-in-main",
    });
  });

  test("a 50 ms timer in the hidden main window keeps its rate", async () => {
    await shell.request({ op: "hide", window: "main" });
    try {
      await sleep(300);
      const answer = await shell.eval(
        "main",
        `let ticks = 0;
         const timer = setInterval(() => ticks++, 50);
         await new Promise((resolve) => setTimeout(resolve, 2000));
         clearInterval(timer);
         return { ticks, hidden: document.hidden };`,
      );
      assert.equal(answer.hidden, true);
      assert.ok(answer.ticks >= 30, `only ${answer.ticks} ticks in 2 s`);
    } finally {
      await shell.request({ op: "show", window: "main" });
    }
  });
});
