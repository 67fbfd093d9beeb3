// Invites under the real program: the room invite's "Copy link" and "Copy
// image" reach the desktop's clipboard, where any other program can paste
// them; and a friend invite's "Add to calendar" saves its file into the
// desktop's download folder.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { BACKEND, UI, openRoomPage, rpcAsDemo, signInWithCode } from "./lib/backend.mjs";
import { backendForProgram, signedInProgram } from "./lib/program.mjs";
import { until } from "./lib/until.mjs";

const xclip = (...args) => {
  try {
    return execFileSync("xclip", ["-o", "-selection", "clipboard", ...args], { timeout: 2000 });
  } catch {
    return Buffer.alloc(0);
  }
};
const GREENHOUSE = "10000000-0000-4000-8000-000000000001";
const PNG = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

const clickButton = (shell, name) =>
  shell.waitFor("main", `${UI} const b = button(${JSON.stringify(name)}); if (!b || b.disabled) return false; b.click(); return true;`, {
    timeout: 20000,
  });

describe("the room invite", () => {
  let program;
  let shell;

  before(async () => {
    program = await signedInProgram();
    ({ shell } = program);
    // The invite button sits in the room scene's corner.
    await openRoomPage(shell, GREENHOUSE, "The Greenhouse");
  });
  after(() => program?.close());

  test("copies its link and its card picture to the desktop's clipboard", async () => {
    await clickButton(shell, "Invite");
    await shell.waitFor(
      "main",
      `const row = [...document.querySelectorAll('[role="dialog"][aria-label="Invite"] button')].find((b) => b.textContent.startsWith("Cowork now"));
       if (!row) return false; row.click(); return true;`,
      { timeout: 20000 },
    );
    await clickButton(shell, "Copy link");
    await shell.waitFor("main", `${UI} return !!button("Link copied")`);
    await until(() => /\/join\/GRN4ZX$/.test(xclip().toString("utf8")), "the link on the clipboard");

    await clickButton(shell, "Copy image");
    await shell.waitFor("main", `${UI} return !!button("Image copied")`, { timeout: 20000 });
    await until(() => xclip("-t", "TARGETS").toString("utf8").split("\n").includes("image/png"), "a picture on the clipboard");
    const picture = xclip("-t", "image/png");
    assert.deepEqual(picture.subarray(0, 8), PNG);
    // 640 wide and 944 high: the card drawn at twice its size.
    assert.equal(picture.readUInt32BE(16), 640);
    assert.equal(picture.readUInt32BE(20), 944);
  });
});

describe("a friend invite's calendar file", () => {
  let program;
  let shell;
  let home;
  let folder;

  before(async () => {
    program = await backendForProgram();
    home = mkdtempSync(path.join(tmpdir(), "rdz-calendar-"));
    folder = path.join(home, "Downloads here");
    mkdirSync(folder);
    mkdirSync(path.join(home, "config"));
    writeFileSync(path.join(home, "config", "user-dirs.dirs"), `XDG_DOWNLOAD_DIR="${folder}"\n`);
    shell = await program.start({ env: { XDG_CONFIG_HOME: path.join(home, "config") } });
    await signInWithCode(shell, "guest@rarederuza.test");
  });
  after(async () => {
    await program?.close();
    if (home) rmSync(home, { recursive: true, force: true });
  });

  test("Add to calendar saves the planned cowork into the download folder", async () => {
    const halfHour = 1800_000;
    const start = Math.ceil(Date.now() / halfHour) * halfHour + 2 * 3600_000;
    const [made] = await rpcAsDemo("create_person_invite", {
      p_room: "10000000-0000-4000-8000-000000000001",
      p_ranges: [{ starts_at: new Date(start).toISOString(), ends_at: new Date(start + 2 * 3600_000).toISOString() }],
      p_minutes: 60,
      p_note: null,
      p_tz: "UTC",
    });
    const token = made.invite_url.split("/d/")[1];
    // The guest picked a start on the web, before the app.
    const { anonKey } = JSON.parse(readFileSync(path.join(import.meta.dirname, "../../local-backend/settings.json"), "utf8"));
    const picked = await fetch(`${BACKEND}/rest/v1/rpc/pick_person_invite_start`, {
      method: "POST",
      headers: { apikey: anonKey, "content-type": "application/json" },
      body: JSON.stringify({ p_token: token, p_start: new Date(start).toISOString(), p_name: "Gil", p_free: null }),
    });
    assert.ok(picked.ok, await picked.text());

    await shell.eval("main", `window.dispatchEvent(new CustomEvent("qm:deeplink", { detail: "rarederuza://d/${token}" })); return true;`);
    await shell.waitFor(
      "main",
      `const b = [...document.querySelectorAll("button")].find((b) => b.textContent.startsWith("Accept · ")); if (!b) return false; b.click(); return true;`,
      { timeout: 20000 },
    );
    await clickButton(shell, "Add to calendar");
    const file = path.join(folder, "rarederuza-cowork.ics");
    await until(() => existsSync(file), "the calendar file in the download folder");
    await until(() => readFileSync(file, "utf8").endsWith("END:VCALENDAR\r\n"), "the whole file");
    const lines = readFileSync(file, "utf8").split("\r\n");
    assert.equal(lines[0], "BEGIN:VCALENDAR");
    assert.ok(lines.includes("SUMMARY:Cowork with Dana on Rarederuza"));
    assert.ok(lines.includes(`DTSTART:${new Date(start).toISOString().replace(/[-:]/g, "").replace(".000", "")}`));
  });
});
