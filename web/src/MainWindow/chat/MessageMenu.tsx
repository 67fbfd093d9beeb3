// The menu of one message: report it, hide its author's messages, or hide
// the author. It is mounted only while open; its thanks timer and listeners
// end when it closes.

import { useEffect, useLayoutEffect, useRef, useState, type CSSProperties } from "react";
import { useDismiss } from "../../shared/dismissStack";
import { hiddenAuthors } from "../../shared/hiddenAuthors";
import { Button } from "../../ui/Button";
import { bumpPeopleVersion } from "../people/personSheet";
import { useServices } from "../root/services";
import {
  firstName,
  MESSAGE_MENU_TEXTS as T,
  MSG_MORE_ATTR,
  MSG_MORE_SELECTOR,
  THANKS_CLOSE_MS,
  type MessageMenuAction,
  type MessageMenuView,
} from "./messageMenu";
import "../../ui/Popover.css";
import "./MessageMenu.css";

const EDGE = 8;
const GAP = 4;

/** Where the menu opens: under a point, with its left or its right edge there. */
export interface MenuAnchor {
  x: number;
  y: number;
  align: "start" | "end";
}

/** Kept inside the window: below the point when it fits, else above it. */
export function menuPlacement(
  anchor: MenuAnchor,
  size: { width: number; height: number },
  viewport: { width: number; height: number },
): { left: number; top: number } {
  const wanted = anchor.align === "end" ? anchor.x - size.width : anchor.x;
  const left = Math.max(EDGE, Math.min(wanted, viewport.width - EDGE - size.width));
  const below = anchor.y + GAP;
  const top = below + size.height <= viewport.height - EDGE ? below : Math.max(EDGE, anchor.y - GAP - size.height);
  return { left, top };
}

export interface MessageMenuProps {
  messageId: string;
  authorId: string;
  name: string | null;
  anchor: MenuAnchor;
  onClose: () => void;
}

export function MessageMenu({ messageId, authorId, name, anchor, onClose }: MessageMenuProps) {
  const { backend } = useServices();
  const [view, setView] = useState<MessageMenuView>("menu");
  const [action, setAction] = useState<MessageMenuAction>("idle");
  const [failed, setFailed] = useState(false);
  const [place, setPlace] = useState<{ left: number; top: number } | null>(null);
  const menu = useRef<HTMLDivElement>(null);
  const busy = action === "busy";
  const first = firstName(name);
  const close = useRef(onClose);
  close.current = onClose;

  useDismiss(true, onClose, { within: [menu], ignore: MSG_MORE_SELECTOR });

  // A mouse-down anywhere else closes it too, whatever layer is on top, except on a "…" trigger (it toggles).
  useEffect(() => {
    const onDown = (event: MouseEvent) => {
      const target = event.target instanceof Element ? event.target : null;
      if (menu.current?.contains(event.target as Node) || target?.closest(MSG_MORE_SELECTOR)) return;
      close.current();
    };
    document.addEventListener("mousedown", onDown, true);
    return () => document.removeEventListener("mousedown", onDown, true);
  }, []);

  useEffect(() => {
    if (action !== "thanks") return;
    const timer = setTimeout(() => close.current(), THANKS_CLOSE_MS);
    return () => clearTimeout(timer);
  }, [action]);

  useLayoutEffect(() => {
    const el = menu.current;
    if (!el) return;
    const box = el.getBoundingClientRect();
    setPlace(menuPlacement(anchor, box, { width: document.documentElement.clientWidth, height: window.innerHeight }));
  }, [anchor, view, action, failed]);

  // Focus follows the view: its first button, or the menu itself when it has none (the thanks).
  useEffect(() => {
    const el = menu.current;
    const target = el?.querySelector<HTMLButtonElement>("button:not([disabled])") ?? el;
    target?.focus();
  }, [view, action]);

  const run = async (call: () => Promise<void>, done: () => void) => {
    if (busy) return;
    setAction("busy");
    setFailed(false);
    try {
      await call();
    } catch {
      setFailed(true);
      setAction("idle");
      return;
    }
    done();
  };

  const report = () =>
    run(
      () => backend.reportMessage(messageId),
      () => setAction("thanks"),
    );
  const hideMessages = () =>
    run(
      () => backend.hideMessages(authorId),
      () => {
        hiddenAuthors.add(authorId);
        close.current();
      },
    );
  const hidePerson = () =>
    run(
      () => backend.hidePerson(authorId),
      () => {
        hiddenAuthors.add(authorId);
        bumpPeopleVersion();
        close.current();
      },
    );

  const style: CSSProperties = {
    left: place?.left ?? anchor.x,
    top: place?.top ?? anchor.y,
    visibility: place ? "visible" : "hidden",
  };
  const item = (label: string, onSelect: () => void, danger = false) => (
    <button
      type="button"
      role="menuitem"
      className={danger ? "hm-msg-menu-item ui-menu-item ui-menu-item--danger" : "hm-msg-menu-item ui-menu-item"}
      disabled={busy}
      onClick={onSelect}
    >
      {label}
    </button>
  );

  return (
    <div
      ref={menu}
      className="hm-msg-menu ui-popover ui-menu"
      role="menu"
      aria-label={T.label}
      tabIndex={-1}
      style={style}
    >
      {action === "thanks" ? (
        <div className="hm-msg-menu-thanks" role="status">
          <p className="hm-msg-menu-title">{T.thanksTitle}</p>
          <p className="hm-msg-menu-text">{T.thanksText(first)}</p>
        </div>
      ) : view === "confirm" ? (
        <div className="hm-msg-menu-confirm">
          <p className="hm-msg-menu-title">{T.confirm}</p>
          <div className="hm-msg-menu-actions">
            <Button size="sm" variant="quiet" role="menuitem" disabled={busy} onClick={() => setView("menu")}>
              {T.cancel}
            </Button>
            <Button size="sm" variant="danger" role="menuitem" busy={busy} onClick={() => void report()}>
              {T.confirmReport}
            </Button>
          </div>
        </div>
      ) : (
        <>
          {item(T.report, () => setView("confirm"))}
          {item(T.hideMessages(first), () => void hideMessages())}
          {item(T.hidePerson(first), () => void hidePerson(), true)}
        </>
      )}
      {failed && (
        <p className="hm-msg-menu-error" role="alert">
          {T.failed}
        </p>
      )}
    </div>
  );
}

/** The "…" that opens a message's menu. */
export function MessageMenuTrigger({
  open,
  onToggle,
  name,
}: {
  open: boolean;
  onToggle: (anchor: MenuAnchor) => void;
  name: string | null;
}) {
  return (
    <button
      type="button"
      className="hm-msg-more ui-focus-ring"
      aria-haspopup="menu"
      aria-expanded={open}
      aria-label={T.trigger(name)}
      {...{ [MSG_MORE_ATTR]: "" }}
      onClick={(event) => {
        const box = event.currentTarget.getBoundingClientRect();
        onToggle({ x: box.right, y: box.bottom, align: "end" });
      }}
    >
      <span aria-hidden="true">…</span>
    </button>
  );
}
