// The quick switcher: a field over the window that finds rooms, people and
// actions as the user types. The field keeps the keyboard the whole time
// (the list is its combobox popup), so a press on a row must not take the
// focus away before its click runs.

import { useId, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { createPortal } from "react-dom";
import { useDismiss } from "../../../shared/dismissStack";
import { KeyHint } from "../../../ui/KeyHint";
import { rankItems, type SwitcherItem } from "./switcherView";
import { SWITCHER_TEXTS as T } from "./switcherTexts";
import "../../../ui/Dialog.css";
import "./switcher.css";

export interface QuickSwitcherProps {
  items: readonly SwitcherItem[];
  onRun(item: SwitcherItem): void;
  onClose(): void;
}

/** The switcher over the window, in a layer of the page's body. */
export function QuickSwitcher({ items, onRun, onClose }: QuickSwitcherProps) {
  return createPortal(
    <div className="qs-layer">
      <button type="button" className="qs-backdrop" aria-label={T.close} tabIndex={-1} onClick={onClose} />
      <SwitcherPanel items={items} onRun={onRun} onClose={onClose} />
    </div>,
    document.body,
  );
}

/** The switcher's box: its field and results (drawn in place by the gallery, with a query typed). */
export function SwitcherPanel({
  items,
  onRun,
  onClose,
  initialQuery = "",
  focusOnOpen = true,
}: QuickSwitcherProps & { initialQuery?: string; focusOnOpen?: boolean }) {
  const [query, setQuery] = useState(initialQuery);
  const [active, setActive] = useState(0);
  const panel = useRef<HTMLDivElement>(null);
  const listId = useId();
  const shown = useMemo(() => rankItems(items, query), [items, query]);
  const current = shown.length > 0 ? Math.min(active, shown.length - 1) : -1;
  useDismiss(true, onClose, { within: [panel] });

  const onKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (shown.length === 0) return;
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      event.preventDefault();
      const step = event.key === "ArrowDown" ? 1 : -1;
      setActive((current + step + shown.length) % shown.length);
    } else if (event.key === "Enter" && !event.nativeEvent.isComposing) {
      event.preventDefault();
      onRun(shown[current]!);
    }
  };

  return (
    <div ref={panel} className="qs-panel" role="dialog" aria-modal="true" aria-label={T.label}>
      <input
        className="qs-field"
        autoFocus={focusOnOpen}
        role="combobox"
        aria-expanded="true"
        aria-controls={listId}
        aria-autocomplete="list"
        aria-activedescendant={current >= 0 ? `${listId}-${current}` : undefined}
        aria-label={T.label}
        placeholder={T.placeholder}
        value={query}
        onChange={(event) => {
          setQuery(event.target.value);
          setActive(0);
        }}
        onKeyDown={onKey}
      />
      <ul className="qs-results" id={listId} role="listbox" aria-label={T.results}>
        {shown.map((item, index) => (
          <li
            key={item.id}
            id={`${listId}-${index}`}
            role="option"
            aria-selected={index === current}
            className="qs-row"
            data-item={item.id}
            onMouseEnter={() => setActive(index)}
            onMouseDown={(event) => event.preventDefault()}
            onClick={() => onRun(item)}
          >
            <span className="qs-label">{item.label}</span>
            {item.stuck && <span className="qs-stuck" role="img" aria-label={T.stuck} title={T.stuck} />}
            <span className="qs-group">{item.group}</span>
            {item.hint && <KeyHint keys={item.hint === T.here ? [T.here] : item.hint.split("+")} />}
          </li>
        ))}
      </ul>
      {shown.length === 0 && (
        <p className="qs-empty" role="status">
          {T.noMatches}
        </p>
      )}
    </div>
  );
}
