// Boot: every window loads this page and shows the one view its label names.
// Each view is its own chunk, so a window downloads and parses only its own;
// viewLoader comes first so that chunk is already loading.

import { gallery, kind, viewLoaded } from "./viewLoader";
import { createRoot } from "react-dom/client";
import { CrashBoundary, initCrashReporting } from "./shared/crashReporting";
import { DragStrip } from "./shared/dragStrip";
import "./styles/base.css";

// Marks for the start-up breakdown the benchmarks print: the boot chunk has
// run, then the view's chunk is in.
performance.mark("rdz:boot");
// The crash client (when reporting is on) loads beside the view, so the view
// is already inside its boundary when it first renders.
const reporting = initCrashReporting(kind);
document.documentElement.dataset.view = kind;

Promise.all([viewLoaded, reporting]).then(
  ([View]) => {
    performance.mark("rdz:view");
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
