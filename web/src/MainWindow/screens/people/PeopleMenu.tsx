// The "···" menu of a quillmoor row: muting heads-ups, removing, hiding and
// reporting. It sits against its control's right edge, below it, or above
// it when too little of the window is left below; a press outside or
// Escape closes it.

import { useEffect, useRef } from "react";
import { useDismissLayer } from "../../../ui/layers";
import { PEOPLE_TEXTS as T } from "./peopleTexts";
import { menuPlacement } from "./peopleView";

export interface PeopleMenuProps {
  name: string;
  muted: boolean;
  anchor: { top: number; bottom: number; right: number };
  onMute(): void;
  onRemove(): void;
  onHide(): void;
  onReport(): void;
  onClose(): void;
}

export function PeopleMenu({ name, muted, anchor, onMute, onRemove, onHide, onReport, onClose }: PeopleMenuProps) {
  const box = useRef<HTMLDivElement>(null);
  useDismissLayer(true, onClose, [box]);
  useEffect(() => {
    box.current?.querySelector<HTMLElement>("[role^=menuitem]")?.focus();
  }, []);
  const place = menuPlacement(anchor, { width: window.innerWidth, height: window.innerHeight });
  return (
    <>
      <div className="people-menu-backdrop" aria-hidden="true" onPointerDown={onClose} />
      <div
        ref={box}
        role="menu"
        aria-label={T.more(name)}
        className="ui-popover ui-menu people-menu"
        style={{ position: "fixed", right: place.right, top: place.top, bottom: place.bottom }}
        data-side={place.top === undefined ? "top" : "bottom"}
        onKeyDown={(e) => {
          if (e.key === "Escape") {
            e.stopPropagation();
            onClose();
          }
        }}
      >
        <button
          type="button"
          role="menuitemcheckbox"
          aria-checked={muted}
          className="people-menu-item"
          onClick={onMute}
        >
          <span>{T.muteHeadsUps}</span>
          <span className={muted ? "people-switch is-on" : "people-switch"} aria-hidden="true" />
        </button>
        <button type="button" role="menuitem" className="people-menu-item" onClick={onRemove}>
          <span>{T.removeQuillmoor}</span>
          <span className="people-menu-note">{T.notTold}</span>
        </button>
        <button type="button" role="menuitem" className="people-menu-item" onClick={onHide}>
          {T.hide(name)}
        </button>
        <button type="button" role="menuitem" className="people-menu-item people-menu-item--danger" onClick={onReport}>
          {T.report(name)}
        </button>
      </div>
    </>
  );
}
