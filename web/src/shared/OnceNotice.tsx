// A notice shown until acted on. Acting hides that value only: a later,
// different value shows again.

import { useState, type ReactNode } from "react";

export function useOnceNotice<T>(
  value: T | null | undefined,
  action: (value: T) => void,
): { shown: T | null; act: () => void } {
  const [done, setDone] = useState<{ value: T } | null>(null);
  const shown = value != null && !(done && Object.is(done.value, value)) ? value : null;
  return {
    shown,
    act: () => {
      if (shown === null) return;
      setDone({ value: shown });
      action(shown);
    },
  };
}

export function OnceNotice<T>({
  value,
  onAct,
  children,
}: {
  value: T | null | undefined;
  onAct: (value: T) => void;
  children: (value: T, act: () => void) => ReactNode;
}) {
  const { shown, act } = useOnceNotice(value, onAct);
  return shown === null ? null : <>{children(shown, act)}</>;
}
