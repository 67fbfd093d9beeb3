// Buttons. The variant says how much an action matters: one primary per
// view, secondary beside it, quiet for the rest; danger for what cannot be
// undone; help and cheer are the stuck and win tones of the room's replies.

import type { ComponentPropsWithRef, MouseEvent } from "react";
import { cx } from "./classNames";
import { Icon, type IconName } from "./icons";
import { Spinner } from "./Spinner";
import { Tooltip } from "./Tooltip";
import "./kit.css";
import "./Button.css";

export type ButtonVariant = "primary" | "secondary" | "quiet" | "danger" | "help" | "cheer";
export type ButtonSize = "sm" | "md";

// The class names other screens know these buttons by.
const NAMED_CLASS: Partial<Record<ButtonVariant, string>> = {
  help: "qm-btn-help",
  cheer: "qm-btn-cheer",
  quiet: "qm-btn-quiet",
};

export interface ButtonProps extends ComponentPropsWithRef<"button"> {
  variant?: ButtonVariant;
  size?: ButtonSize;
  /** Shows a spinner in place of the label, keeping the button's width, and ignores presses. */
  busy?: boolean;
  icon?: IconName;
  /** Fills the width of its container. */
  block?: boolean;
}

/**
 * The classes of a button, for a control that must be another element but
 * look like one (a link that opens a page).
 */
export function buttonClasses(variant: ButtonVariant = "secondary", size: ButtonSize = "md", block = false): string {
  return cx(
    "ui-button",
    "ui-focus-ring",
    `ui-button--${variant}`,
    `ui-button--${size}`,
    block && "ui-button--block",
    NAMED_CLASS[variant],
  );
}

export function Button({
  variant = "secondary",
  size = "md",
  busy = false,
  icon,
  block = false,
  className,
  children,
  onClick,
  type = "button",
  ...rest
}: ButtonProps) {
  const press = (event: MouseEvent<HTMLButtonElement>) => {
    if (busy) {
      event.preventDefault();
      return;
    }
    onClick?.(event);
  };
  return (
    <button
      {...rest}
      type={type}
      className={cx(buttonClasses(variant, size, block), className)}
      aria-busy={busy || undefined}
      aria-disabled={busy || rest["aria-disabled"] || undefined}
      onClick={press}
    >
      {icon && <Icon name={icon} />}
      {children}
      {busy && (
        <span className="ui-button-busy">
          <Spinner size={size === "sm" ? "sm" : "md"} />
        </span>
      )}
    </button>
  );
}

export interface IconButtonProps extends Omit<ButtonProps, "children" | "icon" | "block" | "variant"> {
  /** What the button does, for people who cannot see the icon; also its tooltip. */
  label: string;
  icon: IconName;
  variant?: "quiet" | "secondary";
  /** Shows the label as a tooltip on hover and keyboard focus. */
  tooltip?: boolean;
}

export function IconButton({ label, icon, variant = "quiet", tooltip = true, className, ...rest }: IconButtonProps) {
  const button = (
    <Button {...rest} variant={variant} icon={icon} aria-label={label} className={cx("ui-icon-button", className)} />
  );
  return tooltip ? <Tooltip label={label}>{button}</Tooltip> : button;
}
