// Points at one message of the room chat from another screen: the line
// scrolls to the middle of the list and lights up for a moment.

export const FLASH_MS = 1500;
export const CHAT_LIST_ATTR = "data-chat-list";

/** False when the line is not drawn (yet). */
export function flashChatLine(messageId: string): boolean {
  const line = document.querySelector<HTMLElement>(`[${CHAT_LIST_ATTR}] [data-msg-id="${CSS.escape(messageId)}"]`);
  if (!line) return false;
  line.scrollIntoView({ block: "center" });
  line.classList.add("is-flash");
  setTimeout(() => line.classList.remove("is-flash"), FLASH_MS);
  return true;
}
