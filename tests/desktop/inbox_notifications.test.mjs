// Desktop notifications of the main window's own under the real program,
// the local backend and a mock notification server: new inbox rows while the
// window is not focused (the day's cap, quiet hours, kinds never shown), a
// join request to the user's own room after the first poll, and a click on
// a notification bringing the main window forward on its room.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { DEMO, control, followInPage, signInWithCode, waitForSnapshot } from "./lib/backend.mjs";
import { NotifyBus } from "./lib/notifyServer.mjs";
import { backendForProgram } from "./lib/program.mjs";
import { until } from "./lib/until.mjs";

const STUDIO = "10000000-0000-4000-8000-000000000030";
const RAVI = "00000000-0000-4000-8000-000000000006";
const SAM = "00000000-0000-4000-8000-000000000004";

const activeWindow = () => Number(execFileSync("xprop", ["-root", "_NET_ACTIVE_WINDOW"], { encoding: "utf8" }).match(/0x[0-9a-f]+/)[0]);

const row = (kind, payload) => ({ user_id: DEMO.id, actor_id: SAM, room_id: STUDIO, kind, payload, created_at: new Date().toISOString() });
const soon = (hours) => new Date(Date.now() + hours * 3600_000).toISOString();
const plan = (extra = {}) => ({
  session_id: crypto.randomUUID(),
  for_date: new Date().toISOString().slice(0, 10),
  starts_at: soon(3),
  room_id: STUDIO,
  room_name: "Night Studio",
  poster_name: "Sam",
  ...extra,
});
const sat = () => row("quillmoor_sat", { visit_id: crypto.randomUUID(), room_id: STUDIO, room_name: "Night Studio", name: "Sam" });

describe("the main window's desktop notifications", () => {
  let program;
  let notify;
  let shell;
  let main;
  const summaries = async () => (await notify.calls()).map(([, summary, body]) => [summary, body]);
  const put = (table, rows) => control("/rows", { table, rows });

  before(async () => {
    program = await backendForProgram({
      seed: async () => {
        await put("rooms", [{ id: STUDIO, name: "Night Studio", theme: "greenhouse", seat_count: 6, started_by: DEMO.id, invite_code: "NSC7QP" }]);
        await put("room_members", [{ room_id: STUDIO, user_id: DEMO.id, seat: 0 }]);
      },
      dataHome: "rdz-inbox-notify-",
    });
    notify = program.alongside(new NotifyBus(program.dataHome));
    const bus = await notify.start({ shared: true });
    await notify.startServer();
    shell = await program.start({ env: { DBUS_SESSION_BUS_ADDRESS: bus } });
    await signInWithCode(shell);
    await followInPage(shell, "overlay");
    await waitForSnapshot(shell, "overlay", `(s.rooms ?? []).some((r) => r.id === ${JSON.stringify(STUDIO)} && r.startedByMe)`, { timeout: 20000 });
    main = await shell.xid("main");
    // Somewhere else has the focus: the overlay takes the keyboard.
    await shell.eval("overlay", `await window.__RDZ_INTERNALS__.invoke("overlay_set_key_focus", { on: true }); return null;`);
    await until(() => activeWindow() !== main, "the main window to lose the focus");
    // The join requests' first poll has run by now (it runs at sign-in).
    await sleep(1500);
  });
  after(() => program?.close());

  test("in quiet hours a moved time shows and a posted time does not; hours are never asked for", async () => {
    await shell.eval(
      "main",
      `const pad = (n) => String(n).padStart(2, "0");
       const at = (d) => pad(d.getHours()) + ":" + pad(d.getMinutes());
       const value = JSON.stringify({ on: true, start: at(new Date(Date.now() - 3600e3)), end: at(new Date(Date.now() + 3600e3)) });
       localStorage.setItem("rarederuza.quietHours", value);
       window.dispatchEvent(new StorageEvent("storage", { key: "rarederuza.quietHours", newValue: value }));
       return null;`,
    );
    await put("notifications", [row("availability_request", { room_id: STUDIO, for_date: new Date().toISOString().slice(0, 10), room_name: "Night Studio" })]);
    await put("notifications", [row("plan_open", plan())]);
    await put("notifications", [row("plan_rescheduled", plan({ old_starts_at: soon(2) }))]);
    await until(async () => (await summaries()).length > 0, "the moved time's notification", 15000);
    await sleep(1000);
    const calls = await notify.calls();
    assert.equal(calls.length, 1, JSON.stringify(calls));
    assert.equal(calls[0][1], "Sam rescheduled your coworking plan");
    assert.match(calls[0][2], /^From .* to .* in Night Studio$/);
    assert.deepEqual(calls[0][3], ["default", ""], "the notification offers the default action");
  });

  test("three quillmoors sitting down on one day give two notifications", async () => {
    await shell.eval(
      "main",
      `const value = JSON.stringify({ on: false, start: "22:00", end: "08:00" });
       localStorage.setItem("rarederuza.quietHours", value);
       window.dispatchEvent(new StorageEvent("storage", { key: "rarederuza.quietHours", newValue: value }));
       return null;`,
    );
    for (let i = 0; i < 3; i++) await put("notifications", [sat()]);
    await until(async () => (await summaries()).length >= 3, "two notifications of sitting down", 15000);
    await sleep(1500);
    assert.deepEqual((await summaries()).slice(1), [
      ["Sam sat down in Night Studio", "Join in?"],
      ["Sam sat down in Night Studio", "Join in?"],
    ]);
  });

  test("a join request after the first poll raises one, and a click on it brings the main window forward on its room", { timeout: 120_000 }, async () => {
    await put("join_requests", [{ room_id: STUDIO, user_id: RAVI }]);
    await until(async () => (await summaries()).length >= 4, "the join request's notification", 90_000);
    const calls = await summaries();
    assert.deepEqual(calls.at(-1), ["Rarederuza", "Ravi wants to join Night Studio"]);

    await shell.request({ op: "hide", window: "main" });
    await shell.waitFor("main", "return document.hidden");
    await notify.invokeDefault(calls.length);
    await shell.waitFor("main", "return !document.hidden", { timeout: 10000 });
    await until(() => activeWindow() === main, "the main window to have the focus");
    await waitForSnapshot(shell, "overlay", `s.room?.id === ${JSON.stringify(STUDIO)}`, { timeout: 20000 });
  });
});
