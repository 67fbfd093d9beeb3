// The texts of the drawing-job and gem error words, shared by every screen
// that runs a job or spends gems (the makers, the room settings, the gem
// screens); any other word reads as the general line.

export const JOB_ERROR_TEXTS: Readonly<Record<string, string>> = {
  insufficient_gems: "You don't have enough gems for this.",
  owing: "Your gems are short after a refund. Get gems to continue.",
  max_redraws: "You have used all three redraws. Looks like you, or try another photo.",
  hold_not_open: "That draw has already ended.",
  active_job_exists: "You already have a drawing in progress. Finish it first.",
  no_consent: "Tick the box to continue.",
  not_room_host: "Only the room host can change the room art.",
  cannot_decorate: "You can't add items to this room.",
  feature_off: "This isn't open right now. Try again later.",
  rate_limited: "Too many tries today. Try again tomorrow.",
  invalid_input: "That photo can't be used. Try another one.",
  not_found: "That one isn't here anymore.",
};

export const JOB_ERROR_FALLBACK = "Something went wrong. Try again.";

/** The user's text for an error word (or an error carrying one as its message). */
export function jobErrorText(code: unknown): string {
  const word = code instanceof Error ? code.message : typeof code === "string" ? code : "";
  return Object.hasOwn(JOB_ERROR_TEXTS, word) ? JOB_ERROR_TEXTS[word]! : JOB_ERROR_FALLBACK;
}
