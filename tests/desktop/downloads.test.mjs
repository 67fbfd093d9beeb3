// Saving files under the real program: a page's own blob: link in the main
// window saves into the desktop's download folder under the suggested base
// name, a second save gets a numbered name, a name with a path in it keeps
// only its last part, and the other windows save nothing.
import assert from "node:assert/strict";
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { Shell } from "./lib/shell.mjs";
import { until } from "./lib/until.mjs";

const save = (name, text) => `
  const url = URL.createObjectURL(new Blob([${JSON.stringify(text)}], { type: "text/calendar;charset=utf-8" }));
  const link = document.createElement("a");
  link.href = url;
  link.download = ${JSON.stringify(name)};
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
  return true;`;

describe("downloads", () => {
  let shell;
  let home;
  let folder;

  before(async () => {
    home = mkdtempSync(path.join(tmpdir(), "rdz-downloads-"));
    folder = path.join(home, "Saved files");
    mkdirSync(folder);
    mkdirSync(path.join(home, "config"));
    writeFileSync(path.join(home, "config", "user-dirs.dirs"), `XDG_DOWNLOAD_DIR="${folder}"\n`);
    shell = await Shell.start({ env: { XDG_CONFIG_HOME: path.join(home, "config") } });
    for (const label of ["main", "panel"])
      await shell.waitFor(label, "return document.readyState === 'complete' && !!document.getElementById('root')");
  });
  after(async () => {
    await shell?.stop();
  });

  test("the main window saves its own files beside, never over, what is there", async () => {
    await shell.eval("main", save("rarederuza-cowork.ics", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"));
    await until(() => existsSync(path.join(folder, "rarederuza-cowork.ics")), "the first file");
    await shell.eval("main", save("rarederuza-cowork.ics", "second"));
    await until(() => existsSync(path.join(folder, "rarederuza-cowork (1).ics")), "the numbered file");
    await shell.eval("main", save("../x.ics", "escaped?"));
    await until(() => existsSync(path.join(folder, "x.ics")), "the base name only");
    assert.equal(readFileSync(path.join(folder, "rarederuza-cowork.ics"), "utf8"), "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    assert.equal(readFileSync(path.join(folder, "rarederuza-cowork (1).ics"), "utf8"), "second");
    assert.equal(existsSync(path.join(home, "x.ics")), false);
  });

  test("another window saves nothing and stays on its page", async () => {
    const before = readdirSync(folder).sort();
    await shell.eval("panel", save("panel.ics", "no"));
    await sleep(1500);
    assert.deepEqual(readdirSync(folder).sort(), before);
    assert.match(await shell.eval("panel", "return location.href"), /^[a-z]+:\/\/app\//);
    assert.match(await shell.eval("main", "return location.href"), /^[a-z]+:\/\/app\//);
  });
});
