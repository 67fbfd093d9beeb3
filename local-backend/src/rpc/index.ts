import { registerAccount } from "./account.js";
import { registerChat } from "./chat.js";
import { registerDesk } from "./desk.js";
import { registerDiscussions } from "./discussions.js";
import { registerLooks } from "./looks.js";
import { registerNotifications } from "./notifications.js";
import { registerPersonInvites } from "./personInvites.js";
import { registerPushPrefs } from "./pushPrefs.js";
import { Registry } from "./registry.js";
import { registerReplies } from "./replies.js";
import { registerRooms } from "./rooms.js";
import { registerToday } from "./today.js";

export function buildRegistry(): Registry {
  const r = new Registry();
  registerAccount(r);
  registerLooks(r);
  registerRooms(r);
  registerDesk(r);
  registerChat(r);
  registerReplies(r);
  registerNotifications(r);
  registerPushPrefs(r);
  registerToday(r);
  registerDiscussions(r);
  registerPersonInvites(r);
  return r;
}
