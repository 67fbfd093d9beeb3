// The kit's dialogs, popovers and menus close through this page's one
// dismiss stack, like every other pop-up of the view: each view's root wraps
// itself in ViewLayers.

import type { ReactNode } from "react";
import { DismissLayers } from "../ui/layers";
import { push } from "./dismissStack";

export function ViewLayers({ children }: { children: ReactNode }) {
  return <DismissLayers push={push}>{children}</DismissLayers>;
}
