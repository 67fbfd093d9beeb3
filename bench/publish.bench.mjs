// Times one snapshot publish as the main window's host does it: build the
// snapshot from the engine's state (ten buddies, 200 chat lines) and turn it
// into the JSON text the bridge posts. Prints one JSON line:
//   {"buildMs":..,"serializeMs":..,"publishMs":..,"bytes":..}
// Run from the repository root: node bench/publish.bench.mjs
import { importTs } from "./lib/bundle-ts.mjs";

const { buildSnapshot } = await importTs("web/src/shared/buildSnapshot.ts");
const { emptySource } = await importTs("web/src/testing/engineState.ts");

const now = Date.parse("2025-03-04T10:00:00Z");
const iso = (ms) => new Date(ms).toISOString();
const poses = ["working", "need_hand", "celebrating", null];
const members = Array.from({ length: 10 }, (_, i) => ({
  userId: `user-${i}`,
  name: `Person ${i}`,
  avatarId: i + 1,
  seat: i,
  isMe: i === 0,
  status: i % 5 === 4 ? "away" : "seated",
  visitId: `visit-${i}`,
  awaySince: i % 5 === 4 ? iso(now - 60_000) : null,
  hiddenScope: null,
  pose: poses[i % 4],
  workingOn: `the quarterly deck, part ${i}`,
  stuckWith: i % 4 === 1 ? "a flaky build" : null,
  celebrating: i % 4 === 2 ? "shipped it" : null,
  visitJoinedAt: iso(now - 3_600_000 + i * 1000),
  profession: "engineer",
  timeZone: "Europe/Berlin",
  pet: i % 3 === 0 ? "cat" : null,
}));
const lines = Array.from({ length: 200 }, (_, i) => ({
  id: `line-${String(i).padStart(4, "0")}`,
  roomId: "room-1",
  authorId: `user-${i % 10}`,
  kind: "chat",
  systemEvent: null,
  body: `Message number ${i}: shall we look at the review notes before lunch?`,
  createdAt: iso(now - (200 - i) * 30_000),
}));
const source = emptySource({
  auth: "signed_in",
  userId: "user-0",
  profile: { name: "Person 0", avatarId: 1, roomTheme: "cafe", checkedInToday: true },
  room: { id: "room-1", name: "Morning crew", seatCount: 12, chatMuted: false },
  rooms: [{ id: "room-1", name: "Morning crew" }],
  members,
  connection: "live",
  chat: { roomId: "room-1", status: "ready", lines, outgoing: [], hasMore: true, loadingOlder: false, unread: 3, error: null },
});

function time(fn, budgetMs = 700) {
  for (let i = 0; i < 200; i++) fn(); // warm-up
  const samples = [];
  const end = performance.now() + budgetMs;
  while (performance.now() < end) {
    const start = performance.now();
    for (let i = 0; i < 20; i++) fn();
    samples.push((performance.now() - start) / 20);
  }
  samples.sort((a, b) => a - b);
  return samples[Math.floor(samples.length / 2)];
}

const snapshot = buildSnapshot(source, now);
if (snapshot.buddies.length === 0 || snapshot.chat.items.length !== 200) {
  throw new Error(`the fixture did not build the snapshot it means to (${snapshot.buddies.length} buddies, ${snapshot.chat.items?.length} lines)`);
}
let sink = 0;
const buildMs = time(() => (sink += buildSnapshot(source, now).buddies.length));
const serializeMs = time(() => (sink += JSON.stringify({ event: "qm://state", payload: snapshot }).length));
const publishMs = time(() => (sink += JSON.stringify({ event: "qm://state", payload: buildSnapshot(source, now) }).length));
const bytes = JSON.stringify(snapshot).length;
console.log(JSON.stringify({ buildMs, serializeMs, publishMs, bytes, sink: sink > 0 }));
