// The settings page as a place of the frame's page table, in a chunk of its own.

import { lazyPlace } from "../../frame/lazyPlace";

export const SettingsPlace = lazyPlace(() => import("./SettingsScreen").then((m) => m.SettingsScreen));
