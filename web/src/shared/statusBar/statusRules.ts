// The rules of the user's own status line: pose words and tips, text limits,
// which command an edit becomes, and when a finished working line moves to
// the done list. Pure, so the editor, the panel and the engine agree.

import type { AppCommand, MyStatus, Pose, ViewSnapshot } from "../snapshot";

export const STATUS_TEXT_MAX = 80;
export const DONE_TEXT_MAX = 80;
/** The done list takes carry-overs only while shorter than this. */
export const DONE_LIST_LIMIT = 20;

export type PoseTone = "plain" | "stuck" | "win";
export type BarTone = PoseTone | "focus";

/** The kit pill's tone for each status-bar tone. */
export const BAR_PILL_TONE: Readonly<Record<BarTone, "working" | "stuck" | "win" | "focus">> = {
  plain: "working",
  stuck: "stuck",
  win: "win",
  focus: "focus",
};

export const POSES: readonly Pose[] = ["working", "need_hand", "celebrating"];

export const POSE_INFO: Readonly<Record<Pose, { label: string; tone: PoseTone; tip: string }>> = {
  working: { label: "Working", tone: "plain", tip: "Heads down on your own thing" },
  need_hand: { label: "Stuck", tone: "stuck", tip: "The room sees it, and anyone can reply in a stuck chat" },
  celebrating: { label: "Celebrating", tone: "win", tip: "Share a win with the room" },
};
export const DONE_TIP = "Goes on your Done today list";

export const STATUS_PLACEHOLDER = "What are you working on?";
export const GENERIC_FAILURE = "Something went wrong. Try again.";

/** The bar's word and tone: "Focus" while working in a focus session. */
export function barWord(pose: Pose | null | undefined, focusing: boolean): { word: string; tone: BarTone } {
  const p = pose ?? "working";
  if (p === "working" && focusing) return { word: "Focus", tone: "focus" };
  return { word: POSE_INFO[p].label, tone: POSE_INFO[p].tone };
}

const chars = (text: string) => [...text].length;

/** Line breaks become blanks and the text is cut to 80 characters. */
export function cleanStatusText(text: string): string {
  return [...text.replace(/\r\n|\r|\n/g, " ")].slice(0, STATUS_TEXT_MAX).join("");
}

export function checkText(kind: Pose | "done", text: string): "empty" | "too_long" | null {
  if (text.trim() === "" && (kind === "working" || kind === "done")) return "empty";
  if (chars(text) > STATUS_TEXT_MAX) return "too_long";
  return null;
}

export interface EditedStatus {
  pose: Pose;
  text: string;
}

const normalised = (text: string) => text.trim().replace(/\s+/g, " ").toLowerCase();

/** The previous working line to add to the done list when the line changes, or null. */
export function carryOver(previous: EditedStatus, next: EditedStatus, doneTexts: readonly string[]): string | null {
  if (previous.pose !== "working" || next.pose !== "working") return null;
  const before = previous.text.trim();
  const after = next.text.trim();
  if (before === "" || after === "") return null;
  const key = normalised(before);
  if (key === normalised(after)) return null;
  if (chars(before) > DONE_TEXT_MAX) return null;
  if (doneTexts.length >= DONE_LIST_LIMIT) return null;
  if (doneTexts.some((t) => normalised(t) === key)) return null;
  return before;
}

export function statusCommand({
  text,
  needsCheckIn,
  pose,
}: {
  text: string;
  needsCheckIn: boolean;
  pose: Pose;
}): AppCommand {
  if (needsCheckIn)
    return pose === "working" ? { type: "check_in", workingOn: text } : { type: "check_in", workingOn: text, pose };
  return { type: "set_pose", pose, text };
}

/** The stored line for a pose, trimmed; empty when there is none. */
export function storedLine(myStatus: MyStatus | null | undefined, pose: Pose): string {
  const line =
    pose === "working" ? myStatus?.workingOn : pose === "need_hand" ? myStatus?.stuckWith : myStatus?.celebrating;
  return (line ?? "").trim();
}

export function startingStatus({
  current,
  myStatus,
  preset,
  focusing,
}: {
  current: EditedStatus;
  myStatus: MyStatus | null | undefined;
  preset?: Pose | null;
  focusing: boolean;
}): EditedStatus {
  if (!preset || focusing || preset === current.pose)
    return { pose: current.pose, text: cleanStatusText(current.text) };
  return { pose: preset, text: cleanStatusText(storedLine(myStatus, preset) || current.text) };
}

export function canSubmit(from: EditedStatus, to: EditedStatus, needsCheckIn: boolean): boolean {
  const text = to.text.trim();
  if (text === "" || chars(text) > STATUS_TEXT_MAX) return false;
  return needsCheckIn || to.pose !== from.pose || text !== from.text.trim();
}

export type EditorPlan =
  { kind: "none" } | { kind: "command"; command: AppCommand } | { kind: "solve"; threadId: string; text: string };

export function planStatus({
  from,
  to,
  needsCheckIn,
  openThreadId,
}: {
  from: EditedStatus;
  to: EditedStatus;
  needsCheckIn: boolean;
  openThreadId: string | null | undefined;
}): EditorPlan {
  if (!canSubmit(from, to, needsCheckIn)) return { kind: "none" };
  const text = to.text.trim();
  if (!needsCheckIn && openThreadId && from.pose === "need_hand" && to.pose === "celebrating")
    return { kind: "solve", threadId: openThreadId, text };
  return { kind: "command", command: statusCommand({ text, needsCheckIn, pose: to.pose }) };
}

/** Whether switching to working would close the user's open stuck chat. */
export function closesStuckChat(
  from: EditedStatus,
  to: EditedStatus,
  openThreadId: string | null | undefined,
): boolean {
  return Boolean(openThreadId) && from.pose === "need_hand" && to.pose === "working";
}

/** Text-field height: one row growing to three, inside its borders. */
export function fieldHeight(contentHeight: number, borders: number): number {
  return Math.max(36, Math.min(contentHeight, 3 * 18 + 16) + borders);
}

/** The line shown for the user: their buddy row's text, else the stored line for the pose. */
export function ownLine(snapshot: Pick<ViewSnapshot, "buddies" | "myPose" | "myStatus">): string {
  const mine = snapshot.buddies.find((b) => b.isMe);
  const text = mine?.text.trim() ?? "";
  return text !== "" ? text : storedLine(snapshot.myStatus, snapshot.myPose ?? "working");
}

export function statusButtonLabel(word: string, line: string): string {
  return `Your status: ${word}. ${line === "" ? "No line yet" : line}. Update`;
}
