// The overlay's menu panel. Its box is exactly the rectangle the layout
// placed and the native side knows as clickable: the rows are drawn at the
// heights the menu's size counts with (menuItems), padding included.

import type { OverlaySize, OverlayStyleName } from "../shared/snapshot";
import type { Rect } from "../shared/overlayLayout";
import type { MenuItem, MenuItemId } from "./menuItems";
import "./menu.css";

export interface OverlayMenuProps {
  rect: Rect;
  items: MenuItem[];
  size: OverlaySize;
  style: OverlayStyleName;
  onItem: (id: Exclude<MenuItemId, "div-look" | "div-widget" | "size" | "style">) => void;
  onSize: (size: OverlaySize) => void;
  onStyle: (style: OverlayStyleName) => void;
}

export function OverlayMenu({ rect, items, size, style, onItem, onSize, onStyle }: OverlayMenuProps) {
  return (
    <div
      className="overlay-panel overlay-menu"
      data-panel="menu"
      role="menu"
      style={{ position: "absolute", left: rect.x, top: rect.y, width: rect.w, height: rect.h }}
    >
      {items.map((item) => {
        if (item.kind === "divider") return <hr key={item.id} className="overlay-menu-divider" />;
        if (item.kind === "choice") {
          const current: string = item.id === "size" ? size : style;
          return (
            <div key={item.id} className="overlay-menu-choice" role="group" aria-label={item.label}>
              <span className="overlay-menu-choice-label" aria-hidden="true">
                {item.label}
              </span>
              <span className="overlay-menu-segments">
                {item.choices.map((choice) => (
                  <button
                    key={choice.value}
                    type="button"
                    role="menuitemradio"
                    className="overlay-menu-segment"
                    aria-checked={choice.value === current}
                    onClick={() =>
                      item.id === "size"
                        ? onSize(choice.value as OverlaySize)
                        : onStyle(choice.value as OverlayStyleName)
                    }
                  >
                    {choice.label}
                  </button>
                ))}
              </span>
            </div>
          );
        }
        return (
          <button
            key={item.id}
            type="button"
            role="menuitem"
            className={`overlay-menu-item${item.id === "update" ? " is-update" : ""}`}
            data-item={item.id}
            onClick={() => onItem(item.id)}
          >
            {item.label}
          </button>
        );
      })}
    </div>
  );
}
