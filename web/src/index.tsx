// Boot: every window loads this page and shows the one view its label names.
// Each view is its own chunk, so a window downloads and parses only its own.

import type { ComponentType } from "react";
import { createRoot } from "react-dom/client";
import { windowKind, type WindowKind } from "./shared/bridge";
import { CrashBoundary, initCrashReporting } from "./shared/crashReporting";
import { DragStrip } from "./shared/dragStrip";
import "./styles/base.css";

const views: Record<WindowKind, () => Promise<ComponentType>> = {
  main: () => import("./MainWindow/MainWindow").then((m) => m.MainWindow),
  overlay: () => import("./Overlay/Overlay").then((m) => m.Overlay),
  panel: () => import("./Panel/Panel").then((m) => m.Panel),
};

const kind = windowKind();
// The kit's gallery, in the browser at ?window=gallery, exists only in
// development and test builds and under the dev server: the condition is
// fixed when the front-end is built, so a release build carries none of it.
const galleryBuild =
  import.meta.env.DEV || import.meta.env.VITE_BUILD_ENV === "development" || import.meta.env.VITE_BUILD_ENV === "test";
const gallery = galleryBuild && kind === "main" && new URLSearchParams(location.search).get("window") === "gallery";
// The crash client (when reporting is on) loads beside the view, so the view
// is already inside its boundary when it first renders.
const reporting = initCrashReporting(kind);
document.documentElement.dataset.view = kind;

const view = gallery ? () => import("./Gallery/Gallery").then((m) => m.Gallery) : views[kind];

Promise.all([view(), reporting]).then(
  ([View]) => {
    const root = document.getElementById("root");
    if (!root) return;
    createRoot(root).render(
      <CrashBoundary>
        {kind === "main" && !gallery && <DragStrip />}
        <View />
      </CrashBoundary>,
    );
  },
  // A view that cannot be loaded leaves the window empty (or transparent);
  // reloading would not bring back a file missing from the program.
  () => {},
);
