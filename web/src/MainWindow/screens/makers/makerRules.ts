// The maker flow's rules: the controller's reducer, a job's phase and the
// screen it shows, the drawing clock, and the texts that depend on the job
// (redraws, refusals, failures, progress).

import type { GenJob } from "../../makers/genJobs";
import type { Product } from "../../gems/gemProducts";

// ---- the controller's state -------------------------------------------------------

export interface MakerState {
  job: GenJob | null;
  startedAt: number | null;
  busy: boolean;
  error: string | null;
}

export const EMPTY_MAKER: MakerState = { job: null, startedAt: null, busy: false, error: null };

export type MakerAction =
  | { type: "job"; job: GenJob | null; now: number }
  | { type: "started"; at: number; job?: GenJob }
  | { type: "busy"; busy: boolean }
  | { type: "error"; error: string }
  | { type: "clearError" }
  | { type: "reset" };

export function makerReducer(state: MakerState, action: MakerAction): MakerState {
  switch (action.type) {
    case "job": {
      const { job } = action;
      if (job === null) return { ...state, job: null, startedAt: null };
      // While one job is held, news of any other is not ours.
      if (state.job && job.id !== state.job.id) return state;
      let startedAt = state.startedAt;
      if (startedAt === null && (job.status === "checking" || job.status === "drawing")) {
        const created = Date.parse(job.createdAt);
        startedAt = Number.isFinite(created) ? created : action.now;
      }
      return { ...state, job, startedAt };
    }
    case "started":
      return { ...state, startedAt: action.at, job: action.job ?? null, error: null };
    case "busy":
      return { ...state, busy: action.busy };
    case "error":
      return { ...state, error: action.error, busy: false };
    case "clearError":
      return { ...state, error: null };
    case "reset":
      return EMPTY_MAKER;
  }
}

// ---- phases and screens -----------------------------------------------------------

export type JobPhase =
  "none" | "drawing" | "slow" | "preview" | "settling" | "ready" | "refused" | "failed" | "failed_kept" | "ended";

export const SLOW_AFTER_MS = 60_000;

export function jobPhase(job: GenJob | null, elapsedMs: number, keptGoing = false): JobPhase {
  if (!job) return "none";
  switch (job.status) {
    case "checking":
    case "drawing":
      return !keptGoing && elapsedMs >= SLOW_AFTER_MS ? "slow" : "drawing";
    case "preview":
      return "preview";
    case "finishing":
      return "settling";
    case "ready":
      return "ready";
    case "refused":
      return "refused";
    case "failed":
      return job.step === "finish" || job.step === "poses" ? "failed_kept" : "failed";
    case "cancelled":
    case "expired":
      return "ended";
    default:
      return "none";
  }
}

export type MakerScreen =
  "pick" | "confirm" | "drawing" | "slow" | "preview" | "settled" | "refused" | "failed" | "failed_kept";

/** The screen for a phase; "ended" goes back to picking (the flow resets). */
export function screenFor(phase: JobPhase, localStep: "pick" | "confirm"): MakerScreen {
  switch (phase) {
    case "none":
      return localStep;
    case "ended":
      return "pick";
    case "settling":
    case "ready":
      return "settled";
    default:
      return phase;
  }
}

/** m:ss of the time since the drawing started. */
export function elapsedText(ms: number): string {
  const seconds = Math.max(0, Math.floor(ms / 1000));
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, "0")}`;
}

/** How long to wait for the next whole second of elapsed time (a little past it, so the tick lands after). */
export function nextTickMs(elapsedMs: number): number {
  return 1000 - (((elapsedMs % 1000) + 1000) % 1000) + 5;
}

/** Which of the three drawing steps is current. */
export function drawingStepIndex(step: string): number {
  if (step === "poses" || step === "phone_view" || step === "finish") return 2;
  if (step === "draw") return 1;
  return 0;
}

export const redrawsLeft = (job: GenJob | null, max = 3): number => Math.max(0, max - (job?.redraws ?? 0));

/** The idempotency key of one intended redraw. */
export function redrawKey(jobId: string, now: number, uuid?: () => string): string {
  try {
    const made = uuid ? uuid() : crypto.randomUUID();
    if (made) return made;
  } catch {
    // No random UUIDs here: the job and the moment make the key.
  }
  return `${jobId}-${now}`;
}

// ---- texts that depend on the job --------------------------------------------------

export const isIdeaJob = (job: GenJob | null): boolean => job?.input.source === "idea" || job?.input.source === "style";

export function redrawButtonText(redrawCost: number, redraws: number): string {
  return `Redraw · ${redrawCost} gems (${redraws + 1} of 3)`;
}

export function redrawShortText(redrawCost: number, available: number): string {
  return `Redraw needs ${redrawCost - available} more gems`;
}

export function redrawHint(redrawCost: number, available: number): string {
  return `Redraw uses ${redrawCost} gems. You'd have ${Math.max(0, available - redrawCost)} left.`;
}

