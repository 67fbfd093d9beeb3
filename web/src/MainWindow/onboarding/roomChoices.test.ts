import { describe, expect, it } from "vitest";
import { ROOM_THEMES } from "../../shared/roomPictures";
import {
  cleanRoomName,
  defaultRoomName,
  normalInviteCode,
  ROOM_SCENES,
  sceneName,
  sceneOf,
  type RoomNameResult,
} from "./roomChoices";

describe("room scenes", () => {
  it("offers every room theme once, in the picker's own order", () => {
    expect(ROOM_SCENES.map((scene) => scene.id)).toEqual([
      "greenhouse",
      "neon_city",
      "tatami",
      "snowy_cabin",
      "seaside_hut",
      "space_deck",
      "sky_cafe",
      "spell_hall",
      "fleet_deck",
      "nyc_highrise",
    ]);
    expect([...ROOM_SCENES.map((scene) => scene.id)].sort()).toEqual([...ROOM_THEMES].sort());
  });

  it.each([
    ["sky_cafe", "sky_cafe", "Sky café"],
    ["nyc_highrise", "nyc_highrise", "NYC high-rise"],
    ["castle", "greenhouse", "Greenhouse"],
    [undefined, "greenhouse", "Greenhouse"],
  ])("reads %j as %s", (id, scene, name) => {
    expect(sceneOf(id)).toBe(scene);
    expect(sceneName(id)).toBe(name);
  });
});

describe("room names", () => {
  it.each<[string, string, RoomNameResult]>([
    ["only zero-width spaces", "\u200B\u200B\u200B", { ok: false, reason: "empty" }],
    ["only spaces and marks", " \u00AD \uFEFF\u2066 ", { ok: false, reason: "empty" }],
    ["41 letters", "a".repeat(41), { ok: false, reason: "too_long" }],
    ["40 letters", "a".repeat(40), { ok: true, name: "a".repeat(40) }],
    ["40 emoji, counted as characters", "🌱".repeat(40), { ok: true, name: "🌱".repeat(40) }],
    ["40 letters and two zero-width spaces", `${"a".repeat(40)}\u200B\u200B`, { ok: true, name: "a".repeat(40) }],
    ["control characters", "Maya\u0000\u0007\u001B\u007F\u0085's room", { ok: true, name: "Maya's room" }],
    ["direction overrides", "\u202EMaya\u202C's \u2067room\u2069", { ok: true, name: "Maya's room" }],
    ["soft hyphen, letter marks and separators", "Sky\u00AD\u061C\u180E\u2060 room", { ok: true, name: "Sky room" }],
    ["runs of white space", "  Night \t\n  shift\u00A0 crew ", { ok: true, name: "Night shift crew" }],
    ["letters that only look odd", "Café  Øre ünd 東京", { ok: true, name: "Café Øre ünd 東京" }],
  ])("%s", (_name, text, result) => {
    expect(cleanRoomName(text)).toEqual(result);
  });

  it.each([
    ["Maya", "Maya's room"],
    ["  Maya  ", "Maya's room"],
    ["", ""],
    [null, ""],
  ])("a new room of %j is called %j", (name, room) => expect(defaultRoomName(name)).toBe(room));
});

describe("invite codes as typed", () => {
  it.each([
    ["abc-234", "ABC234"],
    [" ab c2 34 ", "ABC234"],
    ["a\u00A0b-c", "ABC"],
  ])("%j reads %j", (typed, code) => expect(normalInviteCode(typed)).toBe(code));
});
