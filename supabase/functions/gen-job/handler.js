// Drawing jobs. Every rule (who may start what, the gems held and spent,
// the steps a job passes) is the database's: this function calls the
// gen_job_* procedures with the person's own token, and, with the service
// key, hands in the pictures it drew, publishes kept ones, turns the job
// clock and deletes each uploaded photo once its job has ended.
//
// The hosted runtime calls it from index.ts; the local backend imports it
// directly. It needs nothing but the platform's fetch and streams.

import { drawCharacter, drawItem, drawPet, drawRoom, characterPalette, itemLook, petPalette, roomLook } from "./drawings.js";
import { encodePng } from "./png.js";
import { blockColours, exposure } from "./photoColours.js";

/** Below this average brightness (0–255), or this flat, a photo shows too little to draw from. */
const TOO_DARK = 40;
const TOO_FLAT = 5;
const TICK_MS = 500;
const CONSENT_FIELDS = ["version", "platform", "app_version"];

/** Where a kept job's pictures go: the public bucket and the folder of the made thing. */
const PUBLISHED = {
  photo_character: (id) => ["characters", `photo/${id}/v1`],
  pet: (id) => ["pets", `${id}/v1`],
  room_art: (id) => ["room-art", `${id}/v1`],
  decor_item: (id) => ["room-decor", `${id}/v1`],
};

/**
 * The parts a drawing is shown in, in drawing order, after its check (part 1):
 * the main picture first, then each extra one, with the pictures each part makes.
 */
const PARTS = {
  photo_character: [["working", "head"], ["need_hand"], ["celebrating"], ["annoyed-left"], ["annoyed-right"]],
  pet: [["sit"], ["sleep"], ["walk1", "walk2", "walk3", "walk4"], ["stretch"]],
  room_art: [["wide", "card", "thumb"], ["tall"]],
  decor_item: [["sprite", "icon"]],
};

class Refusal extends Error {
  constructor(code, status = 400) {
    super(code);
    this.code = code;
    this.status = status;
  }
}

/**
 * @param {Request} req
 * @param {{ url: string, anonKey: string, serviceKey?: string }} env
 * @returns {Promise<Response>}
 */
export async function handle(req, env) {
  const json = (status, body) => new Response(JSON.stringify(body), { status, headers: { "content-type": "application/json" } });
  if (req.method === "OPTIONS") return new Response(null, { status: 204 });
  if (req.method !== "POST") return json(405, { error: "method_not_allowed", message: "Use POST" });
  const authorization = req.headers.get("authorization") ?? "";
  if (!/^Bearer\s+\S+/i.test(authorization)) return json(401, { error: "not_authenticated", message: "Sign in first" });
  let body;
  try {
    body = await req.json();
  } catch {
    return json(400, { error: "invalid_input", message: "The body is not JSON" });
  }
  if (!body || typeof body !== "object") return json(400, { error: "invalid_input", message: "The body is not an object" });
  const backend = backendOf(env, authorization);
  try {
    const answer = await act(backend, body);
    return json(200, answer);
  } catch (e) {
    if (e instanceof Refusal) return json(e.status, { error: e.code, message: e.code });
    return json(500, { error: "gen_failed", message: "The drawing service failed" });
  } finally {
    turnClock(backend);
  }
}

