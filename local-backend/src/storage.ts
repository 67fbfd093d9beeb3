import { existsSync, readFileSync, statSync } from "node:fs";
import type { IncomingMessage, ServerResponse } from "node:http";
import { extname, join, normalize, sep } from "node:path";
import type { Backend } from "./context.js";
import { bearerToken, headerText, readBody, readJson, sendBytes, sendJson } from "./http.js";
import { signJwt, verifyJwt } from "./jwt.js";
import { PACKAGE_ROOT } from "./settings.js";

// /storage/v1: public objects of the contract's buckets (files under
// storage/<bucket>/ plus uploads), signed read addresses and signed uploads.

export const PUBLIC_BUCKETS = new Set(["characters", "pets", "room-art", "decor", "room-decor", "music"]);
export const PRIVATE_BUCKETS = new Set(["gen-work"]);
const UPLOAD_TOKEN_SECONDS = 2 * 60 * 60;
const STORAGE_ROOT = join(PACKAGE_ROOT, "storage");

const TYPES: Record<string, string> = {
  ".json": "application/json",
  ".png": "image/png",
  ".webp": "image/webp",
  ".jpg": "image/jpeg",
  ".jpeg": "image/jpeg",
  ".m4a": "audio/mp4",
  ".svg": "image/svg+xml",
};

function storageError(res: ServerResponse, status: number, error: string, message: string): void {
  sendJson(res, status, { statusCode: String(status), error, message });
}

/** Splits "bucket/some/path" and refuses paths that climb out of the bucket. */
function splitObject(rest: string): { bucket: string; path: string } | null {
  let decoded: string;
  try {
    decoded = decodeURIComponent(rest);
  } catch {
    return null;
  }
  const slash = decoded.indexOf("/");
  if (slash <= 0) return null;
  const bucket = decoded.slice(0, slash);
  const path = decoded.slice(slash + 1);
  if (path === "" || path.split("/").some((seg) => seg === ".." || seg === "." || seg === "") || path.includes("\0")) return null;
  return { bucket, path };
}

function readObject(b: Backend, bucket: string, path: string): { body: Buffer; type: string } | null {
  const uploaded = b.objects.get(`${bucket}/${path}`);
  if (uploaded) return uploaded;
  const file = normalize(join(STORAGE_ROOT, bucket, path));
  if (!file.startsWith(join(STORAGE_ROOT, bucket) + sep)) return null;
  if (!existsSync(file) || !statSync(file).isFile()) return null;
  return { body: readFileSync(file), type: TYPES[extname(file).toLowerCase()] ?? "application/octet-stream" };
}

/** Signing is allowed for the service key, and for a user inside their own folder of a private bucket (public ones are written by the service only). */
function maySign(b: Backend, req: IncomingMessage, bucket: string, path: string): boolean {
  const token = bearerToken(req);
  const check = token ? b.keys.caller(token) : null;
  if (!check || !check.ok) return false;
  if (check.caller.role === "service_role") return true;
  const uid = check.caller.userId;
  return uid !== null && PRIVATE_BUCKETS.has(bucket) && path.startsWith(`${uid}/`);
}

export async function handleStorage(b: Backend, req: IncomingMessage, res: ServerResponse, path: string, url: URL): Promise<void> {
  const method = req.method ?? "GET";
  const m = /^\/object\/(public|sign|upload\/sign)\/(.+)$/.exec(path);
  const obj = m ? splitObject(m[2]!) : null;
  if (!m || !obj) return storageError(res, 400, "invalid_request", "Invalid object path");
  const kind = m[1]!;
  const known = PUBLIC_BUCKETS.has(obj.bucket) || PRIVATE_BUCKETS.has(obj.bucket);
  if (!known) return storageError(res, 400, "not_found", "Bucket not found");

  if (kind === "public" && (method === "GET" || method === "HEAD")) {
    if (!PUBLIC_BUCKETS.has(obj.bucket)) return storageError(res, 400, "not_found", "Bucket not found");
    const found = readObject(b, obj.bucket, obj.path);
    if (!found) return storageError(res, 400, "not_found", "Object not found");
    return sendBytes(res, 200, found.body, found.type);
  }

  if (kind === "sign" && method === "POST") {
    const body = ((await readJson(req)) ?? {}) as Record<string, unknown>;
    const expiresIn = Number(body.expiresIn);
    if (!Number.isFinite(expiresIn) || expiresIn <= 0) return storageError(res, 400, "invalid_request", "expiresIn must be a positive number");
    if (!maySign(b, req, obj.bucket, obj.path)) return storageError(res, 403, "Unauthorized", "new row violates row-level security policy");
    if (!readObject(b, obj.bucket, obj.path)) return storageError(res, 400, "not_found", "Object not found");
    const token = signJwt({ url: `${obj.bucket}/${obj.path}`, iat: b.clock.nowSeconds(), exp: b.clock.nowSeconds() + Math.floor(expiresIn) }, b.settings.jwtSecret);
    return sendJson(res, 200, { signedURL: `/object/sign/${obj.bucket}/${obj.path}?token=${token}` });
  }

  if (kind === "sign" && (method === "GET" || method === "HEAD")) {
    const check = verifyJwt(url.searchParams.get("token") ?? "", b.settings.jwtSecret, b.clock.nowSeconds());
    if (!check.ok || check.claims.url !== `${obj.bucket}/${obj.path}`) return storageError(res, 400, "InvalidSignature", "invalid signature");
    const found = readObject(b, obj.bucket, obj.path);
    if (!found) return storageError(res, 400, "not_found", "Object not found");
    return sendBytes(res, 200, found.body, found.type);
  }

  if (kind === "upload/sign" && method === "POST") {
    await readBody(req);
    if (!maySign(b, req, obj.bucket, obj.path)) return storageError(res, 403, "Unauthorized", "new row violates row-level security policy");
    const upsert = headerText(req, "x-upsert") === "true";
    const token = signJwt(
      { url: `${obj.bucket}/${obj.path}`, upsert, iat: b.clock.nowSeconds(), exp: b.clock.nowSeconds() + UPLOAD_TOKEN_SECONDS },
      b.settings.jwtSecret,
    );
    return sendJson(res, 200, { url: `/object/upload/sign/${obj.bucket}/${obj.path}?token=${token}` });
  }

  if (kind === "upload/sign" && method === "PUT") {
    const check = verifyJwt(url.searchParams.get("token") ?? "", b.settings.jwtSecret, b.clock.nowSeconds());
    const key = `${obj.bucket}/${obj.path}`;
    if (!check.ok || check.claims.url !== key) return storageError(res, 400, "InvalidSignature", "invalid signature");
    if (b.objects.has(key) && check.claims.upsert !== true) return storageError(res, 400, "Duplicate", "The resource already exists");
    const raw = await readBody(req);
    const type = headerText(req, "content-type") ?? "application/octet-stream";
    let body = raw;
    let bodyType = type;
    if (type.startsWith("multipart/form-data")) {
      const form = await new Response(raw, { headers: { "content-type": type } }).formData();
      const file = [...form.values()].find((v) => typeof v !== "string") as Blob | undefined;
      if (!file) return storageError(res, 400, "invalid_request", "No file in the upload");
      body = Buffer.from(await file.arrayBuffer());
      bodyType = file.type || "application/octet-stream";
    }
    b.objects.set(key, { body, type: bodyType });
    return sendJson(res, 200, { Key: key, Id: key });
  }

  storageError(res, 405, "invalid_request", "Method not allowed");
}
