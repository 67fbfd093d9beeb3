// The user's own made characters and pet, read on mount, again on `read()`
// and whenever `readKey` changes; a failed read is kept apart so the last
// answer stays on screen.

import { useCallback, useEffect, useRef, useState } from "react";
import { useServices } from "../root/services";
import type { MyCustomLook } from "./madeThings";

export function useMyCustomLook(readKey: unknown = 0): {
  mine: MyCustomLook | null;
  loadFailed: boolean;
  read: () => Promise<void>;
  /** False once the component has gone, for callers' own async steps. */
  live: { readonly current: boolean };
} {
  const { makers } = useServices();
  const [mine, setMine] = useState<MyCustomLook | null>(null);
  const [loadFailed, setLoadFailed] = useState(false);
  const live = useRef(true);

  const read = useCallback(async () => {
    try {
      const next = await makers.made.myCustomLook();
      if (!live.current) return;
      setMine(next);
      setLoadFailed(false);
    } catch {
      if (live.current) setLoadFailed(true);
    }
  }, [makers]);

  useEffect(() => {
    live.current = true;
    void read();
    return () => {
      live.current = false;
    };
  }, [read, readKey]);

  return { mine, loadFailed, read, live };
}
