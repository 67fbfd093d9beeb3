// A short notice at the window's edge: what happened, and at most one
// action. The caller decides when it comes and goes.

import type { ReactNode } from "react";
import { cx } from "./classNames";
import { Icon, type IconName } from "./icons";
import { IconButton } from "./Button";
import "./kit.css";
import "./Toast.css";

export type ToastTone = "neutral" | "working" | "stuck" | "win";

const ICON: Record<ToastTone, IconName> = { neutral: "info", working: "check", stuck: "alert", win: "check" };

export function Toast({
  tone = "neutral",
  title,
  children,
  action,
  onClose,
  closeLabel = "Dismiss",
}: {
  tone?: ToastTone;
  title?: ReactNode;
  children?: ReactNode;
  /** One button. */
  action?: ReactNode;
  onClose?: () => void;
  closeLabel?: string;
}) {
  return (
    <div className={cx("ui-toast", `ui-toast--${tone}`)} role="status" aria-live="polite">
      <span className="ui-toast-icon">
        <Icon name={ICON[tone]} />
      </span>
      <div className="ui-toast-text">
        {title && <p className="ui-toast-title">{title}</p>}
        {children && <p className="ui-toast-body">{children}</p>}
      </div>
      {action && <div className="ui-toast-action">{action}</div>}
      {onClose && <IconButton size="sm" icon="close" label={closeLabel} onClick={onClose} tooltip={false} />}
    </div>
  );
}

/** Where toasts stack: the bottom right of the window, newest at the bottom. */
export function ToastRegion({ children, label = "Notifications" }: { children: ReactNode; label?: string }) {
  return (
    <section className="ui-toast-region" aria-label={label}>
      {children}
    </section>
  );
}
