// Wraps the signed-in pages: any of them opens the plan composer through
// usePlanComposer(), and the host shows the plan toasts every plan screen
// sends (the newest replaces the one before and stays its own 4 seconds).

import { createContext, useCallback, useContext, useEffect, useRef, useState, type ReactNode } from "react";
import { usePageEvent } from "../../../shared/pageEvents";
import { useSnapshotSlice } from "../../../shared/snapshotSlice";
import { Toast } from "../../../ui/Toast";
import { PlanComposer } from "./PlanComposer";
import { prefillOf, type ComposerPrefill, type ComposerRoom } from "./composerState";
import { PLANS_TOAST_MS } from "./composerTexts";
import { announcePlansChanged } from "./planEvents";
import "./PlanComposerHost.css";

/** Opens the composer; a value that is no prefill opens it without one. */
export type OpenComposer = (prefill?: unknown) => void;

// Without a host (outside the signed-in pages) opening does nothing.
const ComposerOpener = createContext<OpenComposer>(() => {});

export function usePlanComposer(): OpenComposer {
  return useContext(ComposerOpener);
}

const sameRooms = (a: ComposerRoom[], b: ComposerRoom[]) =>
  a.length === b.length && a.every((r, i) => r.id === b[i]?.id && r.name === b[i]?.name);

export function PlanComposerHost({ children, zone }: { children: ReactNode; zone?: string }) {
  const rooms = useSnapshotSlice((s) => s.rooms?.map((r) => ({ id: r.id, name: r.name })) ?? [], sameRooms);
  const activeRoomId = useSnapshotSlice((s) => s.room?.id ?? null);
  const [opened, setOpened] = useState<{ key: number; prefill: ComposerPrefill } | null>(null);
  const openings = useRef(0);
  const [toast, setToast] = useState<{ key: number; text: string } | null>(null);
  const toasts = useRef(0);

  const open = useCallback<OpenComposer>((value) => {
    openings.current += 1;
    setOpened({ key: openings.current, prefill: prefillOf(value) });
  }, []);
  const show = useCallback((text: string) => {
    toasts.current += 1;
    setToast({ key: toasts.current, text });
  }, []);
  usePageEvent("rarederuza:plans-toast", show);

  useEffect(() => {
    if (!toast) return;
    const timer = setTimeout(() => setToast(null), PLANS_TOAST_MS);
    return () => clearTimeout(timer);
  }, [toast]);

  return (
    <ComposerOpener.Provider value={open}>
      {children}
      {opened && (
        <PlanComposer
          key={opened.key}
          prefill={opened.prefill}
          rooms={rooms}
          activeRoomId={activeRoomId}
          zone={zone}
          onClose={() => setOpened(null)}
          onPosted={(summary) => {
            setOpened(null);
            announcePlansChanged();
            show(summary);
          }}
        />
      )}
      {toast && (
        <div className="plans-toast" key={toast.key}>
          <Toast tone="working">{toast.text}</Toast>
        </div>
      )}
    </ComposerOpener.Provider>
  );
}
