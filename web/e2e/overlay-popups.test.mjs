// The overlay's pop-ups in Chromium, booted as the overlay window with a
// stand-in native side that records what the page declares: every pop-up's
// box is exactly one of the rectangles it sent in `overlay_layout` (what the
// window makes clickable), and what it draws stays inside that box.

import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { distDir, launch } from "./lib/browser.mjs";
import { serve } from "./lib/server.mjs";

let server;
let browser;

before(async () => {
  server = await serve(distDir());
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const NOW = Date.now();
const ago = (minutes) => new Date(NOW - minutes * 60_000).toISOString();
const person = (userId, name, avatarId, patch = {}) => ({
  userId,
  name,
  avatarId,
  isMe: false,
  status: "working",
  text: "",
  profession: null,
  timeZone: null,
  awaySince: null,
  pet: null,
  visitJoinedAt: ago(90),
  look: null,
  focusing: false,
  ...patch,
});
const BUDDIES = [
  person("cy", "Cyrus", 2, { status: "needs_hand", text: "the CI fails on arm64 only" }),
  person("bo", "Bo", 5, { status: "celebrating", text: "shipped the onboarding flow" }),
  person("lu", "Lu", 6, { text: "Invoices for March" }),
  person("me", "Ana", 3, { isMe: true, text: "Landing page copy" }),
];
const line = (id, authorId, body) => ({
  id,
  roomId: "r1",
  authorId,
  kind: "chat",
  systemEvent: null,
  body,
  createdAt: ago(2),
  status: "sent",
});

function snapshot(patch = {}) {
  return {
    auth: "signed_in",
    me: { userId: "me", name: "Ana", avatarId: 3, look: null },
    room: { id: "r1", name: "Night Owls", seatCount: 10, theme: "greenhouse" },
    buddies: BUDDIES,
    mySeat: "seated",
    myPose: "working",
    holdsDesk: true,
    needsCheckIn: false,
    busy: false,
    connection: "SUBSCRIBED",
    chat: {
      roomId: "r1",
      status: "ready",
      items: [line("l1", "bo", "Morning all!"), line("l2", "cy", "Ana, could you look at my build log?")],
      hasMore: false,
      loadingOlder: false,
      unread: 1,
      canPost: true,
      sending: false,
      muted: false,
      error: null,
      authors: Object.fromEntries(
        BUDDIES.map((b) => [b.userId, { name: b.name, avatarId: b.avatarId, look: null, seat: 0 }]),
      ),
      meId: "me",
    },
    myFocus: null,
    focusing: {},
    plays: [],
    pokeReady: {},
    cheeredUsers: [],
    overlayResult: null,
    overlaySize: "medium",
    overlayLayout: "auto",
    overlayStyle: "desk",
    overlayHidden: false,
    overlayShowMe: true,
    ...patch,
  };
}

// The native side: the snapshot comes on "qm://state" when asked for, and
// every overlay_layout is kept with the corner it answers.
const standIn = (state) => `
  window.__layouts = [];
  const listeners = new Map();
  const deliver = (event, payload) => { for (const h of listeners.get(event) ?? []) setTimeout(() => h({ event, payload })); };
  window.__RDZ_INTERNALS__ = {
    label: "overlay",
    invoke: async (command, args) => {
      if (command === "overlay_layout") { window.__layouts.push(args); return { corner: "bottom-right" }; }
      return null;
    },
    channel: () => 0, dropChannel: () => {},
    listen: async (event, handler) => {
      if (!listeners.has(event)) listeners.set(event, new Set());
      listeners.get(event).add(handler);
      return () => listeners.get(event).delete(handler);
    },
    emit: async (event) => { if (event === "qm://get-state") deliver("qm://state", ${JSON.stringify(state)}); },
    emitTo: async () => {},
  };`;

async function openOverlay(state) {
  const page = await browser.newPage({ viewport: { width: 1000, height: 800 }, reducedMotion: "reduce" });
  await page.addInitScript(standIn(state));
  await page.goto(`${server.url}/index.html`);
  await page.locator(".overlay-hit").first().waitFor();
  return page;
}

/**
 * The open pop-up's box and the rectangles of the latest overlay_layout
 * (once the page has sent the layout that includes it), and whatever inside
 * the box reaches past it.
 */
async function measure(page, kind) {
  const panel = page.locator(`[data-panel="${kind}"]`);
  await panel.waitFor();
  return page
    .waitForFunction(
      (kind) => {
        const element = document.querySelector(`[data-panel="${kind}"]`);
        const r = element.getBoundingClientRect();
        const box = { x: r.x, y: r.y, w: r.width, h: r.height };
        const declared = window.__layouts.at(-1).rects;
        if (!declared.some((d) => d.x === box.x && d.y === box.y && d.w === box.w && d.h === box.h)) return null;
        const outside = [...element.querySelectorAll("*")]
          // The quick reply's caret points out of its box at the bubble it answers.
          .filter((child) => !child.closest(".quick-caret"))
          .filter((child) => {
            const c = child.getBoundingClientRect();
            if (c.width === 0 || c.height === 0) return false;
            return c.left < r.left - 0.5 || c.top < r.top - 0.5 || c.right > r.right + 0.5 || c.bottom > r.bottom + 0.5;
          })
          .map((child) => `${child.tagName.toLowerCase()}.${[...child.classList].join(".")}`);
        return { box, outside };
      },
      kind,
      { timeout: 5000 },
    )
    .then((handle) => handle.jsonValue());
}

const figure = (userId) => `.overlay-hit[data-hit="item"][data-user-id="${userId}"]`;
const bubble = (userId) => `.overlay-hit[data-hit="bubble"][data-user-id="${userId}"]`;

describe("the overlay's pop-ups", () => {
  for (const [name, state, open, kind, size] of [
    ["the menu", snapshot(), ['.overlay-hit[data-hit="grip"]'], "menu", { w: 236, h: 274 + 2 * 30 }],
    ["a buddy's card", snapshot(), [figure("bo")], "card", { w: 220, h: 156 }],
    ["a card with a reply open", snapshot(), [figure("lu"), "button:text('Reply')"], "card", { w: 220, h: 216 }],
    // Without an unread line: a press on its author's bubble would open the mini chat instead.
    [
      "the quick reply",
      snapshot({ chat: { ...snapshot().chat, unread: 0 } }),
      [bubble("cy")],
      "quick",
      { w: 256, h: 172 },
    ],
    ["the toast", snapshot(), [figure("lu"), "button:text('Poke')"], "toast", { w: 200, h: 30 }],
    ["the bar's list card", snapshot({ overlayStyle: "bar" }), [figure("cy")], "card", { w: 252 }],
  ]) {
    it(`${name} draws in the rectangle it declares`, async () => {
      const page = await openOverlay(state);
      for (const selector of open) await page.locator(selector).first().click();
      const { box, outside } = await measure(page, kind);
      for (const [side, value] of Object.entries(size)) assert.equal(box[side], value, `${name}: ${side}`);
      assert.deepEqual(outside, [], `${name}: drawn outside its box`);
      await page.close();
    });
  }

  it("the mini chat draws in the rectangle it declares", async () => {
    const page = await openOverlay(snapshot());
    // The notice over its author opens the mini chat.
    await page.locator(".chat-notice").waitFor();
    const notice = await page.locator(".chat-notice").boundingBox();
    await page.mouse.click(notice.x + 20, notice.y + notice.height / 2);
    const { box, outside } = await measure(page, "chat");
    assert.equal(box.w, 300);
    assert.deepEqual(outside, []);
    await page.close();
  });
});