async function act(backend, body) {
  const job = typeof body.job_id === "string" ? body.job_id : null;
  switch (body.action) {
    case "start": {
      const id = await backend.asPerson("gen_job_start", { p_kind: body.kind, p_room: body.room_id ?? null, p_input: body.input ?? null });
      // Counted from the start, so the person sees the parts while the photo goes up.
      await reportParts(backend, { id, kind: body.kind, redraws: 0 }, 0);
      return { job_id: id };
    }
    case "upload_url": {
      const path = await backend.asPerson("gen_job_upload_path", { p_job: job });
      const signed = await backend.storage("POST", `/object/upload/sign/gen-work/${path}`, null, { person: true, upsert: true });
      return { signed_url: `${backend.url}/storage/v1${signed.url}`, path };
    }
    case "submit": {
      const info = await backend.asPerson("gen_job_submit", { p_job: job });
      inBackground(draw(backend, info));
      return { ok: true };
    }
    case "redraw": {
      const info = await backend.asPerson("gen_job_redraw", { p_job: job, p_key: typeof body.key === "string" ? body.key : null });
      if (!info.repeated) inBackground(draw(backend, info));
      return { ok: true };
    }
    case "keep": {
      const info = await backend.asPerson("gen_job_keep", { p_job: job });
      inBackground(publish(backend, info));
      return { ok: true };
    }
    case "leave":
      await backend.asPerson("gen_job_leave", { p_job: job });
      return { ok: true };
    case "consent": {
      if (body.accepted !== true) throw new Refusal("invalid_input");
      const args = Object.fromEntries(CONSENT_FIELDS.map((k) => [`p_${k}`, typeof body[k] === "string" ? body[k] : null]));
      await backend.asPerson("record_photo_consent", args);
      return { ok: true };
    }
    default:
      throw new Refusal("invalid_input");
  }
}

function inBackground(work) {
  const runtime = /** @type {{ EdgeRuntime?: { waitUntil?: (p: Promise<unknown>) => void } }} */ (globalThis).EdgeRuntime;
  runtime?.waitUntil?.(work);
}

// ---- the drawing ----------------------------------------------------------------

async function draw(backend, info) {
  try {
    let photo = null;
    if (info.input.source === "photo") {
      const bytes = await backend.download("gen-work", info.photo_path);
      photo = blockColours(bytes);
      const refusal = !photo ? "unreadable" : tooLittleToSee(photo) ? "too_dark_or_blurry" : null;
      if (refusal) {
        await backend.asService("gen_service_drawn", { p_job: info.id, p_redraws: info.redraws, p_files: null, p_meta: null, p_refuse: refusal });
        return;
      }
    }
    await reportParts(backend, info, 1);
    const drawn = drawingOf(info, photo);
    const parts = PARTS[info.kind];
    const unlisted = Object.keys(drawn.files).filter((name) => !parts.some((names) => names.includes(name)));
    if (unlisted.length > 0) throw new Error(`no part draws ${unlisted.join(", ")}`);
    const files = {};
    const folder = `${info.user_id}/${info.id}/r${info.redraws}`;
    for (const [i, names] of parts.entries()) {
      for (const name of names) {
        const path = `${folder}/${name}.png`;
        await backend.upload("gen-work", path, await encodePng(drawn.files[name]));
        files[name] = path;
      }
      await reportParts(backend, info, 2 + i);
    }
    await backend.asService("gen_service_drawn", { p_job: info.id, p_redraws: info.redraws, p_files: files, p_meta: drawn.meta, p_refuse: null });
  } catch {
    await backend.asService("gen_service_failed", { p_job: info.id }).catch(() => {});
  }
}

/** Tells the job's row how many of its parts are done; progress only, so a failed report stops nothing. */
function reportParts(backend, info, done) {
  const total = 1 + PARTS[info.kind].length;
  return backend.asService("gen_service_parts", { p_job: info.id, p_redraws: info.redraws, p_done: done, p_total: total }).catch(() => {});
}

function tooLittleToSee(photo) {
  const { mean, spread } = exposure(photo);
  return mean < TOO_DARK || spread < TOO_FLAT;
}

function drawingOf(info, photo) {
  const variation = info.redraws;
  switch (info.kind) {
    case "photo_character":
      return drawCharacter(characterPalette(photo), variation);
    case "pet":
      return drawPet(petPalette(photo), variation);
    case "room_art": {
      const room = drawRoom(roomLook(info.input, photo), variation);
      const wide = room.files.wide;
      return { meta: room.meta, files: { ...room.files, card: wide.crop(0, 0, wide.width, wide.height, 768, 512), thumb: wide.crop(0, 0, wide.width, wide.height, 384, 256) } };
    }
    default: {
      const item = drawItem(itemLook(info.input, photo), variation);
      const sprite = item.files.sprite;
      return { meta: item.meta, files: { ...item.files, icon: sprite.crop(0, 0, sprite.width, sprite.height, 128, 128) } };
    }
  }
}

