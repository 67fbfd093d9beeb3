// The drawing-job client: the gen-job function's seven actions, the job
// rows it leaves in gen_jobs, their live watch, and the signed addresses of
// a job's preview pictures. Failures leave as errors whose message is the
// function's error word, which the maker screens turn into their texts.

import type { SupabaseClient } from "@supabase/supabase-js";
import { columnsOf, GEN_JOB_CHANNEL, SIGNED_PREVIEW_SECONDS, type GenJobAction } from "../../client/contract";

export const JOB_KINDS = ["photo_character", "pet", "room_art", "decor_item"] as const;
export type JobKind = (typeof JOB_KINDS)[number];
export const JOB_STATUSES = [
  "checking",
  "drawing",
  "preview",
  "finishing",
  "ready",
  "refused",
  "failed",
  "cancelled",
  "expired",
] as const;
export type JobStatus = (typeof JOB_STATUSES)[number];
export const ACTIVE_STATUSES: readonly JobStatus[] = ["checking", "drawing", "preview", "finishing"];

export interface JobInput {
  source: "photo" | "idea" | "style";
  idea?: string;
  style_key?: string;
  name?: string;
}

export interface GenJob {
  id: string;
  kind: JobKind;
  status: JobStatus;
  step: string;
  stepIndex: number;
  roomId: string | null;
  input: JobInput;
  preview: { files: Record<string, string>; meta: Record<string, unknown> } | null;
  resultId: string | null;
  redraws: number;
  refuseReason: string | null;
  errorCode: string | null;
  createdAt: string;
  updatedAt: string;
  partsDone: number | null;
  partsTotal: number | null;
}

const text = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);
const count = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);

function readInput(v: unknown): JobInput {
  const raw = v !== null && typeof v === "object" ? (v as Record<string, unknown>) : {};
  const source = raw.source === "idea" || raw.source === "style" ? raw.source : "photo";
  const input: JobInput = { source };
  for (const key of ["idea", "style_key", "name"] as const) {
    const value = text(raw[key]);
    if (value !== null) input[key] = value;
  }
  return input;
}

function readPreview(v: unknown): GenJob["preview"] {
  if (v === null || typeof v !== "object") return null;
  const raw = v as { files?: unknown; meta?: unknown };
  const files: Record<string, string> = {};
  if (raw.files && typeof raw.files === "object") {
    for (const [name, path] of Object.entries(raw.files as Record<string, unknown>))
      if (typeof path === "string") files[name] = path;
  }
  const meta = raw.meta && typeof raw.meta === "object" ? (raw.meta as Record<string, unknown>) : {};
  return { files, meta };
}

/** A gen_jobs row as a job; null without an id, a known kind or a known status. */
export function readJob(row: unknown): GenJob | null {
  if (row === null || typeof row !== "object") return null;
  const r = row as Record<string, unknown>;
  const id = text(r.id);
  const kind = (JOB_KINDS as readonly unknown[]).includes(r.kind) ? (r.kind as JobKind) : null;
  const status = (JOB_STATUSES as readonly unknown[]).includes(r.status) ? (r.status as JobStatus) : null;
  if (!id || !kind || !status) return null;
  return {
    id,
    kind,
    status,
    step: text(r.step) ?? "",
    stepIndex: count(r.step_index) ?? 0,
    roomId: text(r.room_id),
    input: readInput(r.input),
    preview: readPreview(r.preview),
    resultId: text(r.result_id),
    redraws: count(r.redraws) ?? 0,
    refuseReason: text(r.refuse_reason),
    errorCode: text(r.error_code),
    createdAt: text(r.created_at) ?? "",
    updatedAt: text(r.updated_at) ?? "",
    partsDone: count(r.parts_done),
    partsTotal: count(r.parts_total),
  };
}

export const isActive = (job: GenJob | null): boolean => job !== null && ACTIVE_STATUSES.includes(job.status);

/** What tells two readings of a job apart for the screens. */
export function changeKey(job: GenJob): string {
  return [job.status, job.step, job.stepIndex, job.redraws, job.updatedAt].join("|");
}

/** The error word of a failed function call: the answer's "error", else the failure's message, else gen_failed. */
export async function functionErrorWord(failure: unknown): Promise<string> {
  const context = (failure as { context?: unknown } | null)?.context;
  if (context instanceof Response) {
    try {
      const body = (await context.clone().json()) as { error?: unknown };
      if (typeof body.error === "string" && body.error !== "") return body.error;
    } catch {
      // Not JSON: the failure's own message below.
    }
  }
  const message = failure instanceof Error ? failure.message : "";
  return message !== "" ? message : "gen_failed";
}

export interface UploadTarget {
  signed_url: string;
  path: string;
}

export interface JobWatch {
  stop(): void;
}

