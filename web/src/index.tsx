import { createRoot } from "react-dom/client";

// Placeholder boot until view routing lands: shows which window this is.
const label =
  (globalThis as { __RDZ__?: { label?: string } }).__RDZ__?.label ??
  new URLSearchParams(location.search).get("window") ??
  "main";
document.documentElement.dataset.view = label;
const root = document.getElementById("root");
if (root) createRoot(root).render(<div id="boot">Rarederuza</div>);
