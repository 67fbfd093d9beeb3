// The feedback page as a place of the frame's page table, in a chunk of its own.

import { lazyPlace } from "../../frame/lazyPlace";

export const FeedbackPlace = lazyPlace(() => import("./FeedbackPage").then((m) => m.FeedbackPage));
