import { afterEach, describe, expect, it } from "vitest";
import type { RunningBackend } from "../src/server.js";
import { ANA, BEN, roomFixture, rpc, rpcError, signInWithPassword, start } from "./helpers.js";

let server: RunningBackend;
afterEach(async () => server?.stop());

const signIn = (...emails: string[]) => Promise.all(emails.map((e) => signInWithPassword(server, e, "secret-pw")));

describe("the profile's links as room-mates read them", () => {
  it("keeps links in the page's normal form and lets a room-mate read them", async () => {
    server = await start(roomFixture());
    const [ana, ben] = await signIn("ana@example.test", "ben@example.test");
    const links = ["https://example.com/Work", "https://github.com:8443/ana", "https://medium.com/@ana?tab=1"];
    await rpc(ana!, "update_profile", { p_links: links });
    const { data } = await ben!.from("profiles").select("links").eq("id", ANA);
    expect(data).toEqual([{ links }]);
    // An empty list takes every link away.
    await rpc(ana!, "update_profile", { p_links: [] });
    expect((await ben!.from("profiles").select("links").eq("id", ANA)).data).toEqual([{ links: [] }]);
  });

  it.each([
    ["a fourth link", ["https://a.example.com", "https://b.example.com", "https://c.example.com", "https://d.example.com"]],
    ["plain http", ["http://example.com"]],
    ["another scheme", ["javascript:alert(1)"]],
    ["no scheme", ["example.com/work"]],
    ["a user in the host", ["https://ana@evil.example.com"]],
    ["a host in capitals", ["https://Example.com"]],
    ["white space", ["https://example.com/a b"]],
    ["a backslash", ["https://example.com\\@evil.com"]],
    ["a control character", ["https://example.com/\u0007"]],
    ["a trailing slash", ["https://example.com/work/"]],
    ["a top-level part of digits", ["https://10.0.0.1"]],
    ["a port of six digits", ["https://example.com:123456"]],
    ["201 characters", [`https://example.com/${"a".repeat(181)}`]],
    ["the same link twice", ["https://example.com", "https://example.com"]],
    ["a number", [7]],
    ["an object", { home: "https://example.com" }],
  ])("refuses %s and keeps what was there", async (_case, links) => {
    server = await start(roomFixture());
    const [ana, ben] = await signIn("ana@example.test", "ben@example.test");
    await rpc(ana!, "update_profile", { p_links: ["https://ana.example.com"] });
    expect((await rpcError(ana!, "update_profile", { p_links: links, p_pet_name: "Tom" })).message).toBe("invalid_input");
    const { data } = await ben!.from("profiles").select("links, pet_name").eq("id", ANA);
    expect(data).toEqual([{ links: ["https://ana.example.com"], pet_name: null }]);
  });

  it("takes a link of exactly 200 characters", async () => {
    server = await start(roomFixture());
    const [ana] = await signIn("ana@example.test");
    const link = `https://example.com/${"a".repeat(180)}`;
    expect(link).toHaveLength(200);
    await rpc(ana!, "update_profile", { p_links: [link] });
  });
});

describe("the dragon", () => {
  it("goes only to someone who unlocked it or has it already", async () => {
    const fixture = roomFixture();
    fixture.users![1]!.profile = { ...fixture.users![1]!.profile, pet_unlocks: ["dragon"] };
    fixture.users![2]!.profile = { ...fixture.users![2]!.profile, pet: "dragon" };
    server = await start(fixture);
    const [ana, ben, cy] = await signIn("ana@example.test", "ben@example.test", "cy@example.test");
    expect((await rpcError(ana!, "update_profile", { p_pet: "dragon" })).message).toBe("invalid_input");
    await rpc(ben!, "update_profile", { p_pet: "dragon", p_pet_name: "Ember" });
    await rpc(cy!, "update_profile", { p_pet: "dragon", p_pet_name: "Smaug" });
    const { data } = await ana!.from("profiles").select("id, pet, pet_name").in("id", [ANA, BEN]).order("id");
    expect(data).toEqual([
      { id: ANA, pet: null, pet_name: null },
      { id: BEN, pet: "dragon", pet_name: "Ember" },
    ]);
  });
});

describe("the cover scene", () => {
  it("is cleared by no theme, for the caller only", async () => {
    server = await start(roomFixture());
    const [ana, ben] = await signIn("ana@example.test", "ben@example.test");
    await rpc(ana!, "set_cover_theme", { p_theme: "tatami" });
    await rpc(ben!, "set_cover_theme", { p_theme: "space_deck" });
    await rpc(ana!, "set_cover_theme", { p_theme: null });
    expect((await rpc<Record<string, unknown>[]>(ana!, "get_me"))[0]).toMatchObject({ cover_theme: null });
    expect((await rpc<Record<string, unknown>[]>(ben!, "get_me"))[0]).toMatchObject({ cover_theme: "space_deck" });
  });
});

describe("get_me", () => {
  it("answers what the caller is building, and only the caller's", async () => {
    server = await start(roomFixture());
    const [ana, ben] = await signIn("ana@example.test", "ben@example.test");
    await rpc(ana!, "save_workroom_profile", { p_name: "Ana", p_profession: "Maker", p_work_line: "A kiln", p_ask_me_about: "" });
    expect((await rpc<Record<string, unknown>[]>(ana!, "get_me"))[0]).toMatchObject({ work_line: "A kiln" });
    expect((await rpc<Record<string, unknown>[]>(ben!, "get_me"))[0]).toMatchObject({ work_line: null });
  });
});
