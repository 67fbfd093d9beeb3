// The feedback form's words, exactly as the product says them.

export const FEEDBACK_KINDS = [
  { key: "bug", label: "A bug" },
  { key: "idea", label: "An idea" },
  { key: "other", label: "Something else" },
] as const;
export type FeedbackKind = (typeof FEEDBACK_KINDS)[number]["key"];

export const FEEDBACK_TEXTS = {
  heading: "Send feedback",
  kindGroup: "What is it?",
  message: "What should Brannoc know?",
  counter: (length: number, limit: number) => `${length} / ${limit}`,
  back: "Back",
  cancel: "Cancel",
  send: "Send",
  close: "Close",
  thanks: "Thanks, got it.",
  tooLong: "Keep it under 1000 characters.",
  empty: "Write something first.",
} as const;
