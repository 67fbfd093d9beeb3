// The profile page as a place of the frame's page table, in a chunk of its own.

import { lazyPlace } from "../../frame/lazyPlace";

export const ProfilePlace = lazyPlace(() => import("./ProfileScreen").then((m) => m.ProfilePage));
