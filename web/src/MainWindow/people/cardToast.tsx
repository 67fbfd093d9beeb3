// The person card's own notice: one at a time, 5 s when it offers an action
// ("Undo"), 4 s without. It lives while the card that shows it is open; the
// People page shows it the same way.

import { useCallback, useEffect, useRef, useState } from "react";
import { Button } from "../../ui/Button";
import { Toast } from "../../ui/Toast";

export const TOAST_WITH_ACTION_MS = 5000;
export const TOAST_PLAIN_MS = 4000;

export interface CardToastState {
  id: number;
  text: string;
  action: { label: string; run: () => void } | null;
}

export function useCardToast(): {
  toast: CardToastState | null;
  show: (text: string, action?: CardToastState["action"]) => void;
  hide: () => void;
} {
  const [toast, setToast] = useState<CardToastState | null>(null);
  const counter = useRef(0);
  const show = useCallback((text: string, action: CardToastState["action"] = null) => {
    counter.current += 1;
    setToast({ id: counter.current, text, action });
  }, []);
  const hide = useCallback(() => setToast(null), []);
  useEffect(() => {
    if (!toast) return;
    const timer = setTimeout(
      () => setToast((t) => (t?.id === toast.id ? null : t)),
      toast.action ? TOAST_WITH_ACTION_MS : TOAST_PLAIN_MS,
    );
    return () => clearTimeout(timer);
  }, [toast]);
  return { toast, show, hide };
}

export function CardToast({ toast, onDone }: { toast: CardToastState | null; onDone: () => void }) {
  if (!toast) return null;
  return (
    <div className="card-toast">
      <Toast
        key={toast.id}
        action={
          toast.action && (
            <Button
              size="sm"
              variant="quiet"
              onClick={() => {
                onDone();
                toast.action!.run();
              }}
            >
              {toast.action.label}
            </Button>
          )
        }
      >
        {toast.text}
      </Toast>
    </div>
  );
}
