import { raise } from "../pgerror.js";
import { isTimeZone } from "../store/db.js";
import type { Row } from "../store/store.js";
import type { Call, Registry } from "./registry.js";

// Account, profile, onboarding and the app gate.

export const ROOM_THEMES = new Set([
  "greenhouse",
  "neon_city",
  "tatami",
  "snowy_cabin",
  "seaside_hut",
  "space_deck",
  "sky_cafe",
  "nyc_highrise",
  "spell_hall",
  "fleet_deck",
]);
const PETS = new Set(["cat", "dog", "hamster", "dragon"]);
const STRUGGLES = new Set(["alone", "start", "peers", "stuck", "wins", "meet", "steady", "phone", "other"]);

export function myProfile(call: Call): Row {
  const p = call.b.db.profile(call.uid);
  if (!p) raise("not_found", "no profile for this account");
  return p;
}

/** Compares dotted version numbers ("1.10.0" > "1.9.2"); missing parts count as 0. */
export function compareVersions(a: string, b: string): number {
  const pa = a.split(/[.+-]/).map((x) => parseInt(x, 10) || 0);
  const pb = b.split(/[.+-]/).map((x) => parseInt(x, 10) || 0);
  for (let i = 0; i < Math.max(pa.length, pb.length); i++) {
    const d = (pa[i] ?? 0) - (pb[i] ?? 0);
    if (d !== 0) return d;
  }
  return 0;
}

export function registerAccount(r: Registry): void {
  r.define("get_me", "", (call) => {
    const { db } = call.b;
    const p = db.profile(call.uid);
    if (!p) return [];
    const roomId = db.activeRoomId(call.uid);
    const room = roomId ? db.room(roomId) : undefined;
    const visit = roomId ? db.openVisit(roomId, call.uid) : undefined;
    return [
      {
        name: p.name,
        avatar_id: p.avatar_id,
        room_id: roomId,
        room_name: room?.name ?? null,
        visit_id: visit?.id ?? null,
        checked_in_today: roomId ? db.todayCheckIn(roomId, call.uid) !== undefined : false,
        room_theme: room?.theme ?? null,
        onboarded_at: p.onboarded_at,
        terms_accepted_at: p.terms_accepted_at,
        time_zone: p.time_zone,
      },
    ];
  });

  r.define("accept_terms", "", (call) => {
    call.b.store.update("profiles", myProfile(call), { terms_accepted_at: call.b.db.now() });
  });

  r.define("get_legal_status", "", (call) => {
    const p = myProfile(call);
    const chose = typeof p.chat_review_consent === "boolean";
    return [
      {
        terms_accepted_at: p.terms_accepted_at,
        legal_version: p.legal_version,
        chat_review_optout: p.chat_review_consent === false,
        chat_review_consent: chose ? p.chat_review_consent : null,
        chat_review_consent_version: chose ? p.chat_review_consent_version : null,
        chat_review_choice_at: chose ? p.chat_review_choice_at : null,
      },
    ];
  });

  r.define("accept_legal_version", "p_version", (call) => {
    const version = call.int("p_version", { min: 1, max: 1000 })!;
    const p = myProfile(call);
    call.b.store.update("profiles", p, {
      legal_version: Math.max(version, typeof p.legal_version === "number" ? p.legal_version : 0),
      terms_accepted_at: p.terms_accepted_at ?? call.b.db.now(),
    });
  });

  r.define("set_chat_review_consent", "p_on", (call) => {
    const on = call.bool("p_on");
    const p = myProfile(call);
    call.b.store.update("profiles", p, {
      chat_review_consent: on,
      chat_review_consent_version: typeof p.legal_version === "number" ? p.legal_version : null,
      chat_review_choice_at: call.b.db.now(),
    });
  });

  r.define("update_profile", "p_name?, p_profession?, p_work_line?, p_avatar_id?, p_pet?, p_pet_name?, p_time_zone?, p_links?", (call) => {
    const patch: Row = {};
    if (call.has("p_name")) patch.name = call.text("p_name", { max: 30 });
    if (call.has("p_profession")) patch.profession = call.text("p_profession", { max: 60 });
    if (call.has("p_work_line")) patch.work_line = call.text("p_work_line", { max: 60 }) || null;
    if (call.has("p_avatar_id")) patch.avatar_id = call.int("p_avatar_id", { min: 1, max: 12 });
    if (call.has("p_pet")) {
      const pet = call.text("p_pet");
      if (!pet || !PETS.has(pet)) raise("invalid_input", "unknown pet");
      patch.pet = pet;
    }
    if (call.has("p_pet_name")) patch.pet_name = call.text("p_pet_name", { max: 24 }) || null;
    if (call.has("p_time_zone")) {
      const zone = call.text("p_time_zone");
      if (!zone || !isTimeZone(zone)) raise("invalid_input", "unknown time zone");
      patch.time_zone = zone;
    }
    if (call.has("p_links")) {
      const links = call.args.p_links;
      if (typeof links !== "object") raise("invalid_input", "p_links must be a list or an object");
      patch.links = links;
    }
    call.b.store.update("profiles", myProfile(call), patch);
  });

  r.define("save_workroom_profile", "p_name, p_profession, p_work_line, p_ask_me_about", (call) => {
    call.b.store.update("profiles", myProfile(call), {
      name: call.requiredText("p_name", { max: 30 }),
      profession: call.requiredText("p_profession", { max: 60 }),
      work_line: call.requiredText("p_work_line", { max: 60 }) || null,
      ask_me_about: call.requiredText("p_ask_me_about", { max: 160 }) || null,
    });
  });

  r.define("set_struggle", "p_struggles, p_other?", (call) => {
    const list = call.args.p_struggles;
    if (!Array.isArray(list) || list.length < 1 || list.length > 3) raise("invalid_input", "pick one to three struggles");
    if (list.some((k) => typeof k !== "string" || !STRUGGLES.has(k)) || new Set(list).size !== list.length) {
      raise("invalid_input", "unknown or repeated struggle");
    }
    const other = call.text("p_other", { optional: true, max: 80 });
    if (list.includes("other") && !other) raise("invalid_input", "describe the other struggle");
    call.b.store.update("profiles", myProfile(call), { struggles: [...list], struggle_other: other || null });
  });

  r.define("finish_onboarding", "", (call) => {
    const p = myProfile(call);
    const filled = (v: unknown) => typeof v === "string" && v.trim() !== "";
    if (!filled(p.name) || !filled(p.profession) || !Array.isArray(p.struggles) || p.struggles.length === 0) {
      raise("not_onboarded", "the profile is not complete");
    }
    if (p.onboarded_at === null) call.b.store.update("profiles", p, { onboarded_at: call.b.db.now() });
  });

  r.define("app_requirement", "p_platform, p_version", (call) => {
    const platform = call.requiredText("p_platform", { max: 40 });
    const version = call.requiredText("p_version", { max: 40 });
    const row = call.b.store.find("app_versions", (v) => v.platform === platform);
    if (!row) {
      return [{ update_required: false, min_version: null, latest_version: null, store_url: null, update_available: false }];
    }
    const min = typeof row.min_version === "string" ? row.min_version : null;
    const latest = typeof row.latest_version === "string" ? row.latest_version : null;
    return [
      {
        update_required: min !== null && compareVersions(version, min) < 0,
        min_version: min,
        latest_version: latest,
        store_url: row.store_url,
        update_available: latest !== null && compareVersions(version, latest) < 0,
      },
    ];
  });
}
