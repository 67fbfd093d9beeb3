// The room page's layout state: the three stored keys (read once at mount,
// storage errors ignored), the window's width, the page's measured size,
// and the choices that change them.

import { useCallback, useEffect, useState, type RefObject } from "react";
import {
  COLLAPSED_KEY,
  LAYOUT_KEY,
  SIDE_WIDTH_KEY,
  STAGE_HEIGHT_DEFAULT,
  chooseLayout,
  clampSideWidth,
  clampStageHeight,
  collapseApplies,
  effectiveLayout,
  isNarrow,
  storedCollapsed,
  storedLayout,
  storedSideWidth,
  type LayoutChoice,
  type LayoutMode,
} from "./layoutRules";

function read(key: string): string | null {
  try {
    return globalThis.localStorage?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

function write(key: string, value: string): void {
  try {
    globalThis.localStorage?.setItem(key, value);
  } catch {
    // The choice holds for this page anyway.
  }
}

function useWindowWidth(): number {
  const [width, setWidth] = useState(() => globalThis.innerWidth ?? 1280);
  useEffect(() => {
    const onResize = () => setWidth(globalThis.innerWidth);
    globalThis.addEventListener?.("resize", onResize);
    return () => globalThis.removeEventListener?.("resize", onResize);
  }, []);
  return width;
}

function usePageSize(page: RefObject<HTMLElement | null>): { width: number | null; height: number | null } {
  const [size, setSize] = useState<{ width: number | null; height: number | null }>({ width: null, height: null });
  useEffect(() => {
    const node = page.current;
    if (!node || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => setSize({ width: node.clientWidth, height: node.clientHeight }));
    observer.observe(node);
    return () => observer.disconnect();
  }, [page]);
  return size;
}

export interface RoomLayout {
  mode: LayoutMode;
  narrow: boolean;
  collapsed: boolean;
  /** The column width as drawn, inside the bounds the page allows now. */
  sideWidth: number;
  stageHeight: number;
  pageWidth: number | null;
  pageHeight: number | null;
  choose(mode: LayoutMode): void;
  restore(): void;
  setCollapsed(collapsed: boolean): void;
  /** Stores only when asked: a drag stores on release. */
  setSideWidth(width: number, store: boolean): void;
  setStageHeight(height: number): void;
}

export function useRoomLayout(hasRoom: boolean, page: RefObject<HTMLElement | null>): RoomLayout {
  const windowWidth = useWindowWidth();
  const size = usePageSize(page);
  const [choice, setChoice] = useState<LayoutChoice>(() => {
    const stored = storedLayout(read(LAYOUT_KEY));
    return { stored, restore: stored === "max" ? "side" : stored };
  });
  const [collapsedStored, setCollapsedStored] = useState(() => storedCollapsed(read(COLLAPSED_KEY)));
  const [width, setWidth] = useState(() => storedSideWidth(read(SIDE_WIDTH_KEY)));
  const [stageHeight, setStageHeightRaw] = useState(STAGE_HEIGHT_DEFAULT);

  const narrow = isNarrow(windowWidth);
  const mode = effectiveLayout({ hasRoom, windowWidth, stored: choice.stored });

  const choose = useCallback(
    (next: LayoutMode) =>
      setChoice((now) => {
        const chosen = chooseLayout(now, effectiveLayout({ hasRoom, windowWidth, stored: now.stored }), next);
        write(LAYOUT_KEY, chosen.stored);
        return chosen;
      }),
    [hasRoom, windowWidth],
  );
  const restore = useCallback(() => {
    setChoice((now) => {
      write(LAYOUT_KEY, now.restore);
      return { stored: now.restore, restore: now.restore };
    });
  }, []);
  const setCollapsed = useCallback((collapsed: boolean) => {
    setCollapsedStored(collapsed);
    write(COLLAPSED_KEY, collapsed ? "1" : "0");
  }, []);
  const setSideWidth = useCallback(
    (next: number, store: boolean) => {
      const clamped = clampSideWidth(next, size.width);
      setWidth(clamped);
      if (store) write(SIDE_WIDTH_KEY, String(clamped));
    },
    [size.width],
  );
  const setStageHeight = useCallback(
    (next: number) => setStageHeightRaw(clampStageHeight(next, size.height)),
    [size.height],
  );

  return {
    mode,
    narrow,
    collapsed: collapsedStored && collapseApplies(narrow, mode),
    sideWidth: clampSideWidth(width, size.width),
    stageHeight: clampStageHeight(stageHeight, size.height),
    pageWidth: size.width,
    pageHeight: size.height,
    choose,
    restore,
    setCollapsed,
    setSideWidth,
    setStageHeight,
  };
}
