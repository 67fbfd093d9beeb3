// The job controller of one maker: adopts a running job of its kind, starts
// new ones (upload and submit included), follows the job while it runs,
// ticks the drawing clock on whole seconds and keeps the gem balance fresh.

import { useCallback, useEffect, useReducer, useRef, useState } from "react";
import { isActive, type GenJob, type JobInput, type JobKind } from "../../makers/genJobs";
import { useGemBalance } from "../../gems/gemBalance";
import type { MakerServices } from "../../makers/makerServices";
import { EMPTY_MAKER, jobPhase, makerReducer, nextTickMs, redrawKey, redrawsLeft, type JobPhase } from "./makerRules";

export const WATCH_POLL_MS = 10_000;
const ENDED: readonly GenJob["status"][] = ["ready", "failed", "refused", "cancelled", "expired"];

export interface MakerJob {
  job: GenJob | null;
  phase: JobPhase;
  start(input: JobInput, photo?: Blob | null): Promise<boolean>;
  keep(): Promise<void>;
  redraw(): Promise<void>;
  leave(): Promise<void>;
  reset(): void;
  clearError(): void;
  keepGoing(): void;
  remaining: number;
  available: number | null;
  held: number | null;
  balanceAfter: number | null;
  balanceAfterRedraw: number | null;
  cost: number;
  redrawCost: number;
  elapsedMs: number;
  busy: boolean;
  /** The error word of the last failed operation. */
  error: string | null;
}

export function useMakerJob(
  services: MakerServices,
  kind: JobKind,
  cost: number,
  redrawCost: number,
  roomId: string | null,
  now: () => number = Date.now,
): MakerJob {
  const [state, dispatch] = useReducer(makerReducer, EMPTY_MAKER);
  const balance = useGemBalance();
  const [clock, setClock] = useState(now);
  const [keptGoing, setKeptGoing] = useState(false);
  const live = useRef(true);
  const redrawIntent = useRef<{ redraws: number; key: string } | null>(null);
  const { jobs, refreshBalance } = services;

  const adopt = useCallback((job: GenJob | null) => dispatch({ type: "job", job, now: now() }), [now]);

  useEffect(() => {
    live.current = true;
    jobs.activeJob().then(
      (job) => {
        if (live.current && job && job.kind === kind) adopt(job);
      },
      () => {},
    );
    void refreshBalance();
    return () => {
      live.current = false;
    };
  }, [jobs, kind, adopt, refreshBalance]);

  const jobId = state.job?.id ?? null;
  const running = isActive(state.job);
  useEffect(() => {
    if (!jobId || !running) return;
    const watch = jobs.watch(
      jobId,
      (job) => {
        adopt(job);
        if (ENDED.includes(job.status)) void refreshBalance();
      },
      WATCH_POLL_MS,
    );
    return () => watch.stop();
  }, [jobs, jobId, running, adopt, refreshBalance]);

  const status = state.job?.status;
  const ticking = state.startedAt !== null && (status === "checking" || status === "drawing" || status === "finishing");
  useEffect(() => {
    if (!ticking || state.startedAt === null) return;
    const startedAt = state.startedAt;
    let timer: ReturnType<typeof setTimeout>;
    const tick = () => {
      const t = now();
      setClock(t);
      timer = setTimeout(tick, nextTickMs(t - startedAt));
    };
    timer = setTimeout(tick, nextTickMs(now() - startedAt));
    setClock(now());
    return () => clearTimeout(timer);
  }, [ticking, state.startedAt, now]);

  /** busy on; run; busy off; the error word on failure; the balance afterwards. */
  const operate = useCallback(
    async (run: () => Promise<void>): Promise<boolean> => {
      dispatch({ type: "busy", busy: true });
      try {
        await run();
        if (live.current) dispatch({ type: "busy", busy: false });
        return true;
      } catch (failure) {
        if (live.current) dispatch({ type: "error", error: failure instanceof Error ? failure.message : "gen_failed" });
        return false;
      } finally {
        void refreshBalance();
      }
    },
    [refreshBalance],
  );

  const readAndAdopt = useCallback(
    async (id: string) => {
      const job = await jobs.jobById(id);
      if (live.current) adopt(job);
    },
    [jobs, adopt],
  );

  const start = useCallback(
    (input: JobInput, photo?: Blob | null) =>
      operate(async () => {
        const id = await jobs.start(kind, roomId, input);
        try {
          if (photo) await jobs.uploadPhoto(id, photo);
          await jobs.submit(id);
        } catch (failure) {
          // An unsubmitted job shows no drawing screen and holds nothing: leave it, and say why.
          await jobs.leave(id).catch(() => {});
          throw failure;
        }
        setKeptGoing(false);
        dispatch({ type: "started", at: now() });
        await readAndAdopt(id);
      }),
    [operate, jobs, kind, roomId, now, readAndAdopt],
  );

  const held = state.job;
  const keep = useCallback(async () => {
    if (!held) return;
    await operate(async () => {
      await jobs.keep(held.id);
      await readAndAdopt(held.id);
    });
  }, [held, operate, jobs, readAndAdopt]);

  const redraw = useCallback(async () => {
    if (!held) return;
    // One key per intended redraw: a retry after a failure sends the same key, so it is never charged twice.
    if (!redrawIntent.current || redrawIntent.current.redraws !== held.redraws) {
      redrawIntent.current = { redraws: held.redraws, key: redrawKey(held.id, now()) };
    }
    const key = redrawIntent.current.key;
    await operate(async () => {
      await jobs.redraw(held.id, key);
      dispatch({ type: "started", at: now(), job: held });
      await readAndAdopt(held.id);
    });
  }, [held, operate, jobs, now, readAndAdopt]);

  const leave = useCallback(async () => {
    if (!held) return;
    await operate(async () => {
      await jobs.leave(held.id);
      await readAndAdopt(held.id);
    });
  }, [held, operate, jobs, readAndAdopt]);

  const elapsedMs = state.startedAt === null ? 0 : Math.max(0, clock - state.startedAt);
  const available = balance?.available ?? null;
  return {
    job: state.job,
    phase: jobPhase(state.job, elapsedMs, keptGoing),
    start,
    keep,
    redraw,
    leave,
    reset: () => {
      setKeptGoing(false);
      redrawIntent.current = null;
      dispatch({ type: "reset" });
    },
    clearError: () => dispatch({ type: "clearError" }),
    keepGoing: () => setKeptGoing(true),
    remaining: redrawsLeft(state.job),
    available,
    held: balance?.held ?? null,
    balanceAfter: available === null ? null : available - cost,
    balanceAfterRedraw: available === null ? null : available - redrawCost,
    cost,
    redrawCost,
    elapsedMs,
    busy: state.busy,
    error: state.error,
  };
}
