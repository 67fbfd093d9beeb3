import { raise } from "../pgerror.js";
import { myProfile } from "./account.js";
import type { Call, Registry } from "./registry.js";

// Character looks, made characters and the room's drawn art.

const MEN_HAIR = new Set(["crop", "buzz", "fade", "curly", "bun", "afro"]);
const WOMEN_HAIR = new Set(["bob", "straight", "wavy", "pony", "buzz", "braids"]);
const HAIR_COLOURS = new Set(["black", "darkbrown", "lightbrown", "auburn", "blonde"]);
const FACIAL = new Set(["none", "stubble", "mustache", "goatee", "beard"]);
const ACCESSORIES = new Set(["none", "glasses", "phones", "beanie", "cap"]);
const SKINS = new Set(["s1", "s2", "s3", "s4", "s5", "s6"]);
const STYLES = new Set([
  "m-bald-none",
  "m-bald-beard",
  "m-buzz-none",
  "m-buzz-beard",
  "m-short-none",
  "m-short-beard",
  "m-medium-none",
  "m-medium-beard",
  "m-long-none",
  "m-long-beard",
  "f-bob",
  "f-wavy",
  "f-ponytail",
  "f-buzz",
]);
const BUILD_SKINS = new Set(["light", "tan", "brown", "deep"]);
const BUILD_HAIR = new Set(["black", "brown", "blonde"]);
const EYES = new Set(["brown", "blue", "green"]);

const LOOK_COLUMNS = ["gender", "hair", "hair_colour", "facial", "accessory", "skin", "outfit"] as const;
const BUILD_COLUMNS = ["build_style", "build_skin", "build_hair", "build_eye"] as const;

function oneOf(call: Call, name: string, allowed: Set<string>): string {
  const v = call.requiredText(name);
  if (!allowed.has(v)) raise("invalid_input", `${name} is not a known value`);
  return v;
}

/** The people whose looks the caller may read: themself and everyone sharing a room with them. */
function visibleIds(call: Call, name: string): string[] {
  const ids = [...new Set(call.uuidList(name))];
  return ids.filter((id) => call.b.db.sharesRoom(call.uid, id) && call.b.db.profile(id));
}

export function registerLooks(r: Registry): void {
  r.define("get_looks", "p_user_ids", (call) =>
    visibleIds(call, "p_user_ids").map((id) => {
      const p = call.b.db.profile(id)!;
      const row: Record<string, unknown> = { user_id: id };
      for (const c of [...LOOK_COLUMNS, ...BUILD_COLUMNS]) row[c] = p[c];
      return row;
    }),
  );

  r.define("get_looks_custom", "p_user_ids", (call) =>
    visibleIds(call, "p_user_ids").map((id) => {
      const p = call.b.db.profile(id)!;
      return { user_id: id, character_kind: p.character_kind, photo_character_id: p.photo_character_id, custom_pet_id: p.custom_pet_id };
    }),
  );

  r.define("set_look", "p_gender, p_hair, p_hair_colour, p_facial, p_accessory, p_skin, p_outfit", (call) => {
    const gender = oneOf(call, "p_gender", new Set(["m", "f"]));
    const hair = oneOf(call, "p_hair", gender === "m" ? MEN_HAIR : WOMEN_HAIR);
    const facial = oneOf(call, "p_facial", FACIAL);
    if (gender === "f" && facial !== "none") raise("invalid_input", "p_facial must be none for this look");
    const outfit = call.requiredText("p_outfit");
    if (!/^[a-z]{2,16}$/.test(outfit)) raise("invalid_input", "p_outfit is not a known value");
    // A classic look replaces a built one: a row carries one kind or the other.
    call.b.store.update("profiles", myProfile(call), {
      gender,
      hair,
      hair_colour: oneOf(call, "p_hair_colour", HAIR_COLOURS),
      facial,
      accessory: oneOf(call, "p_accessory", ACCESSORIES),
      skin: oneOf(call, "p_skin", SKINS),
      outfit,
      build_style: null,
      build_skin: null,
      build_hair: null,
      build_eye: null,
    });
  });

  r.define("set_build", "p_style, p_skin, p_hair, p_eye", (call) => {
    const style = oneOf(call, "p_style", STYLES);
    const hair = call.requiredText("p_hair");
    if (style === "m-bald-none" ? hair !== "none" : !BUILD_HAIR.has(hair)) raise("invalid_input", "p_hair does not suit the style");
    call.b.store.update("profiles", myProfile(call), {
      build_style: style,
      build_skin: oneOf(call, "p_skin", BUILD_SKINS),
      build_hair: hair,
      build_eye: oneOf(call, "p_eye", EYES),
      gender: null,
      hair: null,
      hair_colour: null,
      facial: null,
      accessory: null,
      skin: null,
      outfit: null,
    });
  });

  r.define("get_room_art", "p_room", (call) => {
    const roomId = call.requiredUuid("p_room");
    if (!call.b.db.isMember(roomId, call.uid)) raise("not_in_crew");
    const room = call.b.db.room(roomId);
    const art = room?.art_id ? call.b.store.find("room_arts", (a) => a.id === room.art_id) : undefined;
    return art ? [{ id: art.id, meta: art.meta, created_at: art.created_at }] : [];
  });
}
