// Lets another screen (the person card) start a message to someone in the
// room chat's text box.

import { raisePageEvent } from "../../shared/pageEvents";

export const CHAT_PREFILL_EVENT = "qm:chat-prefill";

/** Puts "@Name " (the plain name, not a numbered token) into the room chat's text box. */
export function prefillChat(name: string): void {
  raisePageEvent(CHAT_PREFILL_EVENT, { text: `@${name} ` });
}
