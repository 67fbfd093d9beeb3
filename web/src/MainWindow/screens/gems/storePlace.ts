// The Store as a place of the frame's page table, in a chunk of its own.

import { lazyPlace } from "../../frame/lazyPlace";

export const StorePlace = lazyPlace(() => import("./StoreScreen").then((m) => m.StoreScreen));
