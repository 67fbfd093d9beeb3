// The history page as a place of the frame's page table, in a chunk of its own.

import { lazyPlace } from "../../frame/lazyPlace";

export const HistoryPlace = lazyPlace(() => import("./HistoryScreen").then((m) => m.HistoryScreen));
