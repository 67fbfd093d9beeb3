// Small buddy lists for the layout tests.

import type { BuddyStatus } from "../snapshot";
import type { LayoutBuddy } from "./records";

/** `others` in order, then the user when `withMe`. */
export function crew(others: readonly BuddyStatus[], withMe = false): LayoutBuddy[] {
  const list: LayoutBuddy[] = others.map((status) => ({ isMe: false, status }));
  if (withMe) list.push({ isMe: true, status: "working" });
  return list;
}

export function working(n: number, withMe = false): LayoutBuddy[] {
  return crew(
    Array.from({ length: n }, () => "working" as const),
    withMe,
  );
}
