// The mini chat's height, which the window must grow to hold.

import type { ChatLine } from "../../shared/snapshot";

export const MINI_CHAT_WIDTH = 300;
export const MINI_CHAT_LINES = 8;

export function miniChatLines(items: readonly ChatLine[]): ChatLine[] {
  return items.filter((l) => l.kind === "chat").slice(-MINI_CHAT_LINES);
}

function lineCount(text: string): number {
  return text.split("\n").reduce((sum, part) => sum + Math.max(1, Math.ceil(Array.from(part).length / 34)), 0);
}

export function miniChatHeight(lines: readonly Pick<ChatLine, "body">[]): number {
  const body = lines.reduce((sum, l) => sum + 16 + 17 * lineCount(l.body) + 8, 0);
  return Math.max(150, Math.min(320, Math.ceil(98 + body)));
}
