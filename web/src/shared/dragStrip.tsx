import type { MouseEvent } from "react";
import { shell } from "./shell";

// The main window's title bar is transparent and untitled, so this band
// across its top is what the user grabs to move the window.
function onMouseDown(event: MouseEvent<HTMLDivElement>) {
  // The second press of a double click belongs to the maximize toggle.
  if (event.button !== 0 || event.detail > 1) return;
  void shell.startDragging();
}

function onDoubleClick() {
  void shell.toggleMaximize();
}

export function DragStrip() {
  return (
    <div
      className="drag-strip"
      data-drag-region=""
      aria-hidden="true"
      onMouseDown={onMouseDown}
      onDoubleClick={onDoubleClick}
    />
  );
}
