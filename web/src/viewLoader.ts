// Which view this window shows, and its chunk already on its way: the boot
// chunk imports this first, so the view's chunks load while React itself is
// still being set up.

import type { ComponentType } from "react";
import { windowKind, type WindowKind } from "./shared/bridge";

const views: Record<WindowKind, () => Promise<ComponentType>> = {
  main: () => import("./MainWindow/MainWindow").then((m) => m.MainWindow),
  overlay: () => import("./Overlay/Overlay").then((m) => m.Overlay),
  panel: () => import("./Panel/Panel").then((m) => m.Panel),
};

export const kind = windowKind();
// The kit's gallery, in the browser at ?window=gallery, exists only in
// development and test builds and under the dev server: the condition is
// fixed when the front-end is built, so a release build carries none of it.
const galleryBuild =
  import.meta.env.DEV || import.meta.env.VITE_BUILD_ENV === "development" || import.meta.env.VITE_BUILD_ENV === "test";
export const gallery =
  galleryBuild && kind === "main" && new URLSearchParams(location.search).get("window") === "gallery";

export const viewLoaded: Promise<ComponentType> = gallery
  ? import("./Gallery/Gallery").then((m) => m.Gallery)
  : views[kind]();
// The main window's engine comes in a chunk of its own, beside the view's,
// and starts as soon as it is in: its first snapshot then waits neither for
// the screens' code nor for the first render.
if (kind === "main" && !gallery) {
  import("./MainWindow/root/appServices").then(
    (m) => m.appServices(),
    () => {},
  );
}
// A view that cannot be loaded leaves the window empty (or transparent), as
// the boot's own handler says; this keeps the failure from being reported
// as unhandled before the boot has looked at it.
viewLoaded.catch(() => {});
