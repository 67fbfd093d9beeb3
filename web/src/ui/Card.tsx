// Cards and lists: the surfaces content sits on.

import type { ComponentPropsWithRef, ReactNode } from "react";
import { cx } from "./classNames";
import "./kit.css";
import "./Card.css";

export function Card({
  padding = "md",
  className,
  children,
  ...rest
}: ComponentPropsWithRef<"div"> & { padding?: "none" | "md" | "lg" }) {
  return (
    <div {...rest} className={cx("ui-card", `ui-card--pad-${padding}`, className)}>
      {children}
    </div>
  );
}

/** A list of rows with a rule between them. */
export function List({ label, children, className }: { label?: string; children: ReactNode; className?: string }) {
  return (
    <ul className={cx("ui-list", className)} aria-label={label}>
      {children}
    </ul>
  );
}

export interface ListRowProps {
  /** A head, an icon or a picture. */
  leading?: ReactNode;
  title: ReactNode;
  subtitle?: ReactNode;
  /** A time, a count, or one action. */
  trailing?: ReactNode;
  /** Makes the row (less its trailing action) one button. */
  onSelect?: () => void;
  selected?: boolean;
  disabled?: boolean;
  /** A state to show without the pointer, for the gallery. */
  force?: "hover" | "focus" | "pressed";
}

export function ListRow({
  leading,
  title,
  subtitle,
  trailing,
  onSelect,
  selected = false,
  disabled = false,
  force,
}: ListRowProps) {
  const body = (
    <>
      {leading && <span className="ui-list-row-leading">{leading}</span>}
      <span className="ui-list-row-text">
        <span className="ui-list-row-title">{title}</span>
        {subtitle && <span className="ui-list-row-subtitle">{subtitle}</span>}
      </span>
    </>
  );
  return (
    <li className={cx("ui-list-row", selected && "ui-list-row--selected", disabled && "ui-list-row--disabled")}>
      {onSelect ? (
        <button
          type="button"
          className="ui-list-row-main ui-list-row-main--button"
          aria-current={selected || undefined}
          disabled={disabled}
          data-force={force}
          onClick={onSelect}
        >
          {body}
        </button>
      ) : (
        <span className="ui-list-row-main">{body}</span>
      )}
      {trailing && <span className="ui-list-row-trailing">{trailing}</span>}
    </li>
  );
}
