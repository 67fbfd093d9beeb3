import { existsSync, readFileSync, statSync } from "node:fs";
import type { IncomingMessage, ServerResponse } from "node:http";
import { extname, join, normalize, sep } from "node:path";
import type { Backend } from "./context.js";
import { isDbError } from "./db/database.js";
import { bearerToken, headerText, readBody, readJson, sendBytes, sendJson } from "./http.js";
import { signJwt, verifyJwt } from "./jwt.js";
import type { Caller } from "./keys.js";
import { PACKAGE_ROOT } from "./settings.js";

// /storage/v1: buckets and object rows are storage.buckets and
// storage.objects, and their policies decide who may sign a read or an
// upload. The bytes are the service's: uploads kept in memory, and the
// files shipped under storage/<bucket>/ served as the public buckets' objects.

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

function callerOf(b: Backend, req: IncomingMessage): Caller | null {
  const token = bearerToken(req);
  const check = token ? b.keys.caller(token) : null;
  return check && check.ok ? check.caller : null;
}

async function bucketOf(b: Backend, id: string): Promise<{ public: boolean } | null> {
  const rows = await b.sql.asOwner((sql) => sql.query<{ public: boolean }>("select public from storage.buckets where id = $1", [id]));
  return rows[0] ?? null;
}

/** Whether the caller's select on storage.objects returns the object. */
async function mayRead(b: Backend, caller: Caller, bucket: string, path: string): Promise<boolean> {
  const rows = await b.sql.asCaller(caller, (sql) => sql.query("select 1 from storage.objects where bucket_id = $1 and name = $2", [bucket, path]));
  return rows.length > 0;
}

/** Whether the policies let the caller insert the object (tried, then undone). */
async function mayUpload(b: Backend, caller: Caller, bucket: string, path: string): Promise<boolean> {
  return b.sql
    .asCaller(caller, async (sql) => {
      await sql.exec("savepoint upload_probe");
      try {
        await sql.query("insert into storage.objects (bucket_id, name, owner) values ($1, $2, $3)", [bucket, path, caller.userId]);
        return true;
      } catch (e) {
        if (!isDbError(e)) throw e;
        return false;
      } finally {
        await sql.exec("rollback to savepoint upload_probe");
      }
    })
    .catch((e: unknown) => {
      if (isDbError(e)) return false;
      throw e;
    });
}

/**
 * DELETE /object/<bucket> with {prefixes: [paths]}: removes the objects the
 * caller's delete policies reach (all of them for the service key) and
 * answers the rows removed, as the hosted storage does.
 */
async function removeObjects(b: Backend, req: IncomingMessage, res: ServerResponse, bucket: string): Promise<void> {
  const body = ((await readJson(req)) ?? {}) as { prefixes?: unknown };
  const paths = Array.isArray(body.prefixes) ? body.prefixes.filter((p): p is string => typeof p === "string" && p !== "") : [];
  const caller = callerOf(b, req);
  if (!caller) return storageError(res, 403, "Unauthorized", "Sign in first");
  const rows = await b.sql.asCaller(caller, (sql) =>
    sql.query<{ name: string }>("delete from storage.objects where bucket_id = $1 and name = any($2::text[]) returning name", [bucket, paths]),
  );
  for (const row of rows) b.objects.delete(`${bucket}/${row.name}`);
  return sendJson(res, 200, rows.map((r) => ({ bucket_id: bucket, name: r.name })));
}

export async function handleStorage(b: Backend, req: IncomingMessage, res: ServerResponse, path: string, url: URL): Promise<void> {
  const method = req.method ?? "GET";
  const removal = /^\/object\/([^/]+)$/.exec(path);
  if (removal && method === "DELETE") return removeObjects(b, req, res, decodeURIComponent(removal[1]!));
  const m = /^\/object\/(public|sign|upload\/sign)\/(.+)$/.exec(path);
  const obj = m ? splitObject(m[2]!) : null;
  if (!m || !obj) return storageError(res, 400, "invalid_request", "Invalid object path");
  const kind = m[1]!;
  const bucket = await bucketOf(b, obj.bucket);
  if (!bucket) return storageError(res, 400, "not_found", "Bucket not found");

  if (kind === "public" && (method === "GET" || method === "HEAD")) {
    if (!bucket.public) return storageError(res, 400, "not_found", "Bucket not found");
    const found = readObject(b, obj.bucket, obj.path);
    if (!found) return storageError(res, 400, "not_found", "Object not found");
    return sendBytes(res, 200, found.body, found.type);
  }

  if (kind === "sign" && method === "POST") {
    const body = ((await readJson(req)) ?? {}) as Record<string, unknown>;
    const expiresIn = Number(body.expiresIn);
    if (!Number.isFinite(expiresIn) || expiresIn <= 0) return storageError(res, 400, "invalid_request", "expiresIn must be a positive number");
    const caller = callerOf(b, req);
    if (!caller || !readObject(b, obj.bucket, obj.path) || !(await mayRead(b, caller, obj.bucket, obj.path))) {
      return storageError(res, 400, "not_found", "Object not found");
    }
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
    const caller = callerOf(b, req);
    if (!caller || !(await mayUpload(b, caller, obj.bucket, obj.path))) {
      return storageError(res, 403, "Unauthorized", "new row violates row-level security policy");
    }
    const upsert = headerText(req, "x-upsert") === "true";
    const token = signJwt(
      { url: `${obj.bucket}/${obj.path}`, upsert, owner: caller.userId, iat: b.clock.nowSeconds(), exp: b.clock.nowSeconds() + UPLOAD_TOKEN_SECONDS },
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
    const owner = typeof check.claims.owner === "string" ? check.claims.owner : null;
    const [row] = await b.sql.asOwner((sql) =>
      sql.query<{ id: string }>(
        `insert into storage.objects (bucket_id, name, owner, owner_id, metadata) values ($1, $2, $3::uuid, $3::uuid::text, $4::jsonb)
         on conflict (bucket_id, name) do update set owner = excluded.owner, metadata = excluded.metadata, updated_at = now()
         returning id`,
        [obj.bucket, obj.path, owner, JSON.stringify({ mimetype: bodyType, size: body.length })],
      ),
    );
    b.objects.set(key, { body, type: bodyType });
    return sendJson(res, 200, { Key: key, Id: row!.id });
  }

  storageError(res, 405, "invalid_request", "Method not allowed");
}
