// The Tasks page as a place of the frame's page table, in a chunk of its own.

import { lazyPlace } from "../../frame/lazyPlace";

export const TasksPlace = lazyPlace(() => import("./TasksScreen").then((m) => m.TasksScreen));
