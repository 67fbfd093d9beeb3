import { describe, expect, it, vi } from "vitest";
import type { SupabaseClient } from "@supabase/supabase-js";
import { createGenJobsApi, functionErrorWord, readJob } from "./genJobs";

const row = (fields: Record<string, unknown> = {}) => ({
  id: "j1",
  kind: "pet",
  status: "drawing",
  step: "draw",
  step_index: 1,
  input: { source: "photo", name: "Pip", extra: 1 },
  preview: null,
  redraws: 0,
  updated_at: "t1",
  created_at: "t0",
  ...fields,
});

/** A client whose channel and table read the test drives. */
function fakeClient(
  opts: { invoke?: (body: unknown) => unknown; rows?: () => unknown[]; sign?: (path: string) => unknown } = {},
) {
  let onRow: ((payload: { new: unknown }) => void) | null = null;
  const query = {
    select: () => query,
    eq: () => query,
    in: () => query,
    order: () => query,
    limit: () => Promise.resolve({ data: opts.rows?.() ?? [], error: null }),
  };
  const channel = {
    on: (_t: string, _f: unknown, cb: (p: { new: unknown }) => void) => ((onRow = cb), channel),
    subscribe: () => channel,
  };
  const client = {
    functions: {
      invoke: vi.fn(
        async (_name: string, { body }: { body: unknown }) => opts.invoke?.(body) ?? { data: {}, error: null },
      ),
    },
    from: () => query,
    channel: () => channel,
    removeChannel: vi.fn(),
    storage: {
      from: () => ({
        createSignedUrl: async (path: string) =>
          opts.sign?.(path) ?? { data: { signedUrl: `signed:${path}` }, error: null },
      }),
    },
  } as unknown as SupabaseClient;
  return { client, push: (p: unknown) => onRow?.({ new: p }) };
}

describe("job rows", () => {
  it("keeps only what a maker sent, and refuses unknown kinds and statuses", () => {
    expect(readJob(row())?.input).toEqual({ source: "photo", name: "Pip" });
    expect(readJob(row({ kind: "boat" }))).toBeNull();
    expect(readJob(row({ status: "lost" }))).toBeNull();
    expect(readJob(row({ input: { source: "style", style_key: "garden" } }))?.input).toEqual({
      source: "style",
      style_key: "garden",
    });
  });
});

describe("the watch", () => {
  it("passes each change on once, whether the channel or the poll saw it first, and ignores other jobs", async () => {
    vi.useFakeTimers();
    let polled: unknown[] = [];
    const { client, push } = fakeClient({ rows: () => polled });
    const api = createGenJobsApi(async () => client);
    const seen: string[] = [];
    const watch = api.watch("j1", (job) => seen.push(`${job.status}/${job.updatedAt}`), 2000);
    await vi.advanceTimersByTimeAsync(0);
    push(row());
    polled = [row()];
    await vi.advanceTimersByTimeAsync(2000);
    push(row({ id: "j2", status: "preview" }));
    push(row({ status: "preview", updated_at: "t2" }));
    polled = [row({ status: "preview", updated_at: "t2" })];
    await vi.advanceTimersByTimeAsync(2000);
    watch.stop();
    push(row({ status: "ready", updated_at: "t3" }));
    expect(seen).toEqual(["drawing/t1", "preview/t2"]);
    expect(client.removeChannel).toHaveBeenCalledTimes(1);
    vi.useRealTimers();
  });
});

describe("job operations", () => {
  it("fails an upload whose PUT is refused with upload_failed, and never submits it", async () => {
    const { client } = fakeClient({
      invoke: () => ({ data: { signed_url: "http://up", path: "me/j1/photo.jpg" }, error: null }),
    });
    const put = vi.fn(async () => new Response("no", { status: 403 }));
    const api = createGenJobsApi(async () => client, put as unknown as typeof fetch);
    await expect(api.uploadPhoto("j1", new Blob(["x"]))).rejects.toThrow("upload_failed");
    expect(put).toHaveBeenCalledWith(
      "http://up",
      expect.objectContaining({ method: "PUT", headers: { "content-type": "image/jpeg" } }),
    );
    expect(
      vi.mocked(client.functions.invoke).mock.calls.map(([, o]) => (o as { body: { action: string } }).body.action),
    ).toEqual(["upload_url"]);
  });

  it("fails the previews as a whole when one address cannot be made", async () => {
    const { client } = fakeClient({
      sign: (path) => (path.endsWith("sleep.png") ? { data: null, error: new Error("gone") } : undefined),
    });
    const api = createGenJobsApi(async () => client);
    const job = readJob(
      row({ status: "preview", preview: { files: { sit: "a/sit.png", sleep: "a/sleep.png" }, meta: {} } }),
    )!;
    await expect(api.previewUrls(job)).rejects.toThrow("preview_unavailable");
    const one = readJob(row({ status: "preview", preview: { files: { sit: "a/sit.png" }, meta: {} } }))!;
    await expect(api.previewUrls(one)).resolves.toEqual({ sit: "signed:a/sit.png" });
  });

  it("reads the function's error word, else the failure's message, else gen_failed", async () => {
    const answer = new Response(JSON.stringify({ error: "insufficient_gems" }), { status: 400 });
    expect(
      await functionErrorWord(
        Object.assign(new Error("Edge Function returned a non-2xx status code"), { context: answer }),
      ),
    ).toBe("insufficient_gems");
    expect(await functionErrorWord(new Error("Failed to fetch"))).toBe("Failed to fetch");
    expect(await functionErrorWord({})).toBe("gen_failed");
  });
});
