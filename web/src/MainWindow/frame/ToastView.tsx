// Where the frame's toast shows. After it clears, the last text stays in
// place while it fades, so the box never collapses under the reader's eyes.

import { useRef } from "react";
import { Toast, ToastRegion } from "../../ui/Toast";
import { useToast, type ToastState } from "./toast";

export function ToastView() {
  const toast = useToast();
  const last = useRef<ToastState | null>(null);
  if (toast) last.current = toast;
  const shown = last.current;
  if (shown === null) return null;
  return (
    <ToastRegion>
      <div className="frame-toast" data-leaving={toast ? undefined : ""} key={shown.id}>
        <Toast>{shown.text}</Toast>
      </div>
    </ToastRegion>
  );
}
