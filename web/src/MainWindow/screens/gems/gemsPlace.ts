// The Gems page as a place of the frame's page table, in a chunk of its own.

import { lazyPlace } from "../../frame/lazyPlace";

export const GemsPlace = lazyPlace(() => import("./GemsScreen").then((m) => m.GemsScreen));