export interface GenJobsApi {
  start(kind: JobKind, roomId: string | null, input: JobInput): Promise<string>;
  uploadPhoto(jobId: string, jpeg: Blob): Promise<string>;
  submit(jobId: string): Promise<void>;
  keep(jobId: string): Promise<void>;
  redraw(jobId: string, key: string): Promise<void>;
  leave(jobId: string): Promise<void>;
  consent(version: string, platform: string, appVersion: string): Promise<void>;
  activeJob(): Promise<GenJob | null>;
  jobById(jobId: string): Promise<GenJob | null>;
  /** Follows a job through its channel and a poll; passes each changed reading on once. */
  watch(jobId: string, onChange: (job: GenJob) => void, pollMs?: number): JobWatch;
  /** Signed addresses of every preview picture; any failure fails the whole with "preview_unavailable". */
  previewUrls(job: GenJob): Promise<Record<string, string>>;
}

type ClientSource = () => Promise<SupabaseClient>;

export function createGenJobsApi(client: ClientSource, put: typeof fetch = (...a) => fetch(...a)): GenJobsApi {
  const call = async <T = Record<string, unknown>>(
    action: GenJobAction,
    body: Record<string, unknown> = {},
  ): Promise<T> => {
    const c = await client();
    let answer: { data: unknown; error: unknown };
    try {
      answer = await c.functions.invoke("gen-job", { body: { action, ...body } });
    } catch (failure) {
      throw new Error(await functionErrorWord(failure), { cause: failure });
    }
    if (answer.error) throw new Error(await functionErrorWord(answer.error));
    return (answer.data ?? {}) as T;
  };
  const readOne = async (
    filter: (
      q: ReturnType<ReturnType<SupabaseClient["from"]>["select"]>,
    ) => PromiseLike<{ data: unknown; error: unknown }>,
  ) => {
    const c = await client();
    const { data, error } = await filter(c.from("gen_jobs").select(columnsOf("gen_jobs")));
    if (error) throw error instanceof Error ? error : new Error("gen_failed");
    const rows = Array.isArray(data) ? data : data ? [data] : [];
    return readJob(rows[0] ?? null);
  };

  return {
    async start(kind, roomId, input) {
      const answer = await call<{ job_id?: unknown }>("start", { kind, room_id: roomId, input });
      if (typeof answer.job_id !== "string") throw new Error("gen_failed");
      return answer.job_id;
    },
    async uploadPhoto(jobId, jpeg) {
      const target = await call<UploadTarget>("upload_url", { job_id: jobId });
      let ok: boolean;
      try {
        const res = await put(target.signed_url, {
          method: "PUT",
          headers: { "content-type": "image/jpeg" },
          body: jpeg,
        });
        ok = res.ok;
      } catch {
        ok = false;
      }
      if (!ok) throw new Error("upload_failed");
      return target.path;
    },
    submit: async (jobId) => void (await call("submit", { job_id: jobId })),
    keep: async (jobId) => void (await call("keep", { job_id: jobId })),
    redraw: async (jobId, key) => void (await call("redraw", { job_id: jobId, key })),
    leave: async (jobId) => void (await call("leave", { job_id: jobId })),
    consent: async (version, platform, appVersion) =>
      void (await call("consent", { version, accepted: true, platform, app_version: appVersion })),
    activeJob: () =>
      readOne((q) =>
        q
          .in("status", [...ACTIVE_STATUSES])
          .order("created_at", { ascending: false })
          .limit(1),
      ),
    jobById: (jobId) => readOne((q) => q.eq("id", jobId).limit(1)),
    watch(jobId, onChange, pollMs = 2000) {
      let stopped = false;
      let lastKey: string | null = null;
      const pass = (job: GenJob | null) => {
        if (stopped || !job || job.id !== jobId) return;
        const key = changeKey(job);
        if (key === lastKey) return;
        lastKey = key;
        onChange(job);
      };
      let channel: { unsubscribe(): unknown } | null = null;
      let c: SupabaseClient | null = null;
      void client().then((got) => {
        if (stopped) return;
        c = got;
        const ch = got.channel(GEN_JOB_CHANNEL.name(jobId));
        for (const change of GEN_JOB_CHANNEL.rowChanges(jobId)) {
          for (const event of change.events) {
            ch.on(
              "postgres_changes" as never,
              { event, schema: "public", table: change.table, filter: change.filter } as never,
              ((payload: { new?: unknown }) => pass(readJob(payload.new))) as never,
            );
          }
        }
        ch.subscribe();
        channel = ch;
      });
      const timer = setInterval(() => {
        readOne((q) => q.eq("id", jobId).limit(1)).then(pass, () => {});
      }, pollMs);
      return {
        stop() {
          if (stopped) return;
          stopped = true;
          clearInterval(timer);
          if (channel && c) void c.removeChannel(channel as never);
        },
      };
    },
    async previewUrls(job) {
      const files = Object.entries(job.preview?.files ?? {});
      try {
        const c = await client();
        const signed = await Promise.all(
          files.map(async ([name, path]) => {
            const { data, error } = await c.storage.from("gen-work").createSignedUrl(path, SIGNED_PREVIEW_SECONDS);
            if (error || !data?.signedUrl) throw new Error("preview_unavailable");
            return [name, data.signedUrl] as const;
          }),
        );
        return Object.fromEntries(signed);
      } catch {
        throw new Error("preview_unavailable");
      }
    },
  };
}
