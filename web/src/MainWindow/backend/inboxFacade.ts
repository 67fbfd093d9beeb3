// The facade's inbox and push preferences: the inbox module owns their rows
// and calls, and the facade hands them on as they are.

import { createInboxApi, type InboxApi } from "../../shared/inbox/inboxApi";
import type { FacadeDeps } from "./facadeParts";

export type InboxOps = InboxApi;

export function inboxOps({ client }: FacadeDeps): InboxOps {
  return createInboxApi(client);
}
