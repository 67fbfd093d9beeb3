// The keychain store against the private desktop's unlocked gnome-keyring,
// read back with libsecret's own secret-tool.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { probeOnce, run } from "./lib/probe.mjs";

const SERVICE = "app.rarederuza.keyring-test";

const get = (key) => probeOnce(["secret-get", SERVICE, key]);
const set = (key, value) => probeOnce(["secret-set", SERVICE, key, value]);
const remove = (key) => probeOnce(["secret-remove", SERVICE, key]);

async function lookup(key) {
  try {
    return (await run("secret-tool", ["lookup", "service", SERVICE, "account", key])).stdout;
  } catch (e) {
    return null; // secret-tool exits 1 when nothing matches
  }
}

async function itemCount(key) {
  const { stdout, stderr } = await run("secret-tool", ["search", "--all", "service", SERVICE, "account", key]);
  return ((stdout + stderr).match(/^\[\/[^\]]*\]$/gm) ?? []).length;
}

describe("the keychain store on the Secret Service", () => {
  test("a key never written reads as null", async () => {
    assert.deepEqual(await get("never-written"), { value: null });
  });

  test("a stored value is in the keyring under service and account, and a second set keeps one item", async () => {
    assert.deepEqual(await set("sb-session", '{"access_token":"first"}'), { value: null });
    assert.equal(await lookup("sb-session"), '{"access_token":"first"}');
    assert.deepEqual(await set("sb-session", '{"access_token":"second"}'), { value: null });
    assert.equal(await lookup("sb-session"), '{"access_token":"second"}');
    assert.equal(await itemCount("sb-session"), 1);
    // Each probe call is a fresh process, as a restarted program would be.
    assert.deepEqual(await get("sb-session"), { value: '{"access_token":"second"}' });
  });

  test("values come back exactly as stored", async () => {
    for (const value of ["", "café 😀 with\nnew line", "x".repeat(20000)]) {
      assert.deepEqual(await set("exact", value), { value: null });
      assert.deepEqual(await get("exact"), { value });
    }
  });

  test("remove deletes the item, and removing nothing is fine", async () => {
    await set("to-remove", "v");
    assert.deepEqual(await remove("to-remove"), { value: null });
    assert.deepEqual(await get("to-remove"), { value: null });
    assert.equal(await lookup("to-remove"), null);
    assert.deepEqual(await remove("to-remove"), { value: null });
    assert.deepEqual(await remove("never-written"), { value: null });
  });
});