export function allRedrawsUsedText(product: Product): string {
  return product === "room" || product === "item"
    ? "You've used all three redraws. Keep it, or change your idea."
    : "You've used all three redraws. Keep it, or try another photo.";
}

export interface RefusalTexts {
  title: string;
  lead: string;
  text: string;
  button: string;
  note: string;
}

const PHOTO_DELETED = "No gems used. We have already deleted that photo.";

const PHOTO_REFUSALS: Readonly<Record<string, [string, string]>> = {
  no_clear_face: ["I could not see one clear face.", "Try a photo looking at the camera."],
  more_than_one_person: ["I could see more than one face.", "Try a photo with just you in it."],
  too_dark_or_blurry: ["That photo is too dark or blurry.", "Try one in good light."],
  under_18: ["We only draw adults.", "Use a photo of you as an adult."],
  content_rules: ["This photo can't be drawn under our content rules.", "Try a different one."],
  no_animal: ["I couldn't see an animal in that photo.", "Try one with your pet in view."],
};

export function refusalTexts(product: Product, job: GenJob): RefusalTexts {
  const idea = isIdeaJob(job);
  if (product === "item") {
    return idea
      ? {
          title: "Let’s try another idea",
          lead: "We can’t draw that one.",
          text: "Describe one thing, like “a lava lamp shaped like a cat”.",
          button: "Change my idea",
          note: "No gems used.",
        }
      : {
          title: "Let’s try another photo",
          lead: "I couldn’t see one thing in that photo.",
          text: "Try a photo of one thing, clearly in view.",
          button: "Choose another photo",
          note: PHOTO_DELETED,
        };
  }
  if (product === "room") {
    return idea
      ? {
          title: "Let’s try another idea",
          lead: "We can’t draw that one.",
          text: "Describe the place instead.",
          button: "Change my idea",
          note: "No gems used.",
        }
      : {
          title: "Let’s try another photo",
          lead: "I couldn’t see a place in that photo.",
          text: "Try a photo of a café, a view or a street.",
          button: "Choose another photo",
          note: PHOTO_DELETED,
        };
  }
  const [lead, text] = PHOTO_REFUSALS[job.refuseReason ?? ""] ?? ["We couldn't use that photo.", "Try another one."];
  return { title: "Let's try another photo", lead, text, button: "Choose another photo", note: PHOTO_DELETED };
}

export const noteMentionsDeletion = (note: string): boolean => /delet/i.test(note);

export function failureTexts(
  product: Product,
  kept: boolean,
  cost: number,
  available: number | null,
): { title: string; body: string } {
  const b = available ?? 0;
  if (kept) {
    if (product === "room")
      return {
        title: "Your phone view didn’t finish.",
        body: `We tried twice. ${cost} gems are back (balance ${b}). Your room is live on desktop; phones show the theme until you try again.`,
      };
    if (product === "item")
      return { title: "Your item didn’t finish.", body: `We tried twice. ${cost} gems are back (balance ${b}).` };
    return {
      title: "Your poses didn’t finish.",
      body: `We tried twice. ${cost} gems are back (balance ${b}). Your free character is still at your desk.`,
    };
  }
  const tail = product === "room" ? "Your room hasn’t changed." : "Nothing was spent.";
  return {
    title: "That one didn’t work. It was on us.",
    body: `We tried twice. Your ${cost} gems are back (balance ${b}). ${tail}`,
  };
}

/** The progress line of a job that reports parts, by parts done. */
export function partLabel(kind: GenJob["kind"], done: number, total: number, idea: boolean): string {
  const d = Math.max(0, Math.min(total, done));
  if (d >= total) return "Finishing up";
  if (d === 0) return idea ? "Checking your idea" : "Checking your photo";
  const lists: Record<GenJob["kind"], string[]> = {
    photo_character: ["Drawing your character", "Pose 1 of 4", "Pose 2 of 4", "Pose 3 of 4", "Pose 4 of 4"],
    pet: ["Drawing your pet", "Sleeping pose", "Walking pose", "Stretching pose"],
    room_art: ["Drawing your room", "Fitting your phone view"],
    decor_item: ["Drawing your item"],
  };
  return lists[kind][d - 1] ?? "Finishing up";
}

/** "{name}" in a title, from the job's input, else "your pet". */
export const withName = (title: string, job: GenJob | null): string =>
  title.replace("{name}", job?.input.name ?? "your pet");
