// The keychain commands from a page, against the desktop's Secret Service.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { after, before, describe, test } from "node:test";

import { Shell } from "./lib/shell.mjs";

const SERVICE = "app.rarederuza.desktop";

function lookup(account) {
  try {
    return execFileSync("secret-tool", ["lookup", "service", SERVICE, "account", account], { encoding: "utf8" });
  } catch {
    return null;
  }
}

describe("the keychain commands", () => {
  let shell;
  before(async () => {
    shell = await Shell.start();
    await shell.waitFor("overlay", "return !!window.__RDZ_INTERNALS__");
  });
  after(async () => {
    await shell?.stop();
  });

  test("set, get and remove reach the keyring from any window", async () => {
    // The code verifier's key: the session's own key is the main page's to
    // read and clear, and a made-up session there would be cleared under us.
    const KEY = "sb-127-auth-token-code-verifier";
    const session = JSON.stringify({ access_token: "a.b.c", note: "quote \" and Zoë" });
    const answer = await shell.eval(
      "overlay",
      `const i = window.__RDZ_INTERNALS__;
       const set = await i.invoke("secure_set", { key: ${JSON.stringify(KEY)}, value: ${JSON.stringify(session)} });
       const got = await i.invoke("secure_get", { key: ${JSON.stringify(KEY)} });
       await i.invoke("secure_remove", { key: "sb-127-auth-token" });
       const missing = await i.invoke("secure_get", { key: "sb-127-auth-token" });
       return { set, got, missing };`,
    );
    assert.deepEqual(answer, { set: null, got: session, missing: null });
    assert.equal(lookup(KEY), session);
    const removed = await shell.eval(
      "panel",
      `const i = window.__RDZ_INTERNALS__;
       const first = await i.invoke("secure_remove", { key: ${JSON.stringify(KEY)} });
       const again = await i.invoke("secure_remove", { key: ${JSON.stringify(KEY)} });
       return [first, again, await i.invoke("secure_get", { key: ${JSON.stringify(KEY)} })];`,
    );
    assert.deepEqual(removed, [null, null, null]);
    assert.equal(lookup(KEY), null);
  });

  test("keys other than the backend session's are refused", async () => {
    const answer = await shell.eval(
      "main",
      `const i = window.__RDZ_INTERNALS__;
       const fail = async (p) => { try { await p; return "resolved"; } catch (e) { return String(e); } };
       return [await fail(i.invoke("secure_set", { key: "other", value: "v" })),
               await fail(i.invoke("secure_get", { key: "sb-evil-auth-token" }))];`,
    );
    assert.deepEqual(answer, ["that key is not kept in the keychain", "that key is not kept in the keychain"]);
    assert.equal(lookup("other"), null);
  });

  test("a missing argument fails before the keyring is asked", async () => {
    const answer = await shell.eval(
      "main",
      `try { await window.__RDZ_INTERNALS__.invoke("secure_set", { key: "k" }); return "resolved"; }
       catch (e) { return String(e); }`,
    );
    assert.match(answer, /`value`.*`secure_set`/);
    assert.equal(lookup("k"), null);
  });
});
