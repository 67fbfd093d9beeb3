// Small rounded labels. Tones carry meaning only: working, stuck, win,
// focus, away; everything else is neutral.

import type { ComponentPropsWithRef, ReactNode } from "react";
import { cx } from "./classNames";
import { Icon } from "./icons";
import "./kit.css";
import "./Pill.css";

export type Tone = "neutral" | "accent" | "working" | "stuck" | "win" | "focus" | "away";

/** A status in a word: a dot of the tone's colour and the word on its soft tint. */
export function StatusPill({ tone, children, size = "md" }: { tone: Tone; children: ReactNode; size?: "sm" | "md" }) {
  return (
    <span className={cx("ui-pill", "ui-status-pill", `ui-tone--${tone}`, `ui-pill--${size}`)}>
      <span className="ui-status-dot" aria-hidden="true" />
      {children}
    </span>
  );
}

type ChipProps = Omit<ComponentPropsWithRef<"button">, "children"> & {
  children: ReactNode;
  tone?: Tone;
  /** A chip that can be picked: pressed while chosen. */
  selected?: boolean;
  /** Adds a remove button labelled "Remove {label}". */
  onRemove?: () => void;
  removeLabel?: string;
};

/** A choice or a filter; with onClick it is a toggle button, otherwise a plain label. */
export function Chip({
  children,
  tone = "neutral",
  selected,
  onRemove,
  removeLabel,
  className,
  onClick,
  ...rest
}: ChipProps) {
  const classes = cx("ui-pill", "ui-chip", `ui-tone--${tone}`, selected && "ui-chip--selected", className);
  if (!onClick) {
    return (
      <span className={classes}>
        {children}
        {onRemove && (
          <button
            type="button"
            className="ui-chip-remove ui-focus-ring"
            aria-label={removeLabel ?? "Remove"}
            onClick={onRemove}
          >
            <Icon name="close" size={12} />
          </button>
        )}
      </span>
    );
  }
  return (
    <button
      {...rest}
      type="button"
      className={cx(classes, "ui-chip--button", "ui-focus-ring")}
      aria-pressed={selected}
      onClick={onClick}
    >
      {selected && <Icon name="check" size={14} />}
      {children}
    </button>
  );
}

/** A count on a place or a person; over 99 it reads "99+". Nothing shows for zero. */
export function Badge({
  count,
  label,
  tone = "stuck",
}: {
  count: number;
  label: string;
  tone?: "stuck" | "accent" | "neutral";
}) {
  if (count <= 0) return null;
  return (
    <span className={cx("ui-badge", `ui-badge--${tone}`)} aria-label={label}>
      {badgeText(count)}
    </span>
  );
}

export function badgeText(count: number): string {
  return count > 99 ? "99+" : String(Math.floor(count));
}
