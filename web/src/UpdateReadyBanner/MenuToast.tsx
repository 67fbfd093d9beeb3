// The main window's answer to the menus' update item: opens on each
// "qm://menu-update" and follows the update's phases.

import { useEffect, useRef, useState } from "react";
import { listenEvent } from "../shared/bridge";
import { shell } from "../shared/shell";
import { useUpdateState, type UpdateStore } from "../shared/update/updateStore";
import { menuToastText, UPDATE_TEXTS } from "../shared/update/updateState";
import { MENU_UPDATE_EVENT } from "../shared/update/updateSync";
import { Toast } from "../ui/Toast";

export const TOAST_CLOSE_MS = 4000;

export function MenuToast({ store }: { store: UpdateStore }) {
  const state = useUpdateState(store);
  const [open, setOpen] = useState(false);
  const [appVersion, setAppVersion] = useState<string | null>(null);
  const versionAsked = useRef(false);

  useEffect(() => {
    let stopped = false;
    let stop: (() => void) | null = null;
    void listenEvent(MENU_UPDATE_EVENT, () => setOpen(true)).then((unlisten) => {
      if (stopped) unlisten?.();
      else stop = unlisten;
    });
    if (!versionAsked.current) {
      versionAsked.current = true;
      void shell.appVersion().then((v) => {
        if (!stopped && typeof v === "string" && v) setAppVersion(v);
      });
    }
    return () => {
      stopped = true;
      stop?.();
    };
  }, []);

  const settled = state.phase === "upToDate" || state.phase === "error";
  useEffect(() => {
    if (!open || !settled) return;
    const timer = setTimeout(() => setOpen(false), TOAST_CLOSE_MS);
    return () => clearTimeout(timer);
  }, [open, settled, state]);

  const text = open ? menuToastText(state, appVersion) : null;
  if (text === null) return null;
  return (
    <div className="update-toast">
      <Toast
        tone={state.phase === "error" ? "stuck" : "neutral"}
        closeLabel={UPDATE_TEXTS.toastClose}
        onClose={() => setOpen(false)}
      >
        {text}
      </Toast>
    </div>
  );
}