/** Copies a kept job's pictures to their public place, then makes the kept thing. */
async function publish(backend, info) {
  try {
    const [bucket, folder] = PUBLISHED[info.kind](info.result_id);
    for (const [name, path] of Object.entries(info.preview?.files ?? {})) {
      await backend.upload(bucket, `${folder}/${name}.png`, await backend.download("gen-work", path));
    }
    await backend.asService("gen_service_kept", { p_job: info.id });
  } catch {
    await backend.asService("gen_service_failed", { p_job: info.id }).catch(() => {});
  }
}

// ---- the job clock --------------------------------------------------------------

const clocks = new Map();

/** Turns the job clock every half second while any job runs, deleting the photos of ended ones. */
function turnClock(backend) {
  if (!backend.serviceKey || clocks.has(backend.url)) return;
  const tick = async () => {
    try {
      const { gone, active } = await backend.asService("gen_service_advance", {});
      if (Array.isArray(gone) && gone.length > 0) await backend.remove("gen-work", gone);
      if (active > 0) {
        schedule();
        return;
      }
    } catch {
      // The backend went away or failed this turn; the next call turns it again.
    }
    clocks.delete(backend.url);
  };
  const schedule = () => {
    const timer = setTimeout(tick, TICK_MS);
    /** @type {{ unref?: () => void }} */ (timer).unref?.();
  };
  clocks.set(backend.url, true);
  void tick();
}

// ---- the backend ----------------------------------------------------------------

function backendOf(env, authorization) {
  const url = env.url.replace(/\/+$/, "");
  const serviceKey = env.serviceKey ?? "";
  const call = async (name, args, auth) => {
    const answer = await fetch(`${url}/rest/v1/rpc/${name}`, {
      method: "POST",
      headers: { apikey: env.anonKey, authorization: auth, "content-type": "application/json" },
      body: JSON.stringify(args),
    });
    const text = await answer.text();
    const data = text ? JSON.parse(text) : null;
    if (answer.status === 401) throw new Refusal("not_authenticated", 401);
    if (!answer.ok) {
      const word = /^[a-z_]+/.exec(String(data?.message ?? ""))?.[0];
      throw new Refusal(word === "not" ? "not_authenticated" : (word ?? "gen_failed"), answer.status === 403 ? 401 : 400);
    }
    return data;
  };
  const storage = async (method, path, body, opts = {}) => {
    const headers = { apikey: env.anonKey, authorization: opts.person ? authorization : `Bearer ${serviceKey}` };
    if (opts.upsert) headers["x-upsert"] = "true";
    if (opts.type) headers["content-type"] = opts.type;
    else if (body && !(body instanceof Uint8Array)) headers["content-type"] = "application/json";
    const answer = await fetch(`${url}/storage/v1${path}`, {
      method,
      headers,
      body: body instanceof Uint8Array ? body : body ? JSON.stringify(body) : undefined,
    });
    if (!answer.ok) throw new Refusal(opts.person ? "invalid_input" : "gen_failed");
    return opts.raw ? new Uint8Array(await answer.arrayBuffer()) : answer.json();
  };
  return {
    url,
    serviceKey,
    storage,
    asPerson: (name, args) => call(name, args, authorization),
    asService: (name, args) => call(name, args, `Bearer ${serviceKey}`),
    async download(bucket, path) {
      const signed = await storage("POST", `/object/sign/${bucket}/${path}`, { expiresIn: 60 });
      return storage("GET", signed.signedURL, null, { raw: true });
    },
    async upload(bucket, path, bytes) {
      const signed = await storage("POST", `/object/upload/sign/${bucket}/${path}`, {}, { upsert: true });
      await storage("PUT", signed.url, bytes, { type: "image/png" });
    },
    remove: (bucket, paths) => storage("DELETE", `/object/${bucket}`, { prefixes: paths }),
  };
}
